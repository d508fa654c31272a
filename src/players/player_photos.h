#pragma once

#include <QImage>
#include <QQuickImageProvider>
#include <QString>

#include <optional>

// Player photo files: where new ones go, which stored paths may be opened, and the round picture
// the screens show.
namespace PlayerPhotos {

inline constexpr const char *kProviderId = "playerphoto";
inline constexpr const char *kFilePrefix = "player_photo_";

// "<documents>/player_photo_<ms>.jpg"
QString newPhotoPath(qint64 epochMs);

// True when `path` names an existing file inside the application's own folders: anywhere under
// the application-support folder, or a photo file this application made directly in the documents
// folder. Links are followed first, so a link cannot lead out. A path from another machine (an
// imported player) or anywhere else is never opened.
bool isOpenablePhotoPath(const QString &path);

// True when `path` names one of the photo copies this application makes and may remove again:
// an openable photo path (above) whose file is named as the photo picker names its copies
// ("player_photo_<ms>.jpg") or as the player import names its own ("player_<id>_photo_<ms>.jpg").
bool isPhotoCopy(const QString &path);

// The image source of a stored photo path for the views ("image://playerphoto/..."); empty for no
// path, so the view shows the default avatar.
QString photoSource(const std::optional<QString> &path);

// The picture at `path` cut to a centred square of `diameter` and clipped to a circle; a null
// image when the path may not be opened or the file cannot be decoded.
QImage roundPhoto(const QString &path, int diameter);

// Installs the photo provider on the engine that shows `owner`, once per engine (nothing when
// `owner` has no engine).
void installProvider(QObject *owner);

} // namespace PlayerPhotos

// Serves "image://playerphoto/<encoded path>" to the views, off the UI thread. Installed on the
// engine by the factories of the screens that show photos (PlayerPhotos::installProvider).
class PlayerPhotoProvider final : public QQuickImageProvider
{
public:
    PlayerPhotoProvider();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

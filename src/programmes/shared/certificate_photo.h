#pragma once

#include <QImage>
#include <QQuickImageProvider>
#include <QString>

class QObject;

// The player's photo on a certificate. The path comes from the player record, which may have
// been imported, so it is read only when it names a regular file of at most kMaxBytes (never a
// FIFO, a device or a huge file) and decoded within kAllocationLimitMb: nothing it names can hang
// or exhaust the view.
namespace CertificatePhoto {

inline constexpr const char *kProviderId = "certificatephoto";
inline constexpr qint64 kMaxBytes = 10 * 1024 * 1024;
inline constexpr int kAllocationLimitMb = 64;

// The photo at `path`, or a null image when it may not or cannot be read.
QImage load(const QString &path);
// "image://certificatephoto/<encoded path>"; empty for an empty path.
QString source(const QString &path);
// The provider on the engine that shows `owner`, installed once per engine.
void install(QObject *owner);

} // namespace CertificatePhoto

// Serves the certificates' photos to the views, off the UI thread.
class CertificatePhotoProvider final : public QQuickImageProvider
{
public:
    CertificatePhotoProvider();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

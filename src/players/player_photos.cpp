/*
 * Decides which photo files may be opened, cuts a photo to a round picture and serves it to QML
 * through an image provider. photoSource packs a stored path into an image URL; the provider's
 * requestImage unpacks it and passes it to roundPhoto. roundPhoto checks the path again itself,
 * because the id is only text handed over by a view. Such a URL resolves only on an engine where
 * installProvider has run.
 */
#include "players/player_photos.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace PlayerPhotos {

namespace {

QString canonicalFolder(QStandardPaths::StandardLocation location)
{
    const QString folder = QStandardPaths::writableLocation(location);
    // canonicalFilePath gives an empty string for a folder that does not exist, which isInside
    // takes as "no match".
    return folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
}

bool isInside(const QString &file, const QString &folder)
{
    // The added slash keeps "/data/app2/x.jpg" from counting as inside "/data/app". Without the
    // empty check, a missing folder would turn into "/" and match every absolute path.
    return !folder.isEmpty() && file.startsWith(folder + QLatin1Char('/'));
}

} // namespace

QString newPhotoPath(qint64 epochMs)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).filePath(QLatin1String(kFilePrefix) + QString::number(epochMs) + QStringLiteral(".jpg"));
}

bool isOpenablePhotoPath(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.isAbsolute())
        return false;
    const QString file = info.canonicalFilePath(); // empty when missing
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return false;
    if (isInside(file, canonicalFolder(QStandardPaths::AppDataLocation)))
        return true;
    // Name and folder are taken from the resolved file, so a link's own name does not count.
    // Comparing the whole folder path leaves out subfolders of the documents folder.
    const QFileInfo canonical(file);
    return canonical.fileName().startsWith(QLatin1String(kFilePrefix)) &&
           canonical.absolutePath() == canonicalFolder(QStandardPaths::DocumentsLocation);
}

bool isPhotoCopy(const QString &path)
{
    static const QRegularExpression copyName(QStringLiteral("^player_(.+_)?photo_\\d+\\.jpg$"));
    return isOpenablePhotoPath(path) && copyName.match(QFileInfo(QFileInfo(path).canonicalFilePath()).fileName()).hasMatch();
}

QString photoSource(const std::optional<QString> &path)
{
    if (!path || path->isEmpty())
        return {};
    // Both values go into one arg call, so a "%2F" in the encoded path is not mistaken for a place
    // marker.
    return QStringLiteral("image://%1/%2")
        .arg(QLatin1String(kProviderId), QString::fromLatin1(QUrl::toPercentEncoding(*path)));
}

QImage roundPhoto(const QString &path, int diameter)
{
    if (diameter <= 0 || !isOpenablePhotoPath(path))
        return {};
    QImageReader reader(path);
    // Applies the orientation stored in the file before the crop is measured.
    reader.setAutoTransform(true);
    reader.setDecideFormatFromContent(true); // the copy keeps its own format whatever its name says
    const QImage source = reader.read();
    if (source.isNull())
        return {};
    // The largest centred square: a 400x300 picture gives side 300, cut from x = 50, y = 0.
    const int side = std::min(source.width(), source.height());
    const QImage square = source.copy((source.width() - side) / 2, (source.height() - side) / 2, side, side)
                              .scaled(diameter, diameter, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage round(diameter, diameter, QImage::Format_ARGB32_Premultiplied);
    round.fill(Qt::transparent);
    QPainter painter(&round);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(0, 0, diameter, diameter);
    painter.setClipPath(circle);
    painter.drawImage(0, 0, square);
    return round;
}

void installProvider(QObject *owner)
{
    QQmlEngine *engine = owner ? qmlEngine(owner) : nullptr;
    // The engine takes ownership of the provider.
    if (engine && !engine->imageProvider(QString::fromLatin1(kProviderId)))
        engine->addImageProvider(QString::fromLatin1(kProviderId), new PlayerPhotoProvider);
}

} // namespace PlayerPhotos

PlayerPhotoProvider::PlayerPhotoProvider()
    : QQuickImageProvider(QQuickImageProvider::Image, QQmlImageProviderBase::ForceAsynchronousImageLoading)
{
}

QImage PlayerPhotoProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const QString path = QUrl::fromPercentEncoding(id.toLatin1());
    // The longer side wins, so a request of 64x48 gives a circle of 64; without a valid size it is
    // 256.
    const int diameter = requestedSize.isValid() ? std::max(requestedSize.width(), requestedSize.height()) : 256;
    QImage image = PlayerPhotos::roundPhoto(path, diameter);
    // A copy removed while the view still asked for it (a photo replaced by another): an empty
    // pixel, and the view shows the figure in its place.
    if (image.isNull() && !QFileInfo::exists(path)) {
        image = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    if (size)
        *size = image.size();
    return image;
}

/*
 * Turns a photo path into a round picture for QML. source() packs the path into an image provider
 * URL, install() registers the provider on the owner's engine, and requestImage() unpacks the path
 * again, reads it through load() and cuts the circle. A photo that load() refuses comes out as a
 * null image.
 */
#include "programmes/shared/certificate_photo.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>
#include <QUrl>

#include <algorithm>

namespace CertificatePhoto {

QImage load(const QString &path)
{
    const QFileInfo info(path);
    // A link is followed to what it names, which must itself be a regular file of a sane size.
    if (path.isEmpty() || !info.isFile() || info.size() <= 0 || info.size() > kMaxBytes)
        return {};
    QFile file(info.canonicalFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Asks for one byte more than the limit, so a file that grew after the size check shows up as
    // too large instead of being cut off silently.
    QByteArray bytes = file.read(kMaxBytes + 1);
    if (bytes.isEmpty() || bytes.size() > kMaxBytes)
        return {};
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kAllocationLimitMb);
    // Applies the orientation stored in the photo, so a picture taken sideways is turned upright
    // before it is cropped.
    reader.setAutoTransform(true);
    return reader.read();
}

QString source(const QString &path)
{
    if (path.isEmpty())
        return {};
    // Percent-encoding also covers the slashes, so the whole path travels as one id: "/a b.png"
    // becomes "%2Fa%20b.png". requestImage() reverses it.
    return QStringLiteral("image://%1/%2").arg(QLatin1String(kProviderId), QString::fromLatin1(QUrl::toPercentEncoding(path)));
}

void install(QObject *owner)
{
    QQmlEngine *engine = owner ? qmlEngine(owner) : nullptr;
    // The engine takes ownership of the provider, so nothing here deletes it.
    if (engine && !engine->imageProvider(QLatin1String(kProviderId)))
        engine->addImageProvider(QLatin1String(kProviderId), new CertificatePhotoProvider);
}

} // namespace CertificatePhoto

CertificatePhotoProvider::CertificatePhotoProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage CertificatePhotoProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const QImage source = CertificatePhoto::load(QUrl::fromPercentEncoding(id.toLatin1()));
    QImage round;
    if (!source.isNull()) {
        // A centred square of the photo, cut to a circle.
        const int side = std::min(source.width(), source.height());
        // A 400x300 photo gives side 300, cropped from x = 50, y = 0; a requested size of 64x80
        // then scales that square to 64x64. Without a valid requested size the square keeps its
        // own side.
        const int diameter = requestedSize.isValid() ? std::min(requestedSize.width(), requestedSize.height()) : side;
        const QImage square = source.copy((source.width() - side) / 2, (source.height() - side) / 2, side, side)
                                  .scaled(diameter, diameter, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The format needs an alpha channel, since the corners outside the circle stay
        // transparent.
        round = QImage(diameter, diameter, QImage::Format_ARGB32_Premultiplied);
        round.fill(Qt::transparent);
        QPainter painter(&round);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath circle;
        circle.addEllipse(0, 0, diameter, diameter);
        painter.setClipPath(circle);
        painter.drawImage(0, 0, square);
    }
    if (size)
        *size = round.size();
    return round;
}

#include "programmes/shared/certificate_sharing.h"

#include "core/clock.h"
#include "review/quick_page_capture.h"

#include <QBuffer>
#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

#include <stdexcept>

CertificateSharing::CertificateSharing(ShareSheet &sheet, std::function<QString()> privateFolder,
                                       std::function<QString()> picturesFolder)
    : m_sheet(sheet), m_privateFolder(std::move(privateFolder)), m_picturesFolder(std::move(picturesFolder))
{
    if (!m_picturesFolder) {
        m_picturesFolder = [] {
            const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
            return pictures.isEmpty() ? QDir::homePath() : pictures;
        };
    }
}

QCoro::Task<QImage> CertificateSharing::capture(QQuickItem *region, qreal pixelRatio)
{
    QuickPageCapture capture(region, nullptr, Clock::instance());
    auto grabbing = capture.grab(pixelRatio);
    QImage image = co_await std::move(grabbing);
    if (image.isNull())
        throw std::runtime_error("Failed to capture certificate image");
    co_return image;
}

void CertificateSharing::writePng(const QImage &image, const QString &path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG") || bytes.isEmpty())
        throw std::runtime_error("Failed to encode certificate image");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()).toStdString());
}

QString CertificateSharing::privatePath(const QString &name) const
{
    return QDir(m_privateFolder()).filePath(name);
}

QCoro::Task<> CertificateSharing::share(ShareContent content)
{
    auto sharing = m_sheet.share(std::move(content));
    co_await std::move(sharing);
}

/*
 * Makes a picture of a certificate and passes it on. A caller takes an image from capture(),
 * writes it with writePng() to a path from privatePath(), then gives that path to share();
 * writeNewPng() is the variant that picks a free name in a given folder. Both writers encode the
 * PNG in memory first, and failures are raised as exceptions.
 */
#include "programmes/shared/certificate_sharing.h"

#include "core/clock.h"
#include "review/quick_page_capture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <stdexcept>

CertificateSharing::CertificateSharing(ShareSheet &sheet, std::function<QString()> privateFolder,
                                       std::function<QString()> picturesFolder)
    : m_sheet(sheet), m_privateFolder(std::move(privateFolder)), m_picturesFolder(std::move(picturesFolder))
{
    // An empty function means the caller gave no folder, so the platform's one is looked up at
    // each call.
    if (!m_picturesFolder) {
        m_picturesFolder = [] {
            const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
            return pictures.isEmpty() ? QDir::homePath() : pictures;
        };
    }
}

QCoro::Task<QImage> CertificateSharing::capture(QQuickItem *region, qreal pixelRatio)
{
    // Lives in the coroutine frame, so it stays valid while the grab is suspended.
    QuickPageCapture capture(region, nullptr, Clock::instance());
    auto grabbing = capture.grab(pixelRatio);
    QImage image = co_await std::move(grabbing);
    if (image.isNull())
        throw std::runtime_error("Failed to capture certificate image");
    co_return image;
}

namespace {

QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG") || bytes.isEmpty())
        throw std::runtime_error("Failed to encode certificate image");
    return bytes;
}

} // namespace

QString CertificateSharing::writeNewPng(const QImage &image, const QString &folder, const QString &name)
{
    // Encoded before any file is created, so an encoding failure leaves nothing in the folder.
    const QByteArray bytes = pngBytes(image);
    const QFileInfo named(name);
    // Only the last suffix is split off: "a.b.png" gives the stem "a.b" and a second try named
    // "a.b_2.png".
    const QString stem = named.completeBaseName();
    const QString suffix = named.suffix().isEmpty() ? QString() : QLatin1Char('.') + named.suffix();
    const QDir dir(folder);
    for (int n = 1; n < 10000; ++n) {
        const QString path = dir.filePath(n == 1 ? name : QStringLiteral("%1_%2%3").arg(stem).arg(n).arg(suffix));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // exists() follows links and is false for a dangling one, so links are tested
            // separately. A taken name moves on to the next number; any other failure, such as a
            // folder without write permission, would repeat for every name and is raised at once.
            if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
                continue;
            throw std::runtime_error(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()).toStdString());
        }
        // The flush brings out errors of buffered data, such as a full disk, while the partial
        // file can still be removed.
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            // Kept before close() and remove(), which can reset the file's error text.
            const QString reason = file.errorString();
            file.close();
            file.remove();
            throw std::runtime_error(QStringLiteral("Cannot write %1: %2").arg(path, reason).toStdString());
        }
        return path;
    }
    // Reached after the plain name and the numbers 2 to 9999 were all taken.
    throw std::runtime_error(QStringLiteral("No free name for %1 in %2").arg(name, folder).toStdString());
}

void CertificateSharing::writePng(const QImage &image, const QString &path)
{
    const QByteArray bytes = pngBytes(image);
    QSaveFile file(path);
    // The data goes to a temporary file that commit() renames to `path`; if an earlier step fails,
    // commit() is not called and whatever was at `path` stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()).toStdString());
}

QString CertificateSharing::privatePath(const QString &name) const
{
    // The folder function is called each time, and what it raises passes through to the caller.
    return QDir(m_privateFolder()).filePath(name);
}

QCoro::Task<> CertificateSharing::share(ShareContent content)
{
    auto sharing = m_sheet.share(std::move(content));
    co_await std::move(sharing);
}

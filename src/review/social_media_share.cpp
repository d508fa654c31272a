/*
 * Shares a file through the system's share sheet and turns failures into a ShareError. The public
 * methods check the file first, then pass it to one shared coroutine with their own failure text.
 * As they are coroutines, errors reach the caller when the task is awaited.
 */
#include "review/social_media_share.h"

#include "review/log_category.h"

#include <QFileInfo>

#include <optional>

namespace {

void requireFile(const QString &path, const char *what)
{
    // A directory or a missing path fails here, before the sheet is opened, and its message
    // carries no "Failed to share" prefix.
    if (!QFileInfo(path).isFile())
        throw ShareError((QString::fromLatin1(what) + path).toStdString());
}

} // namespace

SocialMediaShare::SocialMediaShare(ShareSheet &sheet) : m_sheet(sheet) {}

// Parameters are taken by value so that they live in the coroutine across the suspension.
QCoro::Task<> SocialMediaShare::shareFile(QString path, QString message, QString subject, QString failurePrefix)
{
    // The facility's error is kept as text and raised again outside the handler.
    std::optional<QString> failure;
    try {
        // Named first: g++ 12 destroys a temporary inside a co_await operand twice.
        ShareContent content{path, message, subject};
        QCoro::Task<> sharing = m_sheet.share(std::move(content));
        co_await std::move(sharing);
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    // An optional tells success from an error whose text is empty.
    if (!failure)
        co_return;
    if (!subject.isEmpty())
        qCWarning(lcReview).noquote() << "[SocialMediaShare] Error sharing image:" << *failure;
    throw ShareError((failurePrefix + *failure).toStdString());
}

QCoro::Task<> SocialMediaShare::shareViaSystem(QString path, QString message)
{
    requireFile(path, "File not found: ");
    co_await shareFile(path, message, QString(), QStringLiteral("Failed to share via system: "));
}

QCoro::Task<> SocialMediaShare::shareToWhatsApp(QString path, QString message)
{
    requireFile(path, "File not found: ");
    co_await shareFile(path, message, QString(), QStringLiteral("Failed to share to WhatsApp: "));
}

QCoro::Task<> SocialMediaShare::shareToFacebook(QString path, QString message)
{
    requireFile(path, "File not found: ");
    co_await shareFile(path, message, QString(), QStringLiteral("Failed to share to Facebook: "));
}

QCoro::Task<> SocialMediaShare::shareToInstagram(QString path)
{
    requireFile(path, "File not found: ");
    throw ShareError("Instagram sharing is only supported on mobile platforms");
    // Never reached, but it makes this function a coroutine, so both errors travel through the
    // task.
    co_return;
}

QCoro::Task<> SocialMediaShare::shareImage(QString path, QString message)
{
    requireFile(path, "Image file not found: ");
    co_await shareFile(path, message, QString::fromLatin1(kImageSubject), QStringLiteral("Failed to share image: "));
}

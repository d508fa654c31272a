#pragma once

#include "platform/share_sheet.h"

#include <QCoroTask>
#include <QString>

#include <stdexcept>

// Raised by a share that did not happen; the text is what the user is shown after "Exception: ".
class ShareError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Hands one file and a short message to the platform's share facility, one operation per entry of
// the review's share dialog. The WhatsApp and Facebook entries open the same facility as the
// general share and differ only in their error text. Each raises ShareError: "File not found:
// <path>" (or "Image file not found: <path>") at once for a missing file, otherwise the entry's
// own text ending in the facility's error. The file itself is never changed.
class SocialMediaShare
{
public:
    explicit SocialMediaShare(ShareSheet &sheet);

    QCoro::Task<> shareViaSystem(QString path, QString message);
    QCoro::Task<> shareToWhatsApp(QString path, QString message);
    QCoro::Task<> shareToFacebook(QString path, QString message);
    // Always fails: with a missing file "File not found: <path>", else "Instagram sharing is only
    // supported on mobile platforms".
    QCoro::Task<> shareToInstagram(QString path);
    // The file with the message and the subject "Shooting Session Review".
    QCoro::Task<> shareImage(QString path, QString message);

    static inline const char *kImageSubject = "Shooting Session Review";

private:
    // Shares through the facility; a failure raises `failurePrefix` and its text. A share with a
    // subject (the image share) also writes the failure to the diagnostic log.
    QCoro::Task<> shareFile(QString path, QString message, QString subject, QString failurePrefix);

    ShareSheet &m_sheet;
};

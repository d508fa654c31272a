#pragma once

#include "platform/url_launcher.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

// Opens links outside the application: the web site, the support phone numbers, the support mail.
// A link that cannot be opened raises; callers start these without catching, so the failure
// reaches the guarded zone's handler.
class UrlLauncherUtil
{
public:
    static QCoro::Task<bool> launchExternalUrl(QString url);
    static QCoro::Task<bool> launchEmail();
    static QCoro::Task<bool> launchSupportEmail();
    // The same, started without waiting: a failure goes to the guarded zone's handler.
    static void startExternalUrl(QString url);
    static void startSupportEmail();

    static inline const char *kSupportSubject = "Tarvex Support Request";
    // The support mail link: "mailto:<address>?subject=...&body=".
    static QUrl supportMailUrl(const QString &address);

    // The launcher in use (the desktop one unless replaced); `nullptr` restores the default.
    static PlatformUrlLauncher &launcher();
    static void setLauncher(PlatformUrlLauncher *launcher);
    // The support mail address used by `launchEmail` (the support contact's value).
    static void setSupportEmail(const QString &address);
    static QString supportEmail();
};

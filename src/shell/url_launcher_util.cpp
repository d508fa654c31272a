/*
 * Opens web, phone and mail links through a replaceable platform launcher. The launch coroutines
 * build or parse the URL, ask the launcher whether it can open it, and only then launch; the start
 * functions run them under the guarded zone for callers that do not wait. The launcher and the
 * support address are process-wide and used without a lock.
 */
#include "shell/url_launcher_util.h"

#include "core/guarded_zone.h"
#include "shell/support_contact.h"

#include <QUrlQuery>

#include <stdexcept>

namespace {

// Not owned: whoever sets it must keep it alive until it is replaced and no launch still uses it.
PlatformUrlLauncher *g_launcher = nullptr;
QString g_supportEmail;

} // namespace

PlatformUrlLauncher &UrlLauncherUtil::launcher()
{
    static DesktopUrlLauncher desktop;
    return g_launcher ? *g_launcher : desktop;
}

void UrlLauncherUtil::setLauncher(PlatformUrlLauncher *launcher)
{
    g_launcher = launcher;
}

void UrlLauncherUtil::setSupportEmail(const QString &address)
{
    g_supportEmail = address;
}

QString UrlLauncherUtil::supportEmail()
{
    // Until an address is set, or after an empty one is set, the default contact's address is
    // used.
    return g_supportEmail.isEmpty() ? SupportContact::defaults().email : g_supportEmail;
}

QUrl UrlLauncherUtil::supportMailUrl(const QString &address)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QString::fromLatin1(kSupportSubject));
    // An empty value still puts the key into the link, which then ends in "&body=".
    query.addQueryItem(QStringLiteral("body"), QString());
    url.setQuery(query);
    return url;
}

QCoro::Task<bool> UrlLauncherUtil::launchExternalUrl(QString url)
{
    // Strict mode refuses a malformed address, where the tolerant mode would try to repair it.
    // Empty text is invalid too and throws before the launcher is asked.
    const QUrl uri(url, QUrl::StrictMode);
    if (!uri.isValid())
        throw std::invalid_argument(uri.errorString().toStdString());
    // Fetched once, so the check and the launch use the same launcher even if setLauncher is
    // called during the wait.
    PlatformUrlLauncher &platform = launcher();
    if (!co_await platform.canLaunch(uri))
        throw std::runtime_error(("Could not launch " + url).toStdString());
    co_return co_await platform.launch(uri);
}

QCoro::Task<bool> UrlLauncherUtil::launchEmail()
{
    const QUrl uri = supportMailUrl(supportEmail());
    PlatformUrlLauncher &platform = launcher();
    if (!co_await platform.canLaunch(uri))
        throw std::runtime_error("Could not launch email client");
    co_return co_await platform.launch(uri);
}

QCoro::Task<bool> UrlLauncherUtil::launchSupportEmail()
{
    co_return co_await launchEmail();
}

namespace {

// Drops the bool result for spawn; an exception still passes through. `url` is taken by value, so
// the coroutine keeps its own copy after the caller has returned.
QCoro::Task<> launchAndForget(QString url)
{
    co_await UrlLauncherUtil::launchExternalUrl(std::move(url));
}

QCoro::Task<> launchMailAndForget()
{
    co_await UrlLauncherUtil::launchSupportEmail();
}

} // namespace

void UrlLauncherUtil::startExternalUrl(QString url)
{
    GuardedZone::spawn(launchAndForget(std::move(url)));
}

void UrlLauncherUtil::startSupportEmail()
{
    GuardedZone::spawn(launchMailAndForget());
}

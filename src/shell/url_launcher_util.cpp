#include "shell/url_launcher_util.h"

#include "shell/support_contact.h"

#include <QCoroProcess>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrlQuery>

#include <stdexcept>

namespace {

PlatformUrlLauncher *g_launcher = nullptr;
QString g_supportEmail;

} // namespace

QCoro::Task<bool> DesktopUrlLauncher::canLaunch(QUrl url)
{
    if (!url.isValid() || url.scheme().isEmpty())
        co_return false;
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        co_return false;
    QProcess process;
    process.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                            QStringLiteral("x-scheme-handler/") + url.scheme().toLower()});
    if (!co_await qCoro(process).waitForFinished(3000))
        co_return false;
    co_return process.exitCode() == 0 && !process.readAllStandardOutput().trimmed().isEmpty();
#else
    co_return true;
#endif
}

QCoro::Task<bool> DesktopUrlLauncher::launch(QUrl url)
{
    co_return QDesktopServices::openUrl(url);
}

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
    return g_supportEmail.isEmpty() ? SupportContact::defaults().email : g_supportEmail;
}

QUrl UrlLauncherUtil::supportMailUrl(const QString &address)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QString::fromLatin1(kSupportSubject));
    query.addQueryItem(QStringLiteral("body"), QString());
    url.setQuery(query);
    return url;
}

QCoro::Task<bool> UrlLauncherUtil::launchExternalUrl(QString url)
{
    const QUrl uri(url, QUrl::StrictMode);
    if (!uri.isValid())
        throw std::invalid_argument(uri.errorString().toStdString());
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

/*
 * Checks a link by asking xdg-mime in a child process, awaited so that the event loop keeps
 * running. launch() does not consult that check.
 */
#include "platform/url_launcher.h"

#include <QCoroProcess>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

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
    // No answer within three seconds counts as no handler.
    if (!co_await qCoro(process).waitForFinished(3000))
        co_return false;
    // Empty output names no handler, so exit code 0 alone is not enough.
    co_return process.exitCode() == 0 && !process.readAllStandardOutput().trimmed().isEmpty();
#else
    co_return true;
#endif
}

QCoro::Task<bool> DesktopUrlLauncher::launch(QUrl url)
{
    co_return QDesktopServices::openUrl(url);
}

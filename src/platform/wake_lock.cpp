#include "platform/wake_lock.h"

#include <QCoreApplication>
#include <QCoroDBusPendingReply>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>

namespace {

constexpr auto kService = "org.freedesktop.ScreenSaver";
constexpr auto kPath = "/org/freedesktop/ScreenSaver";
constexpr auto kInterface = "org.freedesktop.ScreenSaver";

std::optional<uint> g_cookie;

} // namespace

QCoro::Task<QString> WakeLock::enable()
{
    if (g_cookie)
        co_return QString();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        co_return QStringLiteral("no session bus");
    QDBusInterface screenSaver(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                               QString::fromLatin1(kInterface), bus);
    if (!screenSaver.isValid())
        co_return screenSaver.lastError().message();
    QDBusPendingReply<uint> reply = screenSaver.asyncCall(QStringLiteral("Inhibit"),
                                                          QCoreApplication::applicationName(),
                                                          QStringLiteral("Scoring a live target"));
    co_await reply;
    if (reply.isError())
        co_return reply.error().message();
    g_cookie = reply.value();
    co_return QString();
}

void WakeLock::disable()
{
    if (!g_cookie)
        return;
    QDBusInterface screenSaver(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                               QString::fromLatin1(kInterface), QDBusConnection::sessionBus());
    screenSaver.call(QStringLiteral("UnInhibit"), *g_cookie);
    g_cookie.reset();
}

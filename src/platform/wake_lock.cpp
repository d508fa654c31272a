/*
 * Holds at most one recorded screen saver inhibition for the process. enable() starts or joins a
 * worker request, which stores the granted cookie; disable() takes that cookie out and hands it
 * back to the service. The mutex covers only the shared state and is not held during a bus call,
 * since those block.
 */
#include "platform/wake_lock.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QFuture>
#include <QMutex>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>
#include <utility>

namespace {

constexpr auto kService = "org.freedesktop.ScreenSaver";
constexpr auto kPath = "/org/freedesktop/ScreenSaver";
constexpr auto kInterface = "org.freedesktop.ScreenSaver";

// Guards the state below, shared by the UI thread and the worker that makes the request.
QMutex g_mutex;
// The number the service returned for Inhibit and needs again for UnInhibit; empty while no lock
// is recorded.
std::optional<uint> g_cookie;
// Whether the lock is wanted: cleared by disable(), so that a request granted after it is released.
bool g_wanted = false;
QFuture<QString> g_request;

void uninhibit(uint cookie)
{
    QDBusInterface screenSaver(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                               QString::fromLatin1(kInterface), QDBusConnection::sessionBus());
    screenSaver.call(QStringLiteral("UnInhibit"), cookie);
}

// Blocking; runs on a worker thread.
QString inhibit(const QString &applicationName)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return QStringLiteral("no session bus");
    QDBusInterface screenSaver(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                               QString::fromLatin1(kInterface), bus);
    if (!screenSaver.isValid())
        return screenSaver.lastError().message();
    const QDBusReply<uint> reply =
        screenSaver.call(QStringLiteral("Inhibit"), applicationName, QStringLiteral("Scoring a live target"));
    if (!reply.isValid())
        return reply.error().message();
    QMutexLocker locker(&g_mutex);
    // disable() ran during the call and found no cookie to release, so the release falls to this
    // worker. The mutex is let go first because uninhibit() blocks.
    if (!g_wanted) {
        locker.unlock();
        uninhibit(reply.value());
        return QString();
    }
    g_cookie = reply.value();
    return QString();
}

} // namespace

QCoro::Task<QString> WakeLock::enable()
{
    QFuture<QString> request;
    {
        QMutexLocker locker(&g_mutex);
        g_wanted = true;
        if (g_cookie)
            co_return QString();
        if (!g_request.isRunning())
            g_request = QtConcurrent::run(inhibit, QCoreApplication::applicationName());
        // Awaiting a copy lets the mutex go before the coroutine suspends; the worker needs that
        // mutex to store its cookie.
        request = g_request;
    }
    co_return co_await request;
}

void WakeLock::disable()
{
    std::optional<uint> cookie;
    {
        QMutexLocker locker(&g_mutex);
        g_wanted = false;
        // Taking the cookie out under the mutex means a second disable() finds none and does not
        // release it twice.
        cookie = std::exchange(g_cookie, std::nullopt);
    }
    if (cookie)
        uninhibit(*cookie);
}

// The main of every test executable: a GUI application object (offscreen when no display is
// present, so unit tests also run outside Xvfb), standard paths in test mode, a database write
// bound that only a test's own clock runs out, then GoogleTest.

#include "core/clock.h"
#include "data/database_worker.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QStandardPaths>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include <unistd.h>

namespace {

// A clock whose timers never fire: the time it tells is the system's.
class StillTimers final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    std::unique_ptr<TimerHandle> singleShot(int, std::function<void()>) override { return std::make_unique<Inert>(); }
    std::unique_ptr<TimerHandle> periodic(int, std::function<void()>) override { return std::make_unique<Inert>(); }

private:
    struct Inert final : TimerHandle
    {
        void cancel() override { m_active = false; }
        bool isActive() const override { return m_active; }
        bool m_active = true;
    };
};

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    else if (!std::getenv("QT_QPA_PLATFORM"))
        // A test that cannot reach the X server (busy or restarting) still runs, offscreen.
        qputenv("QT_QPA_PLATFORM", "xcb;offscreen");
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        // Qt wants a private runtime folder and complains on every start without one.
        const QByteArray runtime = QDir::tempPath().toUtf8() + "/tarvex-test-runtime-" + QByteArray::number(getuid());
        QDir().mkpath(QString::fromUtf8(runtime));
        QFile::setPermissions(QString::fromUtf8(runtime), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime);
    }
    QStandardPaths::setTestModeEnabled(true);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Tarvex"));
    QGuiApplication::setOrganizationName(QStringLiteral("Tarvex"));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // A write's bound of a few seconds never runs out unless a test hands the worker a clock of
    // its own: on a loaded machine a write may wait longer than the bound for its thread, and the
    // test is about something else.
    StillTimers stillWriteBound;
    DatabaseWorker::setDefaultWriteTimeoutClock(&stillWriteBound);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}

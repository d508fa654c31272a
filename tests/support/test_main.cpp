// The main of every test executable: a GUI application object (offscreen when no display is
// present, so unit tests also run outside Xvfb), standard paths in test mode, a database write
// bound that only a test's own clock runs out, then GoogleTest. Tests run only inside the private
// network namespace of scripts/netns-run.sh: they connect to the target's default address and
// scan for targets, which outside it would reach the machine's real network.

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

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// Only loopback and the namespace's own veth pair: no interface that leads off this machine.
// /proc/net is the reading process's own namespace (/sys/class/net is the one sysfs was mounted in).
bool inPrivateNetwork()
{
    QFile devices(QStringLiteral("/proc/net/dev"));
    if (!devices.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = devices.readAll().split('\n');
    return std::all_of(lines.begin(), lines.end(), [](const QByteArray &line) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            return true; // the two heading lines and the last, empty one
        const QByteArray name = line.left(colon).trimmed();
        return name == "lo" || name.startsWith("tvxlan");
    });
}

bool onlyListing(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (!onlyListing(argc, argv) && !inPrivateNetwork()) {
        std::fputs("Tests run inside the private network namespace: scripts/run-tests.sh, or "
                   "scripts/netns-run.sh <test>.\n", stderr);
        return 2;
    }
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

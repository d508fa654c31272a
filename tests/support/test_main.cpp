// The main of every test executable: a temporary folder of its own (TMPDIR), a GUI application
// object (offscreen when no display is present, so unit tests also run outside Xvfb), standard
// paths in test mode, a database write bound that only a test's own clock runs out, then
// GoogleTest. What a test leaves in the temporary folder fails the executable, naming the test.
// Tests run only inside the private network namespace of scripts/netns-run.sh: they connect to
// the target's default address and scan for targets, which outside it would reach the machine's
// real network.

#include "core/clock.h"
#include "data/database_worker.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QStandardPaths>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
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

// Whatever appears in the temporary folder during a test and is still there when it ends, with
// the test's name.
class TemporaryFolderWatch final : public ::testing::EmptyTestEventListener
{
public:
    TemporaryFolderWatch(QString folder, QString ours) : m_folder(std::move(folder)), m_seen{std::move(ours)} {}

    void OnTestEnd(const ::testing::TestInfo &test) override
    {
        const QStringList found =
            QDir(m_folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
        for (const QString &name : found) {
            if (m_seen.contains(name))
                continue;
            m_seen << name;
            // What a folder holds says who made it.
            QStringList inside;
            QDirIterator it(m_folder + QLatin1Char('/') + name, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
            while (it.hasNext() && inside.size() < 10)
                inside << it.next().mid(m_folder.size() + name.size() + 2);
            m_left << QStringLiteral("%1.%2 left %3").arg(QString::fromUtf8(test.test_suite_name()),
                                                           QString::fromUtf8(test.name()), name)
                          + (inside.isEmpty() ? QString() : QStringLiteral(" (") + inside.join(QStringLiteral(", ")) + u')');
        }
    }
    const QStringList &left() const { return m_left; }

private:
    QString m_folder;
    QStringList m_seen;
    QStringList m_left;
};

// A fresh folder below the temporary folder becomes TMPDIR, for this process and all it starts:
// what the tests make there is seen and removed whatever else runs beside them. A test executable
// that a test starts (or a death test's child) works in the folder of the one that started it.
// Returns the folder, or nothing when it is not this process's own.
QString takeOwnTemporaryFolder()
{
    const QByteArray inherited = qgetenv("TMPDIR");
    if (!inherited.isEmpty() && qgetenv("TARVEX_TEST_TMPDIR") == inherited)
        return {};
    QByteArray folder = (inherited.isEmpty() ? QByteArray("/tmp") : inherited) + "/tarvex-test-XXXXXX";
    if (!::mkdtemp(folder.data())) {
        std::fprintf(stderr, "No temporary folder of its own could be made in %s: %s\n", inherited.constData(),
                     std::strerror(errno));
        return {};
    }
    // Open to all as the system's temporary folder is: a test that runs as an ordinary account
    // (OrdinaryUser) reaches its files below it.
    ::chmod(folder.constData(), 01777);
    qputenv("TMPDIR", folder);
    qputenv("TARVEX_TEST_TMPDIR", folder);
    return QString::fromLocal8Bit(folder);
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
    const QString temporary = onlyListing(argc, argv) ? QString() : takeOwnTemporaryFolder();
    const QString runtimeName = QStringLiteral("tarvex-test-runtime-%1").arg(getuid());
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        // Qt wants a private runtime folder and complains on every start without one.
        const QByteArray runtime = QDir::tempPath().toUtf8() + '/' + runtimeName.toUtf8();
        QDir().mkpath(QString::fromUtf8(runtime));
        QFile::setPermissions(QString::fromUtf8(runtime), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime);
    }
    QStandardPaths::setTestModeEnabled(true);
    // No compiled shaders kept on disk: each test's cache folder is in its own home, where it
    // would never be read again, and the render thread may still write it after the test removed
    // the home.
    QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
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
    if (temporary.isEmpty())
        return RUN_ALL_TESTS();
    auto *watch = new TemporaryFolderWatch(temporary, runtimeName);
    ::testing::UnitTest::GetInstance()->listeners().Append(watch); // owned by GoogleTest
    int result = RUN_ALL_TESTS();
    if (!watch->left().isEmpty()) {
        std::fprintf(stderr, "Every test removes what it makes in the temporary folder (%s):\n%s\n",
                     qPrintable(temporary), qPrintable(watch->left().join(u'\n')));
        result = 1;
    }
    QDir(temporary).removeRecursively();
    return result;
}

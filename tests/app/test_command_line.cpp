// The executable's own answers on its command line, as a newcomer asks them in a terminal:
// `tarvex --help` lists every name `--scoring-screen=` takes (the mode table's and the events')
// and ends; `tarvex --version` prints the version and ends. Both answer with no display at all
// (the application would stop without one) and open nothing: the home folder stays as it was.
// A command line with a mistake is told so, with the hint to --help, and ends with status 2 before
// any window is made, with a display or without one; Qt's own options go through to Qt.

#include "data/enums.h"
#include "process_test.h"

#include <QFileInfo>

#include <QDirIterator>

#include <gtest/gtest.h>

namespace {

class CommandLineTest : public ProcessTest
{
protected:
    // The line of `text` that starts with `label`, without the label.
    static QString lineAfter(const QString &text, const QString &label)
    {
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            if (line.startsWith(label))
                return line.mid(label.size());
        }
        return {};
    }
    // The program's environment without a display, or with the one this test runs on.
    QProcessEnvironment environment(bool withDisplay) const
    {
        QProcessEnvironment env = programEnvironment();
        for (const char *name : {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        if (!withDisplay)
            env.remove(QStringLiteral("DISPLAY"));
        return env;
    }
    // Every file and folder under the home folder.
    QStringList homeContents() const
    {
        QStringList found;
        QDirIterator it(homePath(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            found.append(it.next());
        found.sort();
        return found;
    }
};

} // namespace

TEST_F(CommandLineTest, HelpAndVersionPrintTheirTextAndEndWithoutADisplay)
{
    QStringList modes;
    for (const MatchMode mode : allMatchModes())
        modes.append(valueName(mode));
    QStringList events;
    for (const EventType event : allEventTypes())
        events.append(valueName(event));

    struct Case
    {
        QStringList arguments;
        bool help;
    };
    const Case cases[] = {
        {{QStringLiteral("--help")}, true},
        {{QStringLiteral("-h")}, true},
        {{QStringLiteral("--scoring-screen=match60:airRifle10m"), QStringLiteral("--help")}, true},
        {{QStringLiteral("--version")}, false},
    };
    const QStringList before = homeContents();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        QProcessEnvironment env = programEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        m_app.setProcessEnvironment(env);
        m_app.start(QStringLiteral(TARVEX_APP_PATH), c.arguments);
        ASSERT_TRUE(m_app.waitForFinished(kPatienceMs));
        EXPECT_EQ(m_app.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_app.exitCode(), 0);
        EXPECT_EQ(m_app.readAllStandardError(), QByteArray());
        const QString out = QString::fromUtf8(m_app.readAllStandardOutput());
        if (c.help) {
            EXPECT_TRUE(out.startsWith(QStringLiteral("Usage: tarvex [--scoring-screen=<mode>[:<event>]]\n"))) << out.toStdString();
            EXPECT_TRUE(out.contains(QStringLiteral("--version"))) << out.toStdString();
            EXPECT_EQ(lineAfter(out, QStringLiteral("Modes: ")), modes.join(QStringLiteral(", "))) << out.toStdString();
            EXPECT_EQ(lineAfter(out, QStringLiteral("Events: ")), events.join(QStringLiteral(", "))) << out.toStdString();
        } else {
            EXPECT_EQ(out, QStringLiteral("tarvex " TARVEX_VERSION "\n"));
        }
        EXPECT_EQ(homeContents(), before) << "nothing opened, no log written";
    }
}

TEST_F(CommandLineTest, AMistakeIsToldWithTheHintAndEndsWithStatusTwoBeforeAnyWindow)
{
    struct Case
    {
        QStringList arguments;
        const char *told; // the first line on standard error
    };
    const Case cases[] = {
        {{QStringLiteral("--frobnicate")}, "tarvex: unknown option \"--frobnicate\""},
        {{QStringLiteral("-x")}, "tarvex: unknown option \"-x\""},
        {{QStringLiteral("stray")}, "tarvex: unexpected argument \"stray\" (it takes options only)"},
        {{QStringLiteral("--scoring-screen=match61")},
         "tarvex: unknown match \"match61\" for --scoring-screen: give <mode>[:<event>], such as match60:airPistol10m"},
        {{QStringLiteral("--scoring-screen=match60:airRifle11m")},
         "tarvex: unknown match \"match60:airRifle11m\" for --scoring-screen: give <mode>[:<event>], such as match60:airPistol10m"},
        {{QStringLiteral("--scoring-screen")},
         "tarvex: --scoring-screen needs a match: --scoring-screen=<mode>[:<event>], such as --scoring-screen=match60:airPistol10m"},
        {{QStringLiteral("--scoring-screen=practice"), QStringLiteral("--scoring-screen=match60")},
         "tarvex: --scoring-screen is given more than once"},
        // The first mistake is told, after a match that was fine.
        {{QStringLiteral("--scoring-screen=practice"), QStringLiteral("--demo"), QStringLiteral("--frobnicate")},
         "tarvex: unknown option \"--demo\""},
        {{QStringLiteral("-platform")}, "tarvex: -platform needs a value"},
    };
    const bool haveDisplay = programEnvironment().contains(QStringLiteral("DISPLAY"));
    const QStringList before = homeContents();
    for (const bool withDisplay : {false, true}) {
        if (withDisplay && !haveDisplay)
            continue;
        for (const Case &c : cases) {
            SCOPED_TRACE((c.arguments.join(u' ') + (withDisplay ? QStringLiteral(" (with a display)") : QString())).toStdString());
            m_app.setProcessEnvironment(environment(withDisplay));
            m_app.start(QStringLiteral(TARVEX_APP_PATH), c.arguments);
            ASSERT_TRUE(m_app.waitForFinished(kPatienceMs)) << "it started instead of ending";
            EXPECT_EQ(m_app.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(m_app.exitCode(), 2);
            EXPECT_EQ(m_app.readAllStandardOutput(), QByteArray());
            EXPECT_EQ(QString::fromUtf8(m_app.readAllStandardError()),
                      QString::fromLatin1(c.told) + QStringLiteral("\nTry \"tarvex --help\" for the options it takes.\n"));
            EXPECT_EQ(homeContents(), before) << "nothing opened, no log written";
        }
    }
}

TEST_F(CommandLineTest, QtsOwnOptionsGoToQt)
{
    // It stops at the safety guidelines, which reach for no target. No display at all: only Qt's offscreen platform, given on the command line, can start it.
    QProcessEnvironment env = environment(false);
    env.remove(QStringLiteral("XDG_DATA_HOME"));
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    m_app.setProcessEnvironment(env);
    m_app.start(QStringLiteral(TARVEX_APP_PATH), {QStringLiteral("-platform"), QStringLiteral("offscreen"),
                                                  QStringLiteral("--qwindowtitle"), QStringLiteral("Lane 3")});
    ASSERT_TRUE(m_app.waitForStarted(kPatienceMs));
    const QString log = homePath() + QStringLiteral("/Documents/app.log");
    ASSERT_TRUE(waitUntil([&] {
        return m_app.state() != QProcess::Running ||
               readTextFile(log).contains(QStringLiteral("Initializing platform-specific implementation"));
    })) << readTextFile(log).toStdString();
    ASSERT_EQ(m_app.state(), QProcess::Running) << m_app.readAllStandardError().toStdString();
    m_app.terminate();
    ASSERT_TRUE(m_app.waitForFinished(kPatienceMs));
    EXPECT_EQ(m_app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_app.exitCode(), 0);
}

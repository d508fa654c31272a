// The executable's own answers on its command line, as a newcomer asks them in a terminal:
// `tarvex --help` lists every name `--scoring-screen=` takes (the mode table's and the events')
// and ends; `tarvex --version` prints the version and ends. Both answer with no display at all
// (the application would stop without one) and open nothing: the home folder stays as it was.

#include "data/enums.h"
#include "process_test.h"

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

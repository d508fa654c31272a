// Starts the real executable with a throw-away home folder and reads what it leaves behind.

#include "test_environment.h"
#include "wait.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The process is a member rather than a local so that TearDown can end it even when a failed
// ASSERT leaves the test body early.
class AppStartTest : public TempHomeTest
{
protected:
    void TearDown() override
    {
        // The application is still running once its logs have been read. It is ended first so that
        // it no longer writes under the home folder when the base TearDown runs.
        if (m_app.state() != QProcess::NotRunning) {
            m_app.kill();
            m_app.waitForFinished(5000);
        }
        TempHomeTest::TearDown();
    }

    QProcess m_app;
};

} // namespace

TEST_F(AppStartTest, LeavesTheStepLogAndTheFirstLogLine)
{
    const QString executable = QStringLiteral(TARVEX_APP_PATH);
    const QString stepLog = QFileInfo(executable).absolutePath() + QStringLiteral("/startup_log.txt");
    // A log left by an earlier run would satisfy the wait below before the new process had written
    // anything.
    QFile::remove(stepLog);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), homePath());
    // Without a display, Qt's offscreen platform lets the GUI start; where DISPLAY is set, the
    // platform choice is left alone.
    if (!env.contains(QStringLiteral("DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_app.setProcessEnvironment(env);
    m_app.start(executable, {});
    ASSERT_TRUE(m_app.waitForStarted(10000));

    const QString appLog = homePath() + QStringLiteral("/Documents/app.log");
    // Another process writes the log, so it is polled until the last of the three steps checked
    // below appears.
    ASSERT_TRUE(waitUntil([&] { return readTextFile(stepLog).contains(QStringLiteral("before runApp")); }, 20000))
        << readTextFile(stepLog).toStdString();
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(appLog); }, 10000));

    const QStringList steps = readTextFile(stepLog).split(QLatin1Char('\n'));
    // Must be an ASSERT, because the lines after it index steps 0 to 2.
    ASSERT_GE(steps.size(), 3);
    EXPECT_EQ(steps[0], QStringLiteral("=== Tarvex Windows startup ==="));
    EXPECT_EQ(steps[1], QStringLiteral("main() started (Platform: linux)"));
    EXPECT_EQ(steps[2], QStringLiteral("before runApp"));
    EXPECT_FALSE(readTextFile(stepLog).contains(QStringLiteral("UNCAUGHT ERROR")));

    const QString firstLine = readTextFile(appLog).section(QLatin1Char('\n'), 0, 0);
    // The fraction may have three or six digits: .123 and .123456 match, .1234 does not.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(
                    "^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}(\\d{3})? \u2139\uFE0F \\[MAIN\\] \\[INFO\\] Application starting$"))
                    .match(firstLine)
                    .hasMatch())
        << firstLine.toStdString();
}

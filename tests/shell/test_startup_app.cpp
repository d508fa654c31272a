// Starts a copy of the real executable (so its step log lies in a folder of the test's own) with a
// clean home folder, and reads the step log of a normal start.

#include "process_test.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class StartupAppTest : public ProcessTest
{
};

} // namespace

TEST_F(StartupAppTest, ANormalStartLeavesExactlyFiveStepLogLines)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString executable = folder.filePath(QStringLiteral("tarvex"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVEX_APP_PATH), executable));
    const QString stepLog = folder.filePath(QStringLiteral("startup_log.txt"));

    m_app.setProcessEnvironment(programEnvironment());
    m_app.start(executable, {});
    ASSERT_TRUE(m_app.waitForStarted(kPatienceMs));

    // The first screen follows the health check, whose line the log holds once the frame is due.
    const QString appLog = homePath() + QStringLiteral("/Documents/app.log");
    ASSERT_TRUE(waitUntil([&] { return readTextFile(appLog).contains(QStringLiteral("[MAIN] [INFO] Theme service initialized")); }, 30000))
        << readTextFile(stepLog).toStdString();
    // Nothing more may follow: once the application has ended, its step log is final.
    m_app.terminate();
    ASSERT_TRUE(m_app.waitForFinished(kPatienceMs));

    EXPECT_EQ(readTextFile(stepLog).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("=== Tarvex Windows startup ==="), QStringLiteral("main() started (Platform: linux)"),
                           QStringLiteral("before runApp"), QStringLiteral("before ensureDatabaseReady"),
                           QStringLiteral("after ensureDatabaseReady")}));

    const QString firstLine = readTextFile(appLog).section(QLatin1Char('\n'), 0, 0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral(
                    "^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}(\\d{3})? \u2139\uFE0F \\[MAIN\\] \\[INFO\\] Application starting$"))
                    .match(firstLine)
                    .hasMatch())
        << firstLine.toStdString();
}

// What `scripts/run-app.sh --demo` starts, started as it starts them: the fake target program in its
// demonstration mode at the target's default address, and the real executable on a practice
// session. The target's shots reach the application, are scored and stored, and the target goes on
// firing after the application has come back.

#include "process_test.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

// The shots stored in the database at `path`, read as another program would; -1 while it cannot be read.
int storedShots(const QString &path)
{
    if (!QFileInfo::exists(path))
        return -1;
    sqlite3 *db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 1000);
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM shots", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
}

class DemoTargetTest : public ProcessTest
{
protected:
    void TearDown() override
    {
        if (m_target.state() != QProcess::NotRunning) {
            m_target.kill();
            m_target.waitForFinished(kPatienceMs);
        }
        ProcessTest::TearDown();
    }

    // Its standard error forwarded, or kept for the test to read (`keepStandardError`).
    void startApplication(bool keepStandardError = false)
    {
        acceptSafetyGuidelines();
        QProcessEnvironment env = programEnvironment();
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        m_app.setProcessEnvironment(env);
        m_app.setProcessChannelMode(keepStandardError ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
        m_app.start(QStringLiteral(TARVEX_APP_PATH), {QStringLiteral("--scoring-screen=practice")});
        ASSERT_TRUE(m_app.waitForStarted(kPatienceMs));
    }

    void startTarget()
    {
        m_target.start(QStringLiteral(TARVEX_FAKE_TARGET_PATH), {QStringLiteral("--demo"), QStringLiteral("--interval-ms=150")});
        ASSERT_TRUE(m_target.waitForStarted(kPatienceMs));
        ASSERT_TRUE(waitUntil([&] {
            m_said += m_target.readAllStandardOutput();
            return m_said.contains("listening on 192.168.109.109:10901");
        })) << m_said.toStdString();
    }

    QString database() const { return homePath() + QStringLiteral("/.local/share/Tarvex/Tarvex/tarvex.db"); }

    QProcess m_target;
    QByteArray m_said; // the target's output so far
};

} // namespace

TEST_F(DemoTargetTest, TheDemonstrationTargetsShotsAreScoredAndStoredAcrossARestart)
{
    ASSERT_NO_FATAL_FAILURE(startTarget());
    startApplication();
    ASSERT_TRUE(waitUntil([&] { return storedShots(database()) >= 3; })) << storedShots(database());

    // The application away and back: the target waits for it and fires on.
    m_app.kill();
    ASSERT_TRUE(m_app.waitForFinished(kPatienceMs));
    const int before = storedShots(database());
    startApplication();
    ASSERT_TRUE(waitUntil([&] { return storedShots(database()) >= before + 3; })) << storedShots(database());
    ASSERT_TRUE(waitUntil([&] {
        m_said += m_target.readAllStandardOutput();
        return m_said.count("Client connected") >= 2;
    })) << m_said.toStdString();
}

// A terminal's view of a demonstration: the lines of every shot (the link's, the announcer's) are
// in app.log alone; standard error has warnings and errors only, each said once, each in app.log too.
TEST_F(DemoTargetTest, TheShotsLinesGoToTheLogFileAndStandardErrorSaysEachWarningOnce)
{
    ASSERT_NO_FATAL_FAILURE(startTarget());
    startApplication(true);
    ASSERT_TRUE(waitUntil([&] { return storedShots(database()) >= 3; })) << storedShots(database());
    m_app.terminate(); // ends as its Exit does: the log written out
    ASSERT_TRUE(m_app.waitForFinished(kPatienceMs));
    ASSERT_EQ(m_app.exitCode(), 0);

    const QString terminal = QString::fromLocal8Bit(m_app.readAllStandardError());
    QFile file(homePath() + QStringLiteral("/Documents/app.log"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(file.readAll());

    EXPECT_GE(log.count(QStringLiteral("[tarvex.link] [INFO] Created shot")), 3) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("[tarvex.data] [INFO] Creating new database"))) << log.toStdString();
    EXPECT_FALSE(terminal.contains(QStringLiteral("Created shot"))) << terminal.toStdString();
    EXPECT_FALSE(terminal.contains(QStringLiteral("Creating new database"))) << terminal.toStdString();
    const QStringList lines = terminal.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        EXPECT_EQ(lines.count(line), 1) << line.toStdString();
        // "category: text" on the terminal, "[category] [WARNING] text" in the log.
        const qsizetype colon = line.indexOf(QStringLiteral(": "));
        const QString text = colon > 0 && line.left(colon).startsWith(QStringLiteral("tarvex.")) ? line.mid(colon + 2) : line;
        EXPECT_TRUE(log.contains(QStringLiteral("[WARNING] ") + text) || log.contains(QStringLiteral("[ERROR] ") + text))
            << line.toStdString();
    }
}

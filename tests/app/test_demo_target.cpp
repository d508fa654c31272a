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

    void startApplication()
    {
        acceptSafetyGuidelines();
        QProcessEnvironment env = programEnvironment();
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        m_app.setProcessEnvironment(env);
        m_app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_app.start(QStringLiteral(TARVEX_APP_PATH), {QStringLiteral("--scoring-screen=practice")});
        ASSERT_TRUE(m_app.waitForStarted(kPatienceMs));
    }

    QString database() const { return homePath() + QStringLiteral("/.local/share/Tarvex/Tarvex/tarvex.db"); }

    QProcess m_target;
};

} // namespace

TEST_F(DemoTargetTest, TheDemonstrationTargetsShotsAreScoredAndStoredAcrossARestart)
{
    m_target.start(QStringLiteral(TARVEX_FAKE_TARGET_PATH), {QStringLiteral("--demo"), QStringLiteral("--interval-ms=150")});
    ASSERT_TRUE(m_target.waitForStarted(kPatienceMs));
    QByteArray said;
    ASSERT_TRUE(waitUntil([&] {
        said += m_target.readAllStandardOutput();
        return said.contains("listening on 192.168.109.109:10901");
    })) << said.toStdString();

    startApplication();
    ASSERT_TRUE(waitUntil([&] { return storedShots(database()) >= 3; })) << storedShots(database());

    // The application away and back: the target waits for it and fires on.
    m_app.kill();
    ASSERT_TRUE(m_app.waitForFinished(kPatienceMs));
    const int before = storedShots(database());
    startApplication();
    ASSERT_TRUE(waitUntil([&] { return storedShots(database()) >= before + 3; })) << storedShots(database());
    ASSERT_TRUE(waitUntil([&] {
        said += m_target.readAllStandardOutput();
        return said.count("Client connected") >= 2;
    })) << said.toStdString();
}

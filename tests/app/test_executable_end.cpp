// The executable itself, ended from outside as a desktop session, a service manager or Ctrl+C in a
// terminal ends it: a running match is saved once more first, no question is asked, it ends with
// status 0, and the database's lock goes with it.

#include "fake_target.h"
#include "process_test.h"

#include <QDir>
#include <QHostAddress>

#include <gtest/gtest.h>

#include <csignal>

#include <sqlite3.h>

namespace {

// One number from the database at `path`, read as another program would; -1 while it cannot be read.
int storedNumber(const QString &path, const char *sql)
{
    if (!QFileInfo::exists(path))
        return -1;
    sqlite3 *db = nullptr;
    int value = -1;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 1000);
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

class ExecutableEndTest : public ProcessTest
{
protected:
    void startApplication(const QStringList &arguments)
    {
        QProcessEnvironment env = programEnvironment();
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        m_app.setProcessEnvironment(env);
        m_app.setProcessChannelMode(QProcess::ForwardedChannels);
        m_app.start(QStringLiteral(TARVEX_APP_PATH), arguments);
        ASSERT_TRUE(m_app.waitForStarted(kPatienceMs));
    }

    QString database() const { return homePath() + QStringLiteral("/.local/share/Tarvex/Tarvex/tarvex.db"); }
    QString appLog() const { return readTextFile(homePath() + QStringLiteral("/Documents/app.log")); }
};

} // namespace

TEST_F(ExecutableEndTest, ASignalToEndSavesARunningMatchOnceMoreAndEndsWithStatusZero)
{
    if (!qEnvironmentVariableIsSet("TARVEX_IN_NETNS"))
        GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
    struct Case
    {
        const char *name;
        int signal;
        QStringList arguments;
        const char *saveLine; // the line of the Exit's save in the application log; none without a match
    };
    const Case cases[] = {
        {"SIGTERM on a running practice", SIGTERM, {QStringLiteral("--scoring-screen=practice")},
         "Exit requested, saving the session first"},
        {"SIGINT at the first screen", SIGINT, {}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(homePath()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(homePath()));
        acceptSafetyGuidelines();
        FakeTarget target;
        ASSERT_TRUE(target.listen(QHostAddress(QString::fromLatin1(FakeTarget::kDefaultAddress)), FakeTarget::kDefaultPort));
        target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 1")"), QByteArrayLiteral("Lane 1"));
        ASSERT_NO_FATAL_FAILURE(startApplication(c.arguments));
        ASSERT_TRUE(waitUntil([&] { return appLog().contains(QStringLiteral("Initializing platform-specific implementation")); }))
            << appLog().toStdString();
        if (c.saveLine) {
            ASSERT_TRUE(target.waitForClient());
            // Shots until they are stored: the match runs.
            ASSERT_TRUE(waitUntil([&] {
                target.sendShot(1.5, -2.0);
                return storedNumber(database(), "SELECT COUNT(*) FROM shots") >= 3;
            }));
        }
        ASSERT_TRUE(QFileInfo::exists(database() + QStringLiteral(".lock")));

        ASSERT_EQ(::kill(pid_t(m_app.processId()), c.signal), 0);
        ASSERT_TRUE(m_app.waitForFinished(kPatienceMs));
        EXPECT_EQ(m_app.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_app.exitCode(), 0);
        const QString log = appLog();
        EXPECT_TRUE(log.contains(QString::fromLatin1(c.signal == SIGTERM ? "SIGTERM" : "SIGINT")
                                 + QStringLiteral(" received: ending the application")))
            << log.toStdString();
        if (c.saveLine) {
            EXPECT_TRUE(log.contains(QString::fromLatin1(c.saveLine))) << log.toStdString();
            EXPECT_EQ(storedNumber(database(), "SELECT COUNT(*) FROM sessions WHERE status = 'in_progress'"), 1);
        }
        EXPECT_FALSE(QFileInfo::exists(database() + QStringLiteral(".lock"))) << "the lock goes with the application";
    }
}

/*
 * Exercises the step log written at start-up and the guarded zone that reports uncaught errors
 * into it. initStartupLog chooses the folder and writes the header, so each test calls it before
 * logging or failing anything, then reads the file back from disk.
 */
#include "core/app_logger.h"
#include "core/clock.h"
#include "core/guarded_zone.h"
#include "core/startup_log.h"

#include "test_environment.h"
#include "wait.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class StartupLogTest : public TempHomeTest
{
protected:
    QString folder() const { return homePath(); }
    // Reads the file anew at each call, so a waiting test can poll it.
    QString content() const { return readTextFile(homePath() + QStringLiteral("/startup_log.txt")); }
};

QCoro::Task<> failLater()
{
    // The sleep makes the error arise later on the event loop, not inside the call to spawn.
    co_await Clock::instance().sleep(1);
    throw std::runtime_error("lost connection to nowhere");
}

} // namespace

TEST_F(StartupLogTest, EachStartRewritesTheLogFromTheHeader)
{
    initStartupLog(folder());
    logStep(QStringLiteral("main() started (Platform: linux)"));
    logStep(QStringLiteral("before runApp"));
    // Synchronous: on disk the moment logStep returns.
    EXPECT_EQ(content(), QStringLiteral("=== Tarvex Windows startup ===\nmain() started (Platform: linux)\nbefore runApp\n"));

    initStartupLog(folder());
    logStep(QStringLiteral("again"));
    EXPECT_EQ(content(), QStringLiteral("=== Tarvex Windows startup ===\nagain\n"));
}

TEST_F(StartupLogTest, AnUnwritableFolderLeavesLoggingOffSilently)
{
    initStartupLog(folder() + QStringLiteral("/missing/deeper"));
    // An empty path is the sign that logging is off.
    EXPECT_TRUE(startupLogPath().isEmpty());
    logStep(QStringLiteral("nothing happens"));
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("/missing/deeper/startup_log.txt")));
}

TEST_F(StartupLogTest, TheGuardedZoneWritesUncaughtErrorsWithTheirStack)
{
    initStartupLog(folder());
    GuardedZone::guarded([] { throw std::runtime_error("boom"); });
    GuardedZone::guarded([] { throw std::runtime_error("rejected {\"STA_PWD\":\"hunter22\"}"); });
    GuardedZone::spawn(failLater());
    // The spawned task fails only after its sleep, so the log is polled; the checks below need
    // that entry.
    ASSERT_TRUE(waitUntil([&] { return content().contains(QStringLiteral("lost connection")); }));

    const QStringList lines = content().split(QLatin1Char('\n'));
    EXPECT_EQ(lines[0], QString::fromLatin1(kStartupLogHeader));
    EXPECT_EQ(lines[1], QStringLiteral("UNCAUGHT ERROR: boom"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("#0 "))); // the stack follows
    const int second = lines.indexOf(QStringLiteral("UNCAUGHT ERROR: lost connection to nowhere"));
    // A missing line would give -1, which fails here too; value() then yields an empty string past
    // the end instead of going out of range.
    EXPECT_GT(second, 2);
    EXPECT_TRUE(lines.value(second + 1).startsWith(QStringLiteral("#0 ")));
    // A password quoted in an error never reaches the step log.
    EXPECT_TRUE(lines.contains(QStringLiteral("UNCAUGHT ERROR: rejected {\"STA_PWD\":\"***\"}")));
    EXPECT_FALSE(content().contains(QStringLiteral("hunter22")));
    // The handler writes nothing else: no application log entry.
    AppLogger::waitForPendingWrites();
    // Pending writes are finished first, otherwise an entry still queued would go unnoticed.
    EXPECT_FALSE(QFile::exists(documentsPath() + QStringLiteral("/app.log")));
}

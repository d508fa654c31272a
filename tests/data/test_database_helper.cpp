// The database owner: the worker, the shared open, the single-instance lock, health, repair and reset.

#include "core/app_logger.h"
#include "core/clock.h"
#include "database_test_access.h"
#include "data/announcement_preferences.h"
#include "data/database_helper.h"
#include "data/database_schema.h"
#include "data/storage_diagnosis.h"
#include "database_test_support.h"
#include "debug_capture.h"
#include "wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSemaphore>
#include <QSysInfo>
#include <QThread>

#include <sqlite3.h>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DatabaseHelperTest : public DatabaseFileTest
{
protected:
    int scalar(DatabaseHelper &helper, const QString &sql)
    {
        return runDb(DatabaseTestAccess(helper).run([sql](SqliteDb &db) { return db.scalar(sql).toInt(); }));
    }
};

TEST_F(DatabaseHelperTest, WorkRunsOnTheWorkerAndResultsAndErrorsComeBack)
{
    DatabaseHelper helper(dbPath());
    QThread *const uiThread = QThread::currentThread();
    const bool onWorker = runDb(DatabaseTestAccess(helper).run([uiThread](SqliteDb &) { return QThread::currentThread() != uiThread; }));
    EXPECT_TRUE(onWorker);
    EXPECT_EQ(scalar(helper, "SELECT 6 * 7"), 42);

    try {
        runDb(DatabaseTestAccess(helper).run([](SqliteDb &db) { db.exec("SELECT * FROM no_such_table"); }));
        FAIL() << "no error";
    } catch (const SqliteError &e) {
        EXPECT_TRUE(e.message().contains("no_such_table"));
    }
    // The worker is still usable after an error.
    EXPECT_EQ(scalar(helper, "SELECT COUNT(*) FROM players"), 0);
}

// Whatever work on the worker throws (a failing statement, the stores' own error, something that is
// no std::exception), its caller is resumed with that error, through a plain run, a bounded write
// and a transaction alike, and the worker serves the next caller. A caller never resumed would be a
// save that neither succeeds nor fails.
TEST_F(DatabaseHelperTest, WhateverTheWorkThrowsReachesItsCallerAndTheWorkerGoesOn)
{
    DatabaseHelper helper(dbPath());
    DatabaseTestAccess access(helper);
    using Work = std::function<void(SqliteDb &)>;
    struct Failure
    {
        const char *name;
        Work work;
        std::string expected;
    };
    const std::vector<Failure> failures = {
        {"a failing statement", [](SqliteDb &db) { db.exec("INSERT INTO no_such_table VALUES (1)"); }, "no_such_table"},
        {"a database error", [](SqliteDb &) { throw DatabaseException("Failed to save target"); }, "Failed to save target"},
        {"no std::exception", [](SqliteDb &) { throw 42; }, "42"},
    };
    const std::vector<std::pair<const char *, std::function<QCoro::Task<>(Work)>>> ways = {
        {"run", [&](Work work) { return access.run(std::move(work)); }},
        {"runWrite", [&](Work work) { return access.runWrite(std::move(work)); }},
        {"runTransaction", [&](Work work) { return access.runTransaction(std::move(work)); }},
    };
    const auto settle = [](QCoro::Task<> task, bool *done, std::exception_ptr *error) -> QCoro::Task<> {
        try {
            co_await std::move(task);
        } catch (...) {
            *error = std::current_exception();
        }
        *done = true;
    };
    const auto text = [](const std::exception_ptr &error) -> std::string {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            return e.what();
        } catch (int value) {
            return std::to_string(value);
        } catch (...) {
            return "?";
        }
    };
    for (const auto &[way, start] : ways) {
        for (const Failure &failure : failures) {
            SCOPED_TRACE(std::string(way) + " with " + failure.name);
            bool done = false;
            std::exception_ptr error;
            QCoro::Task<> waiting = settle(start(failure.work), &done, &error);
            ASSERT_TRUE(waitUntil([&] { return done; })) << "the caller was never resumed";
            ASSERT_TRUE(error) << "the failure came back as a success";
            EXPECT_NE(text(error).find(failure.expected), std::string::npos) << text(error);
            EXPECT_EQ(scalar(helper, "SELECT 6 * 7"), 42);
        }
    }
}

TEST_F(DatabaseHelperTest, WorkOnTheWorkerSeesTheTimeOfItsCallWhileTheProcessClockMoves)
{
    const QDateTime called(QDate(2026, 3, 1), QTime(9, 0));
    ScopedVirtualClock clock(called);
    DatabaseHelper helper(dbPath());
    EXPECT_EQ(scalar(helper, "SELECT 1"), 1); // open first: the job below starts at once
    QSemaphore started, gate;
    auto task = DatabaseTestAccess(helper).run([&](SqliteDb &) {
        started.release();
        gate.acquire();
        return Clock::instance().now();
    });
    ASSERT_TRUE(started.tryAcquire(1, kPatienceMs));
    // The UI thread moves the process clock while the job runs; the job never reads it.
    clock->advance(60000);
    gate.release();
    EXPECT_EQ(runDb(std::move(task)), called);
    EXPECT_EQ(Clock::instance().now(), called.addSecs(60));
}

// A write whose caller waits past the bound is reported as a time-out and leaves nothing behind,
// whether it was still queued behind other work or already running.
TEST_F(DatabaseHelperTest, AWriteThatOutlastsItsBoundIsReportedAsATimeOutAndLeavesNoRow)
{
    VirtualClock bound;
    DatabaseHelper helper(dbPath());
    DatabaseTestAccess(helper).worker().setWriteTimeoutClock(&bound);
    EXPECT_EQ(scalar(helper, "SELECT 1"), 1);
    const auto insert = [](const char *id) {
        return [id](SqliteDb &db) {
            db.execute("INSERT INTO saved_devices (id, name, ip_address, created_at) VALUES (?, 'Lane', '10.0.0.2', 't')",
                       {QString::fromLatin1(id)});
        };
    };
    const auto expectTimeOut = [](QCoro::Task<> &&task) {
        try {
            runDb(std::move(task));
            ADD_FAILURE() << "the write was reported as done";
        } catch (const DatabaseException &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Database write timed out"));
        }
    };

    {
        // Queued behind a long job: abandoned, never run.
        QSemaphore started, gate;
        auto blocker = DatabaseTestAccess(helper).run([&](SqliteDb &) {
            started.release();
            gate.acquire();
        });
        ASSERT_TRUE(started.tryAcquire(1, kPatienceMs));
        auto write = DatabaseTestAccess(helper).runWrite(insert("queued"));
        bound.advance(DatabaseWorker::kWriteTimeoutMs - 1);
        bound.advance(1);
        expectTimeOut(std::move(write));
        gate.release();
        runDb(std::move(blocker));
    }
    {
        // Running: it never commits; its transaction is rolled back.
        QSemaphore started, gate;
        auto write = DatabaseTestAccess(helper).runWrite([&](SqliteDb &db) {
            db.transaction([&] {
                insert("first")(db);
                started.release();
                gate.acquire();
                insert("second")(db);
            });
        });
        ASSERT_TRUE(started.tryAcquire(1, kPatienceMs));
        bound.advance(DatabaseWorker::kWriteTimeoutMs);
        expectTimeOut(std::move(write));
        gate.release();
    }
    // Work queued after them sees neither row, and a write within its bound succeeds.
    EXPECT_EQ(scalar(helper, "SELECT COUNT(*) FROM saved_devices"), 0);
    runDb(DatabaseTestAccess(helper).runWrite(insert("in time")));
    EXPECT_EQ(scalar(helper, "SELECT COUNT(*) FROM saved_devices"), 1);
}

// A test's wait that runs a virtual clock (tests/support/wait.h) moves it only while no caller waits
// for the worker: however long the worker takes (a busy machine), a write's bound on that clock does
// not run out because of it. Moving the clock at every look, as such waits once did, times the write
// out here after a hundred looks.
TEST_F(DatabaseHelperTest, ATestsRunningClockStandsStillWhileTheWorkerWorks)
{
    VirtualClock bound;
    DatabaseHelper helper(dbPath());
    DatabaseTestAccess(helper).worker().setWriteTimeoutClock(&bound);
    EXPECT_EQ(scalar(helper, "SELECT 1"), 1);
    QSemaphore started, gate;
    auto blocker = DatabaseTestAccess(helper).run([&](SqliteDb &) {
        started.release();
        gate.acquire();
    });
    ASSERT_TRUE(started.tryAcquire(1, kPatienceMs));
    auto write = DatabaseTestAccess(helper).runWrite([](SqliteDb &db) {
        db.execute("INSERT INTO saved_devices (id, name, ip_address, created_at) VALUES ('held', 'Lane', '10.0.0.2', 't')");
    });
    const qint64 before = bound.nowMs();
    constexpr int kStepMs = 50;
    int looks = 0;
    ASSERT_TRUE(waitUntil(bound, kStepMs, [&] {
        if (++looks == 3 * DatabaseWorker::kWriteTimeoutMs / kStepMs) {
            EXPECT_EQ(bound.nowMs(), before) << "the clock moved while the worker was held";
            gate.release();
        }
        return write.isReady();
    }));
    runDb(std::move(blocker));
    EXPECT_NO_THROW(runDb(std::move(write)));
    EXPECT_EQ(scalar(helper, "SELECT COUNT(*) FROM saved_devices WHERE id = 'held'"), 1);
    // With nothing pending the clock runs again.
    ASSERT_TRUE(waitUntil(bound, kStepMs, [&] { return bound.nowMs() >= before + DatabaseWorker::kWriteTimeoutMs; }));
}

// A write still awaited when its owner goes (the application closed while a save was under way)
// leaves nothing behind that fires later: its bound running out finds nobody to resume.
TEST_F(DatabaseHelperTest, AWriteAwaitedWhenTheHelperGoesLeavesNothingToFireLater)
{
    VirtualClock bound;
    auto helper = std::make_unique<DatabaseHelper>(dbPath());
    DatabaseTestAccess(*helper).worker().setWriteTimeoutClock(&bound);
    EXPECT_EQ(scalar(*helper, "SELECT 1"), 1);
    bool ran = false;
    auto write = DatabaseTestAccess(*helper).runWrite([&ran](SqliteDb &db) {
        db.exec("SELECT 1");
        ran = true;
    });
    helper.reset(); // the write finishes on the worker; its answer is never delivered
    EXPECT_TRUE(ran);
    bound.advance(DatabaseWorker::kWriteTimeoutMs); // used to post to the destroyed worker
    QCoreApplication::processEvents();
    EXPECT_FALSE(write.isReady()) << "its caller is never resumed into a destroyed owner";
}

TEST_F(DatabaseHelperTest, TransactionRollsBackWhenTheWorkThrows)
{
    DatabaseHelper helper(dbPath());
    const auto insertThenFail = [](SqliteDb &db) {
        db.execute("INSERT INTO saved_devices (id, name, ip_address, created_at) VALUES ('d1', 'Lane', '10.0.0.2', 't')");
        throw DatabaseException("Failed to save target", QString("disk"));
    };
    try {
        runDb(DatabaseTestAccess(helper).runTransaction(insertThenFail));
        FAIL() << "no error";
    } catch (const DatabaseException &e) {
        EXPECT_EQ(e.toString(), "DatabaseException: Failed to save target\nDetails: disk");
    }
    EXPECT_EQ(scalar(helper, "SELECT COUNT(*) FROM saved_devices"), 0);

    runDb(DatabaseTestAccess(helper).runTransaction([](SqliteDb &db) {
        db.execute("INSERT INTO saved_devices (id, name, ip_address, created_at) VALUES ('d1', 'Lane', '10.0.0.2', 't')");
    }));
    EXPECT_EQ(scalar(helper, "SELECT COUNT(*) FROM saved_devices"), 1);
    EXPECT_EQ(DatabaseException("Failed").toString(), "DatabaseException: Failed");
}

// The write-ahead log is copied back into the file behind the commits that fill it (a job of its
// own on the worker): under many saves it keeps being restarted instead of growing with them.
TEST_F(DatabaseHelperTest, TheWriteAheadLogIsCopiedBackAndStaysBoundedUnderManySaves)
{
    DatabaseHelper helper(dbPath());
    runDb(DatabaseTestAccess(helper).run([](SqliteDb &db) { db.exec("CREATE TABLE filler (b BLOB)"); }));
    // About 100 pages a commit, 4,000 in all: four times the log's checkpoint size.
    constexpr int kCommits = 40;
    constexpr int kPagesPerCommit = 100;
    for (int i = 0; i < kCommits; ++i) {
        runDb(DatabaseTestAccess(helper).runWrite([](SqliteDb &db) {
            db.transaction([&] {
                db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                       "INSERT INTO filler SELECT randomblob(3000) FROM n").arg(kPagesPerCommit));
            });
        }));
    }
    EXPECT_EQ(scalar(helper, "SELECT COUNT(*) FROM filler"), kCommits * kPagesPerCommit);
    // A frame is a page and its 24-byte header; the log never held much more than one checkpoint's
    // worth and the commit that crossed it.
    const qint64 frameBytes = 4096 + 24;
    const qint64 logBytes = QFileInfo(dbPath() + "-wal").size();
    EXPECT_GT(logBytes, 0);
    EXPECT_LT(logBytes, (DatabaseWorker::kCheckpointFrames + 3 * kPagesPerCommit) * frameBytes);
}

TEST_F(DatabaseHelperTest, ConcurrentFirstCallersShareOneOpen)
{
    DatabaseHelper helper(dbPath());
    ASSERT_FALSE(QFileInfo::exists(dbPath()));
    DebugCapture capture;
    int done = 0;
    std::vector<QCoro::Task<>> callers;
    for (int i = 0; i < 3; ++i) {
        callers.push_back([](DatabaseHelper &h, int &count) -> QCoro::Task<> {
            co_await DatabaseTestAccess(h).run([](SqliteDb &db) { db.scalar("SELECT COUNT(*) FROM players"); });
            ++count;
        }(helper, done));
    }
    ASSERT_TRUE(waitUntil([&] { return done == 3; }));
    EXPECT_EQ(DatabaseTestAccess(helper).worker().openCount(), 1);
    EXPECT_EQ(capture.lines().count("Creating new database v36"), 1);
}

TEST_F(DatabaseHelperTest, FailedOpenReachesTheCallerAndTheNextCallTriesAgain)
{
    // The database folder cannot be made while a file stands in its place.
    const QString folder = QDir(homePath()).filePath("blocked");
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    DatabaseHelper helper(QDir(folder).filePath("tarvex.db"));
    DebugCapture capture;

    int failures = 0;
    std::vector<QCoro::Task<>> callers;
    for (int i = 0; i < 2; ++i) {
        callers.push_back([](DatabaseHelper &h, int &count) -> QCoro::Task<> {
            try {
                co_await DatabaseTestAccess(h).worker().database();
            } catch (const DatabaseException &) {
                ++count;
            }
        }(helper, failures));
    }
    // The first caller gets the error; the one that waited makes its own attempt and fails too.
    ASSERT_TRUE(waitUntil([&] { return failures == 2; }));
    EXPECT_EQ(capture.lines().filter("❌ Critical error during database initialization: ").size(), 2);
    EXPECT_FALSE(DatabaseTestAccess(helper).worker().isOpen());

    ASSERT_TRUE(QFile::remove(folder));
    runDb(DatabaseTestAccess(helper).worker().database());
    EXPECT_TRUE(DatabaseTestAccess(helper).worker().isOpen());
    EXPECT_EQ(DatabaseTestAccess(helper).worker().openCount(), 1);
}

TEST_F(DatabaseHelperTest, AnnouncementFillReplacesOnlyMissingBlocks)
{
    {
        DatabaseHelper helper(dbPath());
        runDb(DatabaseTestAccess(helper).run([](SqliteDb &db) {
            const QString insert = "INSERT INTO players (id, name, createdAt, updatedAt, pin, announcementPreferences) "
                                   "VALUES (?, 'P', 't', 't', '1234', ?)";
            db.execute(insert, {"null-value", QVariant()});
            db.execute(insert, {"empty", ""});
            db.execute(insert, {"null-text", "null"});
            db.execute(insert, {"broken", "{not json"});
            db.execute(insert, {"early", R"({"shotAnnouncements":true})"});
        }));
    }
    DebugCapture capture;
    DatabaseHelper helper(dbPath());
    const QList<SqlRow> rows = runDb(DatabaseTestAccess(helper).run([](SqliteDb &db) {
        return db.query("SELECT id, announcementPreferences AS prefs FROM players ORDER BY id");
    }));
    EXPECT_TRUE(capture.lines().contains("Fixing announcement preferences for 3 players"));
    const QString defaultBlock = AnnouncementPreferences::defaultPreferences().toJson();
    QMap<QString, QString> prefs;
    for (const SqlRow &row : rows)
        prefs[row["id"].toString()] = row["prefs"].toString();
    EXPECT_EQ(prefs["null-value"], defaultBlock);
    EXPECT_EQ(prefs["empty"], defaultBlock);
    EXPECT_EQ(prefs["null-text"], defaultBlock);
    EXPECT_EQ(prefs["broken"], "{not json");
    EXPECT_EQ(prefs["early"], R"({"shotAnnouncements":true})");
}

TEST_F(DatabaseHelperTest, SecondInstanceCannotOpenTheSameFile)
{
    auto first = std::make_unique<DatabaseHelper>(dbPath());
    runDb(DatabaseTestAccess(*first).worker().database());
    runDb(DatabaseTestAccess(*first).run([](SqliteDb &db) {
        db.execute("INSERT INTO saved_devices (id, name, ip_address, created_at) VALUES ('d1', 'Lane', '10.0.0.2', 't')");
    }));

    DatabaseHelper second(dbPath());
    try {
        runDb(DatabaseTestAccess(second).worker().database());
        FAIL() << "second instance opened the file";
    } catch (const DatabaseException &e) {
        EXPECT_EQ(e.message(), "The database is in use by another running instance");
    }
    // Neither its health check nor its reset touches the file the first instance holds.
    EXPECT_EQ(runDb(second.checks().databaseHealth()), DatabaseHealth::unavailable);
    EXPECT_THROW(runDb(DatabaseTestAccess(second).worker().resetDatabase()), DatabaseException);
    EXPECT_EQ(QDir(appDataPath()).entryList({"tarvex.db.broken-*"}, QDir::Files).size(), 0);

    first.reset();
    runDb(DatabaseTestAccess(second).worker().database());
    EXPECT_EQ(scalar(second, "SELECT COUNT(*) FROM saved_devices"), 1);
}

TEST_F(DatabaseHelperTest, HealthFailsWithoutSessionMetadataAndPassesWithoutPlayers)
{
    DatabaseHelper helper(dbPath());
    EXPECT_TRUE(runDb(DatabaseTestAccess(helper).worker().isDatabaseHealthy()));

    runDb(DatabaseTestAccess(helper).run([](SqliteDb &db) { db.exec("DROP TABLE session_metadata"); }));
    DebugCapture capture;
    EXPECT_EQ(runDb(helper.checks().databaseHealth()), DatabaseHealth::damaged);
    EXPECT_FALSE(runDb(DatabaseTestAccess(helper).worker().isDatabaseHealthy()));
    EXPECT_TRUE(capture.lines().contains("Missing required table: session_metadata"));
}

TEST_F(DatabaseHelperTest, CorruptFileIsMovedAsideNeverDeleted)
{
    QDir().mkpath(appDataPath());
    const QByteArray garbage = QByteArray("this is no database file, ").repeated(200);
    {
        QFile file(dbPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    DatabaseHelper helper(dbPath());
    EXPECT_EQ(runDb(helper.checks().databaseHealth()), DatabaseHealth::damaged);

    runDb(DatabaseTestAccess(helper).worker().resetDatabase());
    const QString aside = DatabaseTestAccess(helper).worker().lastSetAsidePath();
    ASSERT_FALSE(aside.isEmpty());
    EXPECT_TRUE(aside.startsWith(dbPath() + ".broken-"));
    EXPECT_EQ(fileBytes(aside), garbage);
    EXPECT_TRUE(runDb(DatabaseTestAccess(helper).worker().isDatabaseHealthy()));
    EXPECT_EQ(readFileLayout(dbPath()).userVersion, 36);
    AppLogger::waitForPendingWrites();
    EXPECT_TRUE(readTextFile(AppLogger::appLogPath()).contains(aside));
}

TEST_F(DatabaseHelperTest, FileLockedByAnotherConnectionIsReportedAndNotTouched)
{
    {
        DatabaseHelper creator(dbPath());
        runDb(DatabaseTestAccess(creator).worker().database());
    }
    const QByteArray before = fileBytes(dbPath());
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath().toUtf8().constData(), &other), SQLITE_OK);
    // In write-ahead-log mode a plain exclusive transaction still lets readers in; an exclusive
    // locking mode with a write keeps everyone else out.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; CREATE TABLE held_by_other(x)", nullptr, nullptr, nullptr), SQLITE_OK);

    DatabaseHelper helper(dbPath());
    EXPECT_EQ(runDb(helper.checks().databaseHealth()), DatabaseHealth::unavailable);
    EXPECT_EQ(fileBytes(dbPath()), before);
    EXPECT_EQ(QDir(appDataPath()).entryList({"tarvex.db.broken-*"}, QDir::Files).size(), 0);

    // Once the other connection lets go, a retry opens the same file.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(runDb(helper.checks().databaseHealth()), DatabaseHealth::healthy);
}

TEST_F(DatabaseHelperTest, FileFailingTheIntegrityCheckCountsAsDamaged)
{
    {
        DatabaseHelper creator(dbPath());
        runDb(DatabaseTestAccess(creator).run([](SqliteDb &db) {
            db.execute("INSERT INTO series (id, sessionId, seriesIndex) VALUES ('a', 's1', 0), ('b', 's2', 1)");
        }));
    }
    {
        // A row with NULL in a NOT NULL column, slipped in while the declaration lacked the
        // constraint: every table still reads, but the file fails the integrity check, and
        // rebuilding the indexes does not cure it.
        const auto declare = [this](const char *from, const char *to) {
            SqliteDb db;
            db.open(dbPath());
            db.exec("PRAGMA writable_schema=ON");
            db.execute("UPDATE sqlite_master SET sql = replace(sql, ?, ?) WHERE name = 'series'", {from, to});
        };
        declare("sessionId TEXT NOT NULL", "sessionId TEXT");
        {
            SqliteDb db;
            db.open(dbPath());
            db.execute("INSERT INTO series (id, sessionId, seriesIndex) VALUES ('c', NULL, 2)");
        }
        declare("sessionId TEXT,", "sessionId TEXT NOT NULL,");
    }
    DatabaseHelper helper(dbPath());
    DebugCapture capture;
    runDb(helper.checks().ensureDatabaseReady());
    EXPECT_EQ(runDb(helper.checks().databaseHealth()), DatabaseHealth::damaged);
    // The full check ran once for the readiness pass and the health check together.
    EXPECT_EQ(capture.lines().filter("DB integrity check FAILED: ").size(), 1);

    runDb(DatabaseTestAccess(helper).worker().resetDatabase());
    EXPECT_TRUE(QFileInfo::exists(DatabaseTestAccess(helper).worker().lastSetAsidePath()));
    EXPECT_EQ(runDb(helper.checks().databaseHealth()), DatabaseHealth::healthy);
}

// The lock is its holder's while the holder lives, whatever number its file names: one left by an
// instance that ended (SIGTERM, a crash) keeps no start out, also once its process number belongs
// to a live process of this application's name; a live holder in another process does, and is
// named as another instance.
TEST_F(DatabaseHelperTest, OnlyALiveHolderOfTheLockKeepsTheNextStartOut)
{
    QDir().mkpath(appDataPath());
    const QString lockPath = dbPath() + ".lock";
    const QString appName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const auto leaveLock = [&](qint64 pid) {
        QFile lock(lockPath);
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        // The lock file's own form: process id, application name, host name.
        lock.write(QByteArray::number(pid) + "\n" + appName.toUtf8() + "\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    };

    QProcess gone;
    gone.start("true", {});
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 deadPid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    // A live process that has this application's name: the number was handed on to it.
    const QString sameName = homePath() + "/" + appName;
    ASSERT_TRUE(QFile::copy("/bin/sleep", sameName));
    QProcess taken;
    taken.start(sameName, {"60"});
    ASSERT_TRUE(taken.waitForStarted());

    for (const qint64 pid : {deadPid, taken.processId()}) {
        SCOPED_TRACE(pid);
        ASSERT_NO_FATAL_FAILURE(leaveLock(pid));
        EXPECT_EQ(StorageFacts::of(dbPath(), false).lockHolder, 0);
        DatabaseHelper helper(dbPath());
        runDb(DatabaseTestAccess(helper).worker().database());
        EXPECT_TRUE(DatabaseTestAccess(helper).worker().isOpen());
        EXPECT_EQ(StorageFacts::of(dbPath(), false).lockHolder, QCoreApplication::applicationPid());
    }
    EXPECT_FALSE(QFileInfo::exists(lockPath)) << "a closed database leaves no lock behind";
    taken.kill();
    taken.waitForFinished();

    // Another process holds the lock (and has not written its number).
    QProcess holder;
    holder.start("sh", {"-c", "exec 9>\"$0\" && flock --exclusive 9 && exec sleep 60", lockPath});
    ASSERT_TRUE(holder.waitForStarted());
    ASSERT_TRUE(waitUntil([&] { return StorageFacts::of(dbPath(), false).lockHolder != 0; }));
    EXPECT_EQ(storageProblemText(StorageFacts::of(dbPath(), false), QString()),
              "The database is in use by another running Tarvex. Close the other Tarvex window, then choose Retry.");
    DatabaseHelper kept(dbPath());
    try {
        runDb(DatabaseTestAccess(kept).worker().database());
        ADD_FAILURE() << "opened a database another process holds";
    } catch (const DatabaseException &e) {
        EXPECT_EQ(e.message(), "The database is in use by another running instance");
    }
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished());
    runDb(DatabaseTestAccess(kept).worker().database());
    EXPECT_TRUE(DatabaseTestAccess(kept).worker().isOpen()) << "the kernel dropped the lock with its holder";
}

TEST_F(DatabaseHelperTest, ResetWithoutAFileCreatesAFreshDatabase)
{
    DatabaseHelper helper(dbPath());
    runDb(DatabaseTestAccess(helper).worker().resetDatabase());
    EXPECT_TRUE(DatabaseTestAccess(helper).worker().lastSetAsidePath().isEmpty());
    EXPECT_TRUE(runDb(DatabaseTestAccess(helper).worker().isDatabaseHealthy()));
    EXPECT_EQ(DatabaseTestAccess(helper).worker().openCount(), 1);
}

TEST_F(DatabaseHelperTest, SchemaCheckAddsTheSessionColumnsTheWriterNeeds)
{
    DatabaseHelper helper(dbPath());
    runDb(DatabaseTestAccess(helper).run([](SqliteDb &db) {
        db.execute("INSERT INTO sessions (id, playerId, matchType, status, startTime, currentPhase, lastUpdated, createdAt, updatedAt) "
                   "VALUES ('s', 'p', 'MatchMode.practice', 'in_progress', 't', 'MatchPhase.match', 't', 't', 't')");
        db.exec("ALTER TABLE sessions DROP COLUMN targetType");
        db.exec("ALTER TABLE sessions DROP COLUMN lastUpdated");
        db.exec("ALTER TABLE series DROP COLUMN isSighting");
    }));
    runDb(helper.checks().checkAndFixDatabaseSchema());
    const SqlRow row = runDb(DatabaseTestAccess(helper).run([](SqliteDb &db) {
        return db.query("SELECT targetType, lastUpdated FROM sessions").value(0);
    }));
    EXPECT_EQ(row["targetType"].toString(), "TargetType.airPistol");
    EXPECT_TRUE(row["lastUpdated"].isNull());
    EXPECT_TRUE(runDb(DatabaseTestAccess(helper).run([](SqliteDb &db) { return db.hasColumn("series", "isSighting"); })));

    // On a complete schema the whole readiness pass changes nothing and writes no repair line.
    DebugCapture capture;
    runDb(helper.checks().ensureDatabaseReady());
    EXPECT_FALSE(capture.contains("Added missing column"));
    EXPECT_FALSE(capture.contains("Fixing timestamp"));
    EXPECT_FALSE(capture.contains("Error"));
}

class LegacyShotTableTest : public DatabaseHelperTest
{
protected:
    // Replaces `shots` with a legacy table whose time stamp is declared TEXT.
    void makeLegacyShots(DatabaseHelper &helper, const QStringList &inserts)
    {
        runDb(DatabaseTestAccess(helper).run([inserts](SqliteDb &db) {
            db.exec("DROP TABLE shots");
            db.exec("CREATE TABLE shots (id INTEGER PRIMARY KEY AUTOINCREMENT, seriesId TEXT, x REAL NOT NULL, "
                    "y REAL NOT NULL, score INTEGER NOT NULL, decimalScore REAL NOT NULL, isInnerTen INTEGER NOT NULL, "
                    "timestamp TEXT, shotIndex INTEGER, focus_level REAL, eye_blink_detected INTEGER)");
            db.exec("CREATE INDEX idx_shots_seriesId ON shots(seriesId)");
            for (const QString &insert : inserts)
                db.exec(insert);
        }));
    }
};

TEST_F(LegacyShotTableTest, TextTimestampsBecomeMillisecondsAndTheIndexComesBack)
{
    DatabaseHelper helper(dbPath());
    const QString columns = "INSERT INTO shots (seriesId, x, y, score, decimalScore, isInnerTen, timestamp, shotIndex, "
                            "focus_level, eye_blink_detected) VALUES ";
    makeLegacyShots(helper, {columns + "('a', 1, 2, 10, 10.5, 1, '2024-02-01T10:00:00.250', 0, 61.5, 1)",
                             columns + "('a', 1, 2, 9, 9.5, 0, 'yesterday', NULL, NULL, NULL)",
                             columns + "('a', 1, 2, 8, 8.5, 0, 1706781600123, 2, NULL, NULL)",
                             columns + "('a', 1, 2, 7, 7.5, 0, 1706781600456.75, 3, NULL, NULL)"});
    DebugCapture capture;
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    runDb(DatabaseTestAccess(helper).worker().fixShotsTimestampColumnType());
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    const QList<SqlRow> rows = runDb(DatabaseTestAccess(helper).run([](SqliteDb &db) {
        return db.query("SELECT timestamp, shotIndex, focus_level, eye_blink_detected FROM shots ORDER BY id");
    }));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0]["timestamp"].toLongLong(), QDateTime(QDate(2024, 2, 1), QTime(10, 0, 0, 250)).toMSecsSinceEpoch());
    EXPECT_DOUBLE_EQ(rows[0]["focus_level"].toDouble(), 61.5);
    EXPECT_EQ(rows[0]["eye_blink_detected"].toInt(), 1);
    EXPECT_GE(rows[1]["timestamp"].toLongLong(), before);
    EXPECT_LE(rows[1]["timestamp"].toLongLong(), after);
    EXPECT_EQ(rows[1]["shotIndex"].toInt(), 0);
    EXPECT_EQ(rows[2]["timestamp"].toLongLong(), 1706781600123);
    // The TEXT column kept the real as "1706781600456.75"; it comes back as whole milliseconds.
    EXPECT_EQ(rows[3]["timestamp"].toLongLong(), 1706781600456);
    EXPECT_TRUE(capture.lines().contains("Could not parse timestamp: yesterday, using current time"));
    EXPECT_TRUE(capture.lines().contains("New timestamp column type: INTEGER"));

    const FileLayout layout = readFileLayout(dbPath());
    EXPECT_TRUE(layout.indexes.contains("idx_shots_seriesId"));
    EXPECT_FALSE(layout.tables.contains("shots_old"));
    // A second run has nothing to do.
    DebugCapture second;
    runDb(DatabaseTestAccess(helper).worker().fixShotsTimestampColumnType());
    EXPECT_FALSE(second.contains("Fixing"));
}

TEST_F(LegacyShotTableTest, ARowThatCannotMoveRollsTheWholeRebuildBack)
{
    DatabaseHelper helper(dbPath());
    const QString columns = "INSERT INTO shots (seriesId, x, y, score, decimalScore, isInnerTen, timestamp) VALUES ";
    makeLegacyShots(helper, {columns + "('a', 1, 2, 10, 10.5, 1, '2024-02-01T10:00:00')",
                             columns + "(NULL, 1, 2, 9, 9.5, 0, '2024-02-01T10:01:00')"});
    DebugCapture capture;
    runDb(DatabaseTestAccess(helper).worker().fixShotsTimestampColumnType());

    EXPECT_TRUE(capture.contains("Error migrating shot: "));
    EXPECT_TRUE(capture.contains("Error during shots table migration: "));
    const QList<SqlRow> rows = runDb(DatabaseTestAccess(helper).run([](SqliteDb &db) { return db.query("SELECT timestamp FROM shots ORDER BY id"); }));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]["timestamp"].toString(), "2024-02-01T10:00:00");
    const FileLayout layout = readFileLayout(dbPath());
    EXPECT_FALSE(layout.tables.contains("shots_old"));
    EXPECT_TRUE(layout.indexes.contains("idx_shots_seriesId"));
}

TEST_F(DatabaseHelperTest, IntegrityCheckFindsOrphanSeriesAndShotsOnly)
{
    DatabaseHelper helper(dbPath());
    EXPECT_TRUE(runDb(helper.checks().verifyDataIntegrity()));
    runDb(DatabaseTestAccess(helper).run([](SqliteDb &db) {
        db.execute("INSERT INTO sighting_shots (seriesId, x, y, score, decimalScore, isInnerTen, timestamp, shotIndex) "
                   "VALUES ('gone', 0, 0, 10, 10.0, 0, 0, 0)");
    }));
    EXPECT_TRUE(runDb(helper.checks().verifyDataIntegrity()));
    runDb(DatabaseTestAccess(helper).run([](SqliteDb &db) {
        db.execute("INSERT INTO series (id, sessionId, seriesIndex) VALUES ('x', 'deleted-session', 0)");
    }));
    EXPECT_FALSE(runDb(helper.checks().verifyDataIntegrity()));
    // A match shot without its series counts as well.
    runDb(DatabaseTestAccess(helper).run([](SqliteDb &db) {
        db.execute("DELETE FROM series");
        db.execute("INSERT INTO shots (seriesId, x, y, score, decimalScore, isInnerTen, timestamp, shotIndex) "
                   "VALUES ('gone', 0, 0, 10, 10.0, 0, 0, 0)");
    }));
    EXPECT_FALSE(runDb(helper.checks().verifyDataIntegrity()));
}

} // namespace

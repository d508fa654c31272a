#pragma once

#include "data/database_checks.h"
#include "data/database_exception.h"
#include "data/database_salvage.h"
#include "data/sqlite_db.h"

#include <QCoroTask>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class Clock;
class DatabaseLock;
class QObject;
class QThreadPool;

// The one owner of the application's database file "tarvex.db": the open, the repair and the work
// on the connection (`run`), which the typed stores (sessions, players, programmes, focus, saved
// targets) are given through their constructors. Its one connection lives on a
// worker thread of its own and every statement runs there; callers on the UI thread co_await the
// returned tasks, so a slow write never blocks a frame. The file is opened on first use; callers
// that arrive while it opens wait for that same open. While open, a lock file beside the database
// keeps a second running instance away from it.
//
// Foreign-key enforcement is never switched on: the declared ON DELETE CASCADE rules never run,
// and the stores delete child rows with statements of their own.
class DatabaseWorker final : public DatabaseChecks
{
public:
    static constexpr int kSchemaVersion = 36;
    static constexpr const char *kFileName = "tarvex.db";
    // How long a caller waits for one write.
    static constexpr int kWriteTimeoutMs = 5000;
    // Pages in the write-ahead log after which it is copied back into the file (SQLite's default).
    static constexpr int kCheckpointFrames = 1000;

    // `databasePath` empty: "tarvex.db" in the application-support folder.
    explicit DatabaseWorker(QString databasePath = QString());
    ~DatabaseWorker() override;
    DatabaseWorker(const DatabaseWorker &) = delete;
    DatabaseWorker &operator=(const DatabaseWorker &) = delete;

    // The clock the write bound is measured by (nullptr: the default clock below), for tests.
    void setWriteTimeoutClock(Clock *clock) { m_writeTimeoutClock = clock; }
    // The clock of every worker not given one of its own (nullptr: the system clock). The tests'
    // main gives one that stands still: there a write is bounded only where a test means it to be,
    // never because the machine is slow.
    static void setDefaultWriteTimeoutClock(Clock *clock);

    // Full path of the default file; creates the application-support folder when it is missing.
    static QString getDatabasePath();
    const QString &databasePath() const { return m_path; }

    // Completes when the connection is open, opening (creating or upgrading) the file on first use.
    // Throws the open's error; the next call then tries again.
    QCoro::Task<> database();
    bool isOpen() const { return m_open; }
    // How many times a connection was opened (the first open and each reset).
    int openCount() const { return m_openCount; }

    // Schema repair, checks and reset (database_repair.cpp).
    QCoro::Task<> ensureDatabaseReady() override;
    QCoro::Task<> checkAndFixDatabaseSchema() override;
    QCoro::Task<> runDatabaseDiagnostics();
    QCoro::Task<> fixShotsTimestampColumnType();
    QCoro::Task<> checkSessionSaving();
    QCoro::Task<bool> isDatabaseHealthy();
    QCoro::Task<DatabaseHealth> databaseHealth() override;
    QCoro::Task<bool> verifyDataIntegrity() override;
    // Whether the database can be opened and written now: opens it when needed and commits a write
    // that changes nothing. Empty when it can; otherwise the cause and what to do
    // (storageProblemText), also logged, and the connection is closed: the next use (the error
    // page's Retry) opens the file anew, as a new start of the application would. Never throws.
    QCoro::Task<QString> storageProblem() override;
    // Closes the connection, moves the file aside under a time-stamped name (never deletes it) and
    // creates a fresh database. Throws DatabaseException "Failed to reset database" on failure; a
    // file that another running instance holds is left untouched.
    QCoro::Task<> resetDatabase();
    // Where the last reset moved the old file (empty when none was moved).
    const QString &lastSetAsidePath() const { return m_lastSetAsidePath; }
    // As resetDatabase, but the new file receives every row of the old one that can still be
    // read (database_salvage.cpp). Throws DatabaseException "Failed to reset database" on failure.
    QCoro::Task<SalvageReport> salvageDatabase() override;

private:
    // SQL stays inside the data library: only the stores, the repair code and the tests' access
    // class (tests/support/database_test_access.h) run work on the connection.
    friend class DatabaseTestAccess;
    friend class FocusStore;
    friend class PlayerImportStore;
    friend class PlayerStore;
    friend class ProgrammeRowStore;
    friend class SavedDeviceStore;
    friend class SessionStore;

    // Runs `work` with the connection on the worker thread and completes with its result, opening
    // the database first when needed. What `work` throws is rethrown to the awaiting caller.
    template<typename F>
    auto run(F work) -> QCoro::Task<std::invoke_result_t<F &, SqliteDb &>>
    {
        using T = std::invoke_result_t<F &, SqliteDb &>;
        if constexpr (std::is_void_v<T>) {
            std::function<void(SqliteDb &)> job(std::move(work));
            QCoro::Task<> task = runOnWorker(std::move(job));
            co_await std::move(task);
        } else {
            auto result = std::make_shared<std::optional<T>>();
            std::function<void(SqliteDb &)> job = [result, work = std::move(work)](SqliteDb &db) mutable {
                result->emplace(work(db));
            };
            QCoro::Task<> task = runOnWorker(std::move(job));
            co_await std::move(task);
            co_return std::move(**result);
        }
    }

    // As `run`, for a write: its caller waits at most the write bound (kWriteTimeoutMs) and then
    // gets DatabaseException "Database write timed out". A write that has not started by then never
    // runs; one that is running is interrupted at its next step and its transaction rolled back.
    template<typename F>
    auto runWrite(F work) -> QCoro::Task<std::invoke_result_t<F &, SqliteDb &>>
    {
        using T = std::invoke_result_t<F &, SqliteDb &>;
        if constexpr (std::is_void_v<T>) {
            std::function<void(SqliteDb &)> job(std::move(work));
            QCoro::Task<> task = runOnWorker(std::move(job), true);
            co_await std::move(task);
        } else {
            auto result = std::make_shared<std::optional<T>>();
            std::function<void(SqliteDb &)> job = [result, work = std::move(work)](SqliteDb &db) mutable {
                result->emplace(work(db));
            };
            QCoro::Task<> task = runOnWorker(std::move(job), true);
            co_await std::move(task);
            co_return std::move(**result);
        }
    }

    // As `run`, inside one transaction: committed when `work` returns, rolled back when it throws.
    template<typename F>
    auto runTransaction(F work, TransactionMode mode = TransactionMode::exclusive)
        -> QCoro::Task<std::invoke_result_t<F &, SqliteDb &>>
    {
        return run([work = std::move(work), mode](SqliteDb &db) mutable {
            return db.transaction([&]() { return work(db); }, mode);
        });
    }

    // The non-template core of `run` and `runWrite`: opens when needed, then runs `work` on the
    // worker, within the write bound when `bounded`.
    QCoro::Task<> runOnWorker(std::function<void(SqliteDb &)> work, bool bounded = false);
    // SQLite's progress callback: interrupts the running write once its caller stopped waiting.
    static int interruptCheck(void *helper);
    // SQLite's hook after each commit to the write-ahead log: once the log holds
    // kCheckpointFrames pages, queues one checkpoint behind the commit (checkpointOnWorker).
    static int logCommitted(void *helper, sqlite3 *db, const char *name, int frames);
    // Copies the log back into the file (a passive checkpoint, never waiting for a reader).
    void checkpointOnWorker();

    // Worker side of the open: lock, open, create or upgrade, complete the layout, then (unless
    // `fillAnnouncements` is false) the announcement fill.
    void openOnWorker(bool fillAnnouncements = true);
    void closeOnWorker();
    // Takes the single-instance lock beside the file; throws when another instance holds it.
    void lockOnWorker();
    // Worker side of the reset: close, move the file aside, open afresh.
    void resetOnWorker();
    // Takes the lock, closes the connection and moves the file with its journal files aside under
    // a time-stamped name; returns that name (empty when there was no file).
    QString setFileAsideOnWorker();
    // Worker side of the rebuild from the readable rows.
    SalvageReport salvageOnWorker();
    // REINDEX and a fresh integrity check; true when the file is sound afterwards.
    bool repairIndexesOnWorker(SqliteDb &db);
    // Closes the connection; the next use opens the file anew.
    QCoro::Task<> closeConnection();
    // Runs `work` on the worker whether or not the connection is open.
    QCoro::Task<> runRawOnWorker(std::function<void()> work);
    // Worker side: the first value of PRAGMA integrity_check, run once per connection (it reads
    // the whole file); writes "DB integrity check FAILED: <value>" when the check runs and fails.
    QString integrityCheckOnce(SqliteDb &db);

    QString m_path;
    std::unique_ptr<QThreadPool> m_pool;
    // Lives on the thread that made the helper; the worker resumes awaiting callers through it.
    std::unique_ptr<QObject> m_context;
    // Worker-thread state: touched only by work running on the pool.
    SqliteDb m_db;
    std::unique_ptr<DatabaseLock> m_lock;
    // Result of the once-per-connection PRAGMA integrity_check (empty until it ran).
    QString m_integrityResult;
    QString m_lastSetAsidePath;
    std::atomic<int> m_openCount{0};
    // The number of the write running on the worker (0: none) and of the write to interrupt.
    std::atomic<quint64> m_runningWrite{0};
    std::atomic<quint64> m_interruptWrite{0};
    // A checkpoint is queued on the worker and has not started yet.
    std::atomic<bool> m_checkpointQueued{false};
    quint64 m_lastWrite = 0; // UI thread
    Clock *m_writeTimeoutClock = nullptr;
    // UI-thread state.
    bool m_open = false;
    struct PendingOpen;
    std::shared_ptr<PendingOpen> m_pendingOpen;
};

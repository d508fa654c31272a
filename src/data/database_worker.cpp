#include "data/database_worker.h"

#include "core/clock.h"
#include "core/guarded_zone.h"
#include "core/pending_work.h"
#include "core/private_files.h"
#include "data/database_lock.h"
#include "data/database_migrations.h"
#include "data/database_schema.h"
#include "data/log_category.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QThreadPool>

#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <atomic>
#include <coroutine>
#include <vector>

namespace {

QString errorText(std::exception_ptr error)
{
    return GuardedZone::errorText(error);
}

// Runs `job` on the worker pool, then resumes the awaiting coroutine on the thread of `context`
// (through its event loop). What `job` throws is rethrown to the awaiting coroutine. The job sees
// `now`, the time its caller took on its own thread, as the current time (FrozenThreadClock). The
// wait counts as pending work (PendingWork) until the caller has been resumed, or until its
// resumption is dropped with the context.
class WorkerAwaiter
{
public:
    WorkerAwaiter(QThreadPool *pool, QObject *context, std::function<void()> job, QDateTime now)
        : m_pool(pool)
        , m_context(context)
        , m_job(std::move(job))
        , m_now(std::move(now))
    {
    }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        auto pending = std::make_shared<const PendingWork::Scope>();
        m_pool->start([this, handle, pending]() {
            try {
                const FrozenThreadClock frozen(m_now);
                m_job();
            } catch (...) {
                m_error = std::current_exception();
            }
            QMetaObject::invokeMethod(m_context, [handle, pending]() { handle.resume(); }, Qt::QueuedConnection);
        });
    }
    void await_resume()
    {
        if (m_error)
            std::rethrow_exception(m_error);
    }

private:
    QThreadPool *m_pool;
    QObject *m_context;
    std::function<void()> m_job;
    QDateTime m_now;
    std::exception_ptr m_error;
};

// One bounded write: shared by its caller, the worker and the time-out, whichever ends first.
struct WriteJob
{
    std::function<void()> job;
    QDateTime now;
    quint64 number = 0;
    std::atomic<int> stage{0}; // 0 queued, 1 running, 2 done, 3 abandoned before it ran
    std::exception_ptr error;
    // UI thread only.
    bool resumed = false;
    bool timedOut = false;
    std::coroutine_handle<> handle;
    std::unique_ptr<TimerHandle> timer;
};

// As WorkerAwaiter, but the caller is resumed after `timeoutMs` of `clock` at the latest. A job
// still queued then is abandoned; a running one is marked for interruption (`interrupt`). The wait
// counts as pending work until the job has ended and its caller has been resumed.
class BoundedWorkerAwaiter
{
public:
    BoundedWorkerAwaiter(QThreadPool *pool, QObject *context, std::shared_ptr<WriteJob> job, Clock &clock, int timeoutMs,
                         std::atomic<quint64> *running, std::atomic<quint64> *interrupt)
        : m_pool(pool)
        , m_context(context)
        , m_job(std::move(job))
        , m_clock(clock)
        , m_timeoutMs(timeoutMs)
        , m_running(running)
        , m_interrupt(interrupt)
    {
    }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        m_job->handle = handle;
        std::weak_ptr<WriteJob> weak = m_job;
        QObject *context = m_context;
        // The worker may be gone when the bound runs out (its caller's frame, and with it the
        // job, outlive it): then nobody is left to resume.
        QPointer<QObject> alive(context);
        std::atomic<quint64> *interrupt = m_interrupt;
        m_job->timer = m_clock.singleShot(m_timeoutMs, [weak, alive, interrupt] {
            const std::shared_ptr<WriteJob> job = weak.lock();
            if (!job || job->resumed || !alive)
                return;
            QObject *context = alive.data();
            int queued = 0;
            if (!job->stage.compare_exchange_strong(queued, 3) && queued == 1)
                interrupt->store(job->number);
            job->resumed = true;
            job->timedOut = true;
            // The timer is dropped later, not from inside its own callback.
            QMetaObject::invokeMethod(context, [timer = std::shared_ptr<TimerHandle>(std::move(job->timer))] {}, Qt::QueuedConnection);
            job->handle.resume();
        });
        std::shared_ptr<WriteJob> job = m_job;
        std::atomic<quint64> *running = m_running;
        auto pending = std::make_shared<const PendingWork::Scope>();
        m_pool->start([job, context, running, pending] {
            int queued = 0;
            if (!job->stage.compare_exchange_strong(queued, 1))
                return; // its caller stopped waiting before it started: it never runs
            running->store(job->number);
            try {
                const FrozenThreadClock frozen(job->now);
                job->job();
            } catch (...) {
                job->error = std::current_exception();
            }
            running->store(0);
            job->stage.store(2);
            QMetaObject::invokeMethod(context, [job, pending] {
                if (job->resumed)
                    return;
                job->resumed = true;
                job->timer.reset();
                job->handle.resume();
            }, Qt::QueuedConnection);
        });
    }
    void await_resume()
    {
        if (m_job->timedOut)
            throw DatabaseException(QStringLiteral("Database write timed out"),
                                    QStringLiteral("no answer within %1 ms").arg(m_timeoutMs), WriteFault::unanswered);
        if (m_job->error)
            std::rethrow_exception(m_job->error);
    }

private:
    QThreadPool *m_pool;
    QObject *m_context;
    std::shared_ptr<WriteJob> m_job;
    Clock &m_clock;
    int m_timeoutMs;
    std::atomic<quint64> *m_running;
    std::atomic<quint64> *m_interrupt;
};

// SQLite makes the journal files with the database file's permissions. Those a connection made
// while the file was read-only (an earlier version opened such a file for reading) stay read-only
// once the file is writable again, and SQLite then opens the database with a log index it can
// only read: every write fails, in this process and in the next. Before an open, a journal file of
// this account that lacks a right the database file has gets it back, so it has the permissions
// SQLite would give it now. Another account's journal is left as it is (the storage check names
// it).
void giveJournalsTheFilesRights(const QString &databasePath)
{
#ifdef Q_OS_UNIX
    struct stat file {};
    if (::stat(QFile::encodeName(databasePath).constData(), &file) != 0)
        return;
    const mode_t rights = file.st_mode & (S_IRUSR | S_IWUSR);
    for (const QString &journal : SqliteDb::journalPaths(databasePath)) {
        const QByteArray native = QFile::encodeName(journal);
        struct stat info {};
        if (::lstat(native.constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        if ((info.st_mode & rights) != rights)
            ::chmod(native.constData(), (info.st_mode | rights) & 07700);
    }
#else
    Q_UNUSED(databasePath);
#endif
}

std::atomic<Clock *> g_defaultWriteBoundClock{nullptr};

Clock &writeBoundClock()
{
    static SystemClock system;
    Clock *clock = g_defaultWriteBoundClock.load();
    return clock ? *clock : system;
}

} // namespace

void DatabaseWorker::setDefaultWriteTimeoutClock(Clock *clock)
{
    g_defaultWriteBoundClock.store(clock);
}

// An open under way: callers that arrive meanwhile wait for its outcome.
struct DatabaseWorker::PendingOpen
{
    bool done = false;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;

    struct Awaiter
    {
        std::shared_ptr<PendingOpen> open;
        bool await_ready() const noexcept { return open->done; }
        void await_suspend(std::coroutine_handle<> handle) { open->waiters.push_back(handle); }
        std::exception_ptr await_resume() const { return open->error; }
    };
};

DatabaseWorker::DatabaseWorker(QString databasePath)
    : m_path(databasePath.isEmpty() ? getDatabasePath() : std::move(databasePath))
    , m_pool(std::make_unique<QThreadPool>())
    , m_context(std::make_unique<QObject>())
{
    // One worker that stays: the connection and every statement live on it.
    m_pool->setMaxThreadCount(1);
    m_pool->setExpiryTimeout(-1);
}

DatabaseWorker::~DatabaseWorker()
{
    m_pool->waitForDone();
    // The worker is idle now; closing here cannot race a statement.
    closeOnWorker();
}

QString DatabaseWorker::getDatabasePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    PrivateFiles::ensureFolder(folder);
    return QDir(folder).filePath(QString::fromLatin1(kFileName));
}

QCoro::Task<> DatabaseWorker::database()
{
    const QDateTime calledAt = Clock::instance().now();
    while (!m_open) {
        if (m_pendingOpen) {
            // Wait for the open under way; if it failed, make an attempt of our own.
            PendingOpen::Awaiter awaiter{m_pendingOpen};
            const std::exception_ptr error = co_await awaiter;
            if (!error)
                co_return;
            continue;
        }
        auto pending = std::make_shared<PendingOpen>();
        m_pendingOpen = pending;
        std::exception_ptr error;
        try {
            WorkerAwaiter awaiter(m_pool.get(), m_context.get(), [this]() { openOnWorker(); }, calledAt);
            co_await awaiter;
        } catch (...) {
            error = std::current_exception();
        }
        m_pendingOpen.reset();
        m_open = !error;
        pending->done = true;
        pending->error = error;
        for (std::coroutine_handle<> waiter : pending->waiters)
            QMetaObject::invokeMethod(m_context.get(), [waiter]() { waiter.resume(); }, Qt::QueuedConnection);
        if (error)
            std::rethrow_exception(error);
    }
}

QCoro::Task<> DatabaseWorker::runOnWorker(std::function<void(SqliteDb &)> work, bool bounded)
{
    // Taken here, on the calling thread, before any wait for the open.
    const QDateTime calledAt = Clock::instance().now();
    co_await database();
    if (!bounded) {
        WorkerAwaiter awaiter(m_pool.get(), m_context.get(), [this, &work]() {
            if (!m_db.isOpen())
                throw DatabaseException(QStringLiteral("Database is not open"));
            work(m_db);
        }, calledAt);
        co_await awaiter;
        co_return;
    }
    // The job owns its work: after a time-out this frame is gone while the job may still run.
    auto job = std::make_shared<WriteJob>();
    job->job = [this, work = std::move(work)]() {
        if (!m_db.isOpen())
            throw DatabaseException(QStringLiteral("Database is not open"));
        work(m_db);
    };
    job->now = calledAt;
    job->number = ++m_lastWrite;
    BoundedWorkerAwaiter awaiter(m_pool.get(), m_context.get(), job,
                                 m_writeTimeoutClock ? *m_writeTimeoutClock : writeBoundClock(),
                                 kWriteTimeoutMs, &m_runningWrite, &m_interruptWrite);
    co_await awaiter;
}

int DatabaseWorker::interruptCheck(void *helper)
{
    auto *self = static_cast<DatabaseWorker *>(helper);
    const quint64 running = self->m_runningWrite.load();
    return running != 0 && running == self->m_interruptWrite.load() ? 1 : 0;
}

int DatabaseWorker::logCommitted(void *helper, sqlite3 *, const char *, int frames)
{
    auto *self = static_cast<DatabaseWorker *>(helper);
    if (frames >= kCheckpointFrames && !self->m_checkpointQueued.exchange(true))
        self->m_pool->start([self] { self->checkpointOnWorker(); });
    return SQLITE_OK;
}

void DatabaseWorker::checkpointOnWorker()
{
    m_checkpointQueued.store(false);
    if (!m_db.isOpen())
        return;
    // Passive: the frames a reader still needs stay in the log for the next checkpoint. An error
    // here loses nothing (the log keeps every commit) and is retried after the next commit.
    const int rc = sqlite3_wal_checkpoint_v2(m_db.handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        qCInfo(lcData).noquote() << QStringLiteral("Checkpoint of the write-ahead log failed: ")
                                    + QString::fromUtf8(sqlite3_errstr(rc));
}

void DatabaseWorker::lockOnWorker()
{
    if (m_lock)
        return;
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath()))
        throw DatabaseException(QStringLiteral("Cannot create the folder of the database"), info.absolutePath());
    PrivateFiles::restrict(info.absolutePath());
    auto lock = std::make_unique<DatabaseLock>(m_path + QStringLiteral(".lock"));
    switch (lock->tryLock()) {
    case DatabaseLock::Outcome::taken:
        break;
    case DatabaseLock::Outcome::heldByAnother:
        throw DatabaseException(QStringLiteral("The database is in use by another running instance"),
                                m_path + QStringLiteral(".lock"));
    case DatabaseLock::Outcome::failed:
        throw DatabaseException(QStringLiteral("Cannot create the lock file of the database"),
                                m_path + QStringLiteral(".lock: ") + lock->errorText());
    }
    PrivateFiles::restrict(m_path + QStringLiteral(".lock"));
    m_lock = std::move(lock);
}

void DatabaseWorker::openOnWorker(bool fillAnnouncements)
{
    if (m_db.isOpen())
        return;
    try {
        lockOnWorker();

        // Made owner-only before SQLite opens it: its journal files take the file's permissions.
        PrivateFiles::prepareFile(m_path);
        giveJournalsTheFilesRights(m_path);
        // Refuses a file it could only read: no journal file is made then, and the next open,
        // once the file is writable, meets the folder as it was.
        m_db.open(m_path);
        // A write whose caller stopped waiting never commits: the commit hook turns its commit into
        // a rollback, and a long statement of it stops at the next 1,000 steps.
        sqlite3_commit_hook(m_db.handle(), &DatabaseWorker::interruptCheck, this);
        sqlite3_progress_handler(m_db.handle(), 1000, &DatabaseWorker::interruptCheck, this);
        // A write-ahead log with normal syncing: a commit survives a crash of the application and
        // costs one sync per checkpoint instead of several per transaction, which keeps the save
        // after every shot short.
        m_db.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        for (const QString &journal : SqliteDb::journalPaths(m_path))
            PrivateFiles::restrict(journal);
        m_db.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        // The checkpoint that copies the log back into the file, with its two syncs, runs as a job
        // of its own behind the commit that filled the log, not inside it: the save after a shot
        // is answered before it. A reader holding the log back (the backup) made the commits
        // after it try again and sync each time; now only the queued job does.
        sqlite3_wal_hook(m_db.handle(), &DatabaseWorker::logCommitted, this);
        // Reads map the file instead of copying each page through a system call: a player's whole
        // history touches every page of the shot tables.
        m_db.exec(QStringLiteral("PRAGMA mmap_size=268435456"));
        m_integrityResult.clear();
        const int version = m_db.userVersion();
        if (version != kSchemaVersion) {
            m_db.transaction(
                [&] {
                    if (version == 0)
                        DatabaseSchema::createAll(m_db, kSchemaVersion);
                    else if (version < kSchemaVersion)
                        DatabaseMigrations::upgradeHook(m_db, version, kSchemaVersion);
                    m_db.setUserVersion(kSchemaVersion);
                },
                TransactionMode::exclusive);
        }
        // Files stamped 36 by a ladder that stopped early lack parts of the layout; complete them
        // at every open. On a complete file this only reads the catalogue.
        if (!DatabaseSchema::layoutComplete(m_db)) {
            const QStringList changes =
                m_db.transaction([&] { return DatabaseSchema::ensureLayout(m_db); }, TransactionMode::exclusive);
            for (const QString &change : changes)
                qCInfo(lcData).noquote() << QStringLiteral("🔧 Schema layout repair: ") + change;
        }
        ++m_openCount;
    } catch (...) {
        qCInfo(lcData).noquote() << QStringLiteral("❌ Critical error during database initialization: ")
                                    + errorText(std::current_exception());
        m_db.close();
        m_lock.reset();
        throw;
    }
    if (!fillAnnouncements)
        return;
    try {
        DatabaseMigrations::fillMissingAnnouncementPreferences(m_db);
    } catch (...) {
        qCInfo(lcData).noquote() << QStringLiteral("Error during announcement preferences fix: ") + errorText(std::current_exception());
    }
}

QCoro::Task<> DatabaseWorker::runRawOnWorker(std::function<void()> work)
{
    WorkerAwaiter awaiter(m_pool.get(), m_context.get(), std::move(work), Clock::instance().now());
    co_await awaiter;
}

void DatabaseWorker::closeOnWorker()
{
    m_db.close();
    m_lock.reset();
}


#include "data/database_helper.h"

#include "core/guarded_zone.h"
#include "data/database_migrations.h"
#include "data/database_schema.h"
#include "data/debug_console.h"

#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QThreadPool>
#include <QtConcurrent>

#include <atomic>

namespace {

DatabaseHelper *g_installed = nullptr;

QString errorText(std::exception_ptr error)
{
    return GuardedZone::errorText(error);
}

} // namespace

// An open under way: every caller that arrives meanwhile awaits the same future.
struct DatabaseHelper::PendingOpen
{
    QFuture<std::exception_ptr> future;
};

DatabaseHelper::DatabaseHelper(QString databasePath)
    : m_path(databasePath.isEmpty() ? getDatabasePath() : std::move(databasePath))
    , m_pool(std::make_unique<QThreadPool>())
{
    // One worker that stays: the connection and every statement live on it.
    m_pool->setMaxThreadCount(1);
    m_pool->setExpiryTimeout(-1);
}

DatabaseHelper::~DatabaseHelper()
{
    if (g_installed == this)
        g_installed = nullptr;
    m_pool->waitForDone();
    // The worker is idle now; closing here cannot race a statement.
    closeOnWorker();
}

DatabaseHelper &DatabaseHelper::instance()
{
    if (g_installed)
        return *g_installed;
    static DatabaseHelper fallback;
    return fallback;
}

void DatabaseHelper::setInstance(DatabaseHelper *helper)
{
    g_installed = helper;
}

QString DatabaseHelper::getDatabasePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    return QDir(folder).filePath(QString::fromLatin1(kFileName));
}

QCoro::Task<> DatabaseHelper::database()
{
    while (!m_open) {
        const bool starter = !m_pendingOpen;
        if (starter) {
            auto pending = std::make_shared<PendingOpen>();
            pending->future = QtConcurrent::run(m_pool.get(), [this]() -> std::exception_ptr {
                try {
                    openOnWorker();
                    return nullptr;
                } catch (...) {
                    return std::current_exception();
                }
            });
            m_pendingOpen = pending;
        }
        const std::shared_ptr<PendingOpen> pending = m_pendingOpen;
        const std::exception_ptr error = co_await pending->future;
        if (m_pendingOpen == pending)
            m_pendingOpen.reset();
        if (!error) {
            m_open = true;
            co_return;
        }
        // The caller that started the open gets its error; one that was waiting tries itself.
        if (starter)
            std::rethrow_exception(error);
    }
}

QCoro::Task<> DatabaseHelper::runOnWorker(std::function<void(SqliteDb &)> work)
{
    co_await database();
    co_await runOpenedOnWorker(std::move(work));
}

QCoro::Task<> DatabaseHelper::runOpenedOnWorker(std::function<void(SqliteDb &)> work)
{
    co_await runRawOnWorker([this, work = std::move(work)]() {
        if (!m_db.isOpen())
            throw DatabaseException(QStringLiteral("Database is not open"));
        work(m_db);
    });
}

void DatabaseHelper::lockOnWorker()
{
    if (m_lock)
        return;
    auto lock = std::make_unique<QLockFile>(m_path + QStringLiteral(".lock"));
    // Only a lock whose process is gone counts as stale, however old it is.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        throw DatabaseException(QStringLiteral("The database is in use by another running instance"),
                                m_path + QStringLiteral(".lock"));
    }
    m_lock = std::move(lock);
}

void DatabaseHelper::openOnWorker(bool fillAnnouncements)
{
    if (m_db.isOpen())
        return;
    try {
        const QFileInfo info(m_path);
        if (!QDir().mkpath(info.absolutePath()))
            throw DatabaseException(QStringLiteral("Cannot create the folder of the database"), info.absolutePath());
        lockOnWorker();

        m_db.open(m_path);
        m_integrityChecked = false;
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
                debugConsole(QStringLiteral("🔧 Schema layout repair: ") + change);
        }
        ++m_openCount;
    } catch (...) {
        debugConsole(QStringLiteral("❌ Critical error during database initialization: ")
                     + errorText(std::current_exception()));
        m_db.close();
        m_lock.reset();
        throw;
    }
    if (!fillAnnouncements)
        return;
    try {
        DatabaseMigrations::fillMissingAnnouncementPreferences(m_db);
    } catch (...) {
        debugConsole(QStringLiteral("Error during announcement preferences fix: ") + errorText(std::current_exception()));
    }
}

QCoro::Task<> DatabaseHelper::runRawOnWorker(std::function<void()> work)
{
    QFuture<std::exception_ptr> future = QtConcurrent::run(m_pool.get(), [work = std::move(work)]() -> std::exception_ptr {
        try {
            work();
            return nullptr;
        } catch (...) {
            return std::current_exception();
        }
    });
    const std::exception_ptr error = co_await future;
    if (error)
        std::rethrow_exception(error);
}

void DatabaseHelper::closeOnWorker()
{
    m_db.close();
    m_lock.reset();
}

QCoro::Task<bool> DatabaseHelper::ensureAnnouncementPreferencesForAllPlayers()
{
    try {
        co_return co_await run([](SqliteDb &db) { return DatabaseMigrations::fillMissingAnnouncementPreferences(db); });
    } catch (...) {
        debugConsole(QStringLiteral("Error during announcement preferences fix: ") + errorText(std::current_exception()));
        co_return false;
    }
}

QCoro::Task<> DatabaseHelper::initializeAnnouncementPreferences()
{
    try {
        co_await ensureAnnouncementPreferencesForAllPlayers();
    } catch (...) {
        debugConsole(QStringLiteral("Error during announcement preferences initialization: ")
                     + errorText(std::current_exception()));
    }
}

#pragma once

#include "data/database_exception.h"
#include "data/database_salvage.h"
#include "data/sqlite_db.h"
#include "data/player.h"
#include "data/session.h"
#include "data/session_metadata.h"

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class Clock;
class QObject;
class QThreadPool;
class QLockFile;
struct ProgrammeTables;

// What the health check found, for the start-up sequence to choose between a reset and a retry.
enum class DatabaseHealth {
    healthy,     // open, with every core table
    damaged,     // the file opened but lacks a core table, fails the integrity check, or is no database
    unavailable, // the file could not be used now (locked, in use by another instance, disk, access)
};

// The one owner of the application's database file "tarvex.db". Its one connection lives on a
// worker thread of its own and every statement runs there; callers on the UI thread co_await the
// returned tasks, so a slow write never blocks a frame. The file is opened on first use; callers
// that arrive while it opens wait for that same open. While open, a lock file beside the database
// keeps a second running instance away from it.
//
// Foreign-key enforcement is never switched on: the declared ON DELETE CASCADE rules never run,
// and the stores delete child rows with statements of their own.
class DatabaseHelper
{
public:
    static constexpr int kSchemaVersion = 36;
    static constexpr const char *kFileName = "tarvex.db";
    // How long a caller waits for one write.
    static constexpr int kWriteTimeoutMs = 5000;

    // `databasePath` empty: "tarvex.db" in the application-support folder.
    explicit DatabaseHelper(QString databasePath = QString());
    ~DatabaseHelper();
    DatabaseHelper(const DatabaseHelper &) = delete;
    DatabaseHelper &operator=(const DatabaseHelper &) = delete;

    // The instance the composition root made and installed; stops the process when none was.
    static DatabaseHelper &instance();
    // Installs `helper` as the instance (nullptr uninstalls). The caller keeps ownership.
    static void setInstance(DatabaseHelper *helper);

    // The clock the write bound is measured by (nullptr: the system clock), for tests.
    void setWriteTimeoutClock(Clock *clock) { m_writeTimeoutClock = clock; }

    // Full path of the default file; creates the application-support folder when it is missing.
    static QString getDatabasePath();
    const QString &databasePath() const { return m_path; }

    // Completes when the connection is open, opening (creating or upgrading) the file on first use.
    // Throws the open's error; the next call then tries again.
    QCoro::Task<> database();
    bool isOpen() const { return m_open; }
    // How many times a connection was opened (the first open and each reset).
    int openCount() const { return m_openCount; }

    // Gives every player without an announcement-preference block the default block. Never throws.
    QCoro::Task<bool> ensureAnnouncementPreferencesForAllPlayers();
    QCoro::Task<> initializeAnnouncementPreferences();

    // Schema repair, checks and reset (database_repair.cpp).
    QCoro::Task<> ensureDatabaseReady();
    QCoro::Task<> checkAndFixDatabaseSchema();
    QCoro::Task<> runDatabaseDiagnostics();
    QCoro::Task<> fixShotsTimestampColumnType();
    QCoro::Task<> checkSessionSaving();
    QCoro::Task<> ensureSightingShotsTableExists();
    QCoro::Task<bool> isDatabaseHealthy();
    QCoro::Task<DatabaseHealth> databaseHealth();
    QCoro::Task<bool> verifyDataIntegrity();
    // Closes the connection, moves the file aside under a time-stamped name (never deletes it) and
    // creates a fresh database. Throws DatabaseException "Failed to reset database" on failure; a
    // file that another running instance holds is left untouched.
    QCoro::Task<> resetDatabase();
    // Where the last reset moved the old file (empty when none was moved).
    const QString &lastSetAsidePath() const { return m_lastSetAsidePath; }
    // As resetDatabase, but the new file receives every row of the old one that can still be
    // read (database_salvage.cpp). Throws DatabaseException "Failed to reset database" on failure.
    QCoro::Task<SalvageReport> salvageDatabase();

private:
    // SQL stays inside the data library: only the stores, the repair code and the tests' access
    // class (tests/support/database_test_access.h) run work on the connection.
    friend class DatabaseTestAccess;
    friend class SavedDeviceStore;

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
    std::unique_ptr<QLockFile> m_lock;
    // Result of the once-per-connection PRAGMA integrity_check (empty until it ran).
    QString m_integrityResult;
    QString m_lastSetAsidePath;
    std::atomic<int> m_openCount{0};
    // The number of the write running on the worker (0: none) and of the write to interrupt.
    std::atomic<quint64> m_runningWrite{0};
    std::atomic<quint64> m_interruptWrite{0};
    quint64 m_lastWrite = 0; // UI thread
    Clock *m_writeTimeoutClock = nullptr;
    // UI-thread state.
    bool m_open = false;
    struct PendingOpen;
    std::shared_ptr<PendingOpen> m_pendingOpen;

public:
    // Session, player, programme and focus stores (defined in the *_store.cpp files)
    // The player id of a session shot without a player.
    static constexpr const char *kPracticePlayerId = "practice";

    // Session persistence (session_store.cpp). `saveSession` writes the whole session, its series
    // and shots in one exclusive transaction, with up to three attempts (waits of 100 and 400 ms);
    // then it raises DatabaseException. It works on its own copy of the session, and an attempt
    // older than the last committed save of the same session is dropped, never written over it.
    // A "practice" session without a players row is saved like any other.
    QCoro::Task<> saveSession(Session session);
    // Runs `action` inside a named exclusive transaction on the worker; the action's error is
    // rethrown unchanged. `committed` runs on the worker right after a successful commit, before
    // any other job.
    QCoro::Task<> safeTransaction(std::function<void(SqliteDb &)> action, QString name,
                                  std::function<void()> committed = {});
    QCoro::Task<bool> verifyPlayerExists(QString playerId);
    // Creates the "<sessionId>_meta" row when it is missing. Raises DatabaseException.
    QCoro::Task<> updateSessionMetadata(SessionMetadata metadata);
    QCoro::Task<> saveFinalsState(QString sessionId, QVariantMap finalsState);
    QCoro::Task<std::optional<QVariantMap>> loadFinalsState(QString sessionId);
    // The first metadata row of the session; empty when there is none or on error.
    QCoro::Task<QVariantMap> getSessionMetadata(QString sessionId);
    const QStringList &activeTransactions() const { return m_activeTransactions; }

    // Session queries, completion and deletion (session_query_store.cpp). The list readers skip an
    // unreadable session (with a log line) and return the others.
    QCoro::Task<std::optional<Session>> getSessionById(QString sessionId);
    QCoro::Task<QList<Session>> getAllPlayerSessions(QString playerId);
    // As getAllPlayerSessions, but a failure of the read itself (the database cannot be opened or
    // queried) reaches the caller instead of reading as an empty history.
    QCoro::Task<QList<Session>> readPlayerSessions(QString playerId);
    QCoro::Task<QList<Session>> getAllSessionsByMatchType(QString playerId, MatchMode mode);
    // One transaction; the player's totals change only when the session moves from in progress
    // to complete. Never raises.
    QCoro::Task<> completeSession(QString sessionId, QString playerId, double score);
    QCoro::Task<> deleteSession(QString sessionId);
    QCoro::Task<int> deleteUnfiredSessions(QString playerId);

    // Player store (player_store.cpp). PINs are kept as salted hashes; no PIN reaches any log.
    QCoro::Task<QString> insertPlayer(Player player);
    QCoro::Task<QList<Player>> getAllPlayers();
    QCoro::Task<std::optional<Player>> getPlayerById(QString id);
    QCoro::Task<QList<PlayerEvent>> getPlayerEvents(QString playerId);
    QCoro::Task<> updatePlayer(Player player);
    // The profile fields to set; those left empty keep their value.
    struct PlayerProfileChanges
    {
        std::optional<QDate> dob;
        std::optional<QString> mobile;
        std::optional<QString> email;
        std::optional<QString> club;
        std::optional<QString> state;
        std::optional<QString> country;
        std::optional<int> profileVersion;
    };
    QCoro::Task<> updatePlayerProfile(QString id, PlayerProfileChanges changes);
    QCoro::Task<> updatePlayerLastActive(QString id);
    // Writes only the training-preference block of the player; false when there is no such player.
    QCoro::Task<bool> updatePlayerTrainingPreferences(QString id, TrainingPreferences preferences);
    // False for a wrong PIN, an unknown player, or a player without a PIN (empty or placeholder).
    // A legacy four-digit value that matches is replaced by its hash.
    QCoro::Task<bool> verifyPlayerPin(QString id, QString entered);
    // Only exactly four digits; raises DatabaseException "Failed to update PIN" otherwise.
    QCoro::Task<> updatePlayerPin(QString id, QString newPin);
    QCoro::Task<> deletePlayer(QString id);
    QCoro::Task<> insertPlayerEvent(PlayerEvent event);
    QCoro::Task<> updateEventLastUsed(QString playerId, EventType event);
    QCoro::Task<> updatePlayerEventStats(QString playerId, EventType event);
    QCoro::Task<> mergeProfiles(QString keepId, QString mergeId);

    // Orphaned session recovery (orphan_recovery.cpp).
    QCoro::Task<QList<Session>> getAllSessionsByMatchTypeWithRecovery(QString playerId, MatchMode mode);
    QCoro::Task<QList<Session>> findAndRecoverOrphanedSessions();
    static int recoverySeriesCount(MatchMode mode);

    // Programme progress, attempts and certificates (programme_store.cpp). Rows are maps of
    // column name to value; only keys that are columns of the table are written.
    QCoro::Task<std::optional<QVariantMap>> getTXTrainerProgress(QString playerId, QString eventType);
    QCoro::Task<> insertTXTrainerProgress(QVariantMap row);
    QCoro::Task<> updateTXTrainerProgress(QVariantMap row);
    QCoro::Task<> insertTXTrainerSession(QVariantMap row);
    QCoro::Task<> updateTXTrainerSession(QVariantMap row);
    QCoro::Task<std::optional<QVariantMap>> getUnfinishedTXTrainerSession(QString playerId, QString eventType);
    QCoro::Task<> insertTXTrainerCertificate(QVariantMap row);
    QCoro::Task<QList<QVariantMap>> getTXTrainerCertificates(QString playerId, QString eventType);
    QCoro::Task<std::optional<QVariantMap>> getTXSpreadProgress(QString playerId, QString eventType);
    QCoro::Task<> insertTXSpreadProgress(QVariantMap row);
    QCoro::Task<> updateTXSpreadProgress(QVariantMap row);
    QCoro::Task<> insertTXSpreadSession(QVariantMap row);
    QCoro::Task<> updateTXSpreadSession(QVariantMap row);
    QCoro::Task<std::optional<QVariantMap>> getCatchMeProgress(QString playerId, QString eventType);
    QCoro::Task<> insertCatchMeProgress(QVariantMap row);
    QCoro::Task<> updateCatchMeProgress(QVariantMap row);
    QCoro::Task<> insertCatchMeSession(QVariantMap row);
    QCoro::Task<> updateCatchMeSession(QVariantMap row);

    // Focus samples of the headband (programme_store.cpp).
    QCoro::Task<> insertFocusSamplesBatch(QList<QVariantMap> samples);
    QCoro::Task<QList<QVariantMap>> getFocusSamplesForSession(QString sessionId);
    QCoro::Task<QList<QVariantMap>> getFocusHistoryForPlayer(QString playerId);
    QCoro::Task<QList<QVariantMap>> getSessionsWithFocusData(QString playerId);

    // The id under which a series is stored: its own, or "<sessionId>_NN" when it has none.
    static QString storedSeriesId(const QString &sessionId, const Series &series);

private:
    // Worker-side steps of the stores.
    void writeSessionOnWorker(SqliteDb &db, const Session &session);
    // event: the session's event, which decides with its mode how many shots fill a series.
    static void saveSeriesAndShotsRobust(SqliteDb &db, const Session &session, std::optional<EventType> event);
    static void deleteSessionRowsOnWorker(SqliteDb &db, const QString &sessionId);
    static void recoverSessionFromMetadata(SqliteDb &db, const QString &sessionId, const SqlRow &sessionRow,
                                           const SqlRow &metadataRow);
    static void createRecoverySeriesForSession(SqliteDb &db, const QString &sessionId, const SqlRow &sessionRow);
    QCoro::Task<std::optional<QVariantMap>> getProgressRow(QString table, QString playerId, QString eventType,
                                                           QString errorLine);
    QCoro::Task<> insertProgrammeRow(QString table, QVariantMap row, QString errorLine);
    QCoro::Task<> updateProgrammeRowById(QString table, QVariantMap row, QString errorLine);
    // The progress and attempt rows of one of the three programmes (its constants in
    // programme_store.cpp).
    QCoro::Task<std::optional<QVariantMap>> getProgress(const ProgrammeTables &programme, QString playerId,
                                                        QString eventType);
    QCoro::Task<> insertProgress(const ProgrammeTables &programme, QVariantMap row);
    QCoro::Task<> updateOrInsertProgress(const ProgrammeTables &programme, QVariantMap row);
    QCoro::Task<> insertAttempt(const ProgrammeTables &programme, QVariantMap row);
    QCoro::Task<> updateAttempt(const ProgrammeTables &programme, QVariantMap row);

    // UI-thread state: the running safeTransaction identifiers, and per session the number of the
    // latest saveSession call.
    QStringList m_activeTransactions;
    QHash<QString, quint64> m_saveGenerations;
    // Worker-thread state: per session the number of the save whose state is committed.
    QHash<QString, quint64> m_committedSaveGenerations;
};

#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

// What the rebuild of a damaged database file kept: the counts the user is told about.
struct DatabaseRecoveryOutcome
{
    int playersRecovered = 0;
    int sessionsRecovered = 0;
    // Records that could not be read; `lossUncounted` when some more were lost uncounted.
    int recordsLost = 0;
    bool lossUncounted = false;
    // Nothing could be read: the new database is empty.
    bool startedEmpty = false;
    // Where the damaged original is kept (empty when there was no file).
    QString originalKeptAt;
};

// What the start-up sequence needs of the database owner.
class StartupDatabase
{
public:
    // The verdict of the health check: sound; the file opened but its content is unfit (missing
    // core tables, unreadable players, failed integrity check), so only recreating it helps; or
    // the database could not be reached at all (open failure, locked by another instance, full
    // disk, I/O error), which a retry may cure and which never justifies recreating the file.
    enum class Health { healthy, fileDamaged, unavailable };

    virtual ~StartupDatabase() = default;
    virtual QCoro::Task<> ensureDatabaseReady() = 0;          // never raises
    virtual QCoro::Task<> checkAndFixDatabaseSchema() = 0;    // never raises
    virtual QCoro::Task<bool> verifyDataIntegrity() = 0;      // never raises
    virtual QCoro::Task<Health> checkHealth() = 0;            // never raises
    // Empty when the database can be opened and written; otherwise why not (another running
    // instance, a folder or file that cannot be written, a full disk) and what to do. Never raises.
    virtual QCoro::Task<QString> storageProblem() = 0;
    // Sets the damaged file aside under a new name (never deleting it) and creates a fresh
    // database holding every row of it that can still be read; raises on failure.
    virtual QCoro::Task<DatabaseRecoveryOutcome> resetDatabase() = 0;
    // The number of stored players that can be read: a row that cannot be read is no player.
    virtual QCoro::Task<int> playerCount() = 0;
};

// What the start-up sequence needs of the player data exchange (export folder and automatic
// backups). Every operation logs its own failures and never raises.
class PlayerDataExchange
{
public:
    virtual ~PlayerDataExchange() = default;
    virtual QCoro::Task<> initializeExportDirectory() = 0;
    // The automatic backup files found on this machine.
    virtual QCoro::Task<QStringList> findBackupFiles() = 0;
    // Backs up the stored players unless the last automatic backup is recent.
    virtual QCoro::Task<> triggerBackupIfNeeded() = 0;
    // Imports the given backup files; yields how many were imported.
    virtual QCoro::Task<int> restoreFromBackupFiles(QStringList files) = 0;
};

// Stands in for the player data exchange until that subsystem arrives: prepares nothing, finds no
// backup files, backs up and restores nothing.
class NoBackupDataExchange final : public PlayerDataExchange
{
public:
    QCoro::Task<> initializeExportDirectory() override { co_return; }
    QCoro::Task<QStringList> findBackupFiles() override { co_return QStringList(); }
    QCoro::Task<> triggerBackupIfNeeded() override { co_return; }
    QCoro::Task<int> restoreFromBackupFiles(QStringList) override { co_return 0; }
};

/*
 * Lets the start-up sequence work on the application's database through the StartupDatabase
 * interface. Most calls go straight to the file checks; the health check and the reset also
 * translate the data layer's result types into those of the interface. Both references are
 * borrowed, so the file checks and the player store must outlive the adapter and its running
 * tasks.
 */
#include "shell/startup_database_adapter.h"

#include "data/database_checks.h"
#include "data/player_store.h"

QCoro::Task<> StartupDatabaseAdapter::ensureDatabaseReady()
{
    co_await m_file.ensureDatabaseReady();
}

QCoro::Task<> StartupDatabaseAdapter::checkAndFixDatabaseSchema()
{
    co_await m_file.checkAndFixDatabaseSchema();
}

QCoro::Task<bool> StartupDatabaseAdapter::verifyDataIntegrity()
{
    co_return co_await m_file.verifyDataIntegrity();
}

QCoro::Task<StartupDatabase::Health> StartupDatabaseAdapter::checkHealth()
{
    // Awaited into a variable first: g++ 12 mis-compiles an await inside a switch condition.
    const DatabaseHealth health = co_await m_file.databaseHealth();
    switch (health) {
    case DatabaseHealth::healthy:
        co_return Health::healthy;
    case DatabaseHealth::damaged:
        co_return Health::fileDamaged;
    // Leaves the switch for the return below it, which also takes a value outside the enum. The
    // fallback is thus the verdict that never leads to recreating the file.
    case DatabaseHealth::unavailable:
        break;
    }
    co_return Health::unavailable;
}

QCoro::Task<QString> StartupDatabaseAdapter::storageProblem()
{
    co_return co_await m_file.storageProblem();
}

QCoro::Task<DatabaseRecoveryOutcome> StartupDatabaseAdapter::resetDatabase()
{
    // An exception from the salvage passes through to the caller, and no outcome is returned.
    const SalvageReport report = co_await m_file.salvageDatabase();
    // The recovered counts are looked up by table name in the report. `lossUncounted` becomes true
    // as soon as `uncountedLoss` has one entry, whatever number `lost` holds.
    co_return DatabaseRecoveryOutcome{.playersRecovered = report.copiedRows(QStringLiteral("players")),
                                      .sessionsRecovered = report.copiedRows(QStringLiteral("sessions")),
                                      .recordsLost = report.lost,
                                      .lossUncounted = !report.uncountedLoss.isEmpty(),
                                      .startedEmpty = report.nothingReadable,
                                      .originalKeptAt = report.originalKeptAt};
}

QCoro::Task<int> StartupDatabaseAdapter::playerCount()
{
    // Every player is read, as the player list reads them: a row that cannot be read is no player.
    const QList<Player> players = co_await m_players.getAllPlayers();
    co_return static_cast<int>(players.size());
}

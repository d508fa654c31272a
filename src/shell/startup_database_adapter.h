#pragma once

#include "shell/startup_services.h"

class DatabaseChecks;
class PlayerStore;

// The start-up sequence's view of the application's database: the file's checks, repair and reset,
// and the number of players.
class StartupDatabaseAdapter final : public StartupDatabase
{
public:
    StartupDatabaseAdapter(DatabaseChecks &file, PlayerStore &players) : m_file(file), m_players(players) {}

    QCoro::Task<> ensureDatabaseReady() override;
    QCoro::Task<> checkAndFixDatabaseSchema() override;
    QCoro::Task<bool> verifyDataIntegrity() override;
    QCoro::Task<Health> checkHealth() override;
    QCoro::Task<QString> storageProblem() override;
    QCoro::Task<DatabaseRecoveryOutcome> resetDatabase() override;
    QCoro::Task<int> playerCount() override;

private:
    DatabaseChecks &m_file;
    PlayerStore &m_players;
};

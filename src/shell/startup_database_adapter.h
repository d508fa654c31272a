#pragma once

#include "shell/startup_services.h"

class DatabaseHelper;

// The start-up sequence's view of the application's database owner.
class StartupDatabaseAdapter final : public StartupDatabase
{
public:
    explicit StartupDatabaseAdapter(DatabaseHelper &helper) : m_helper(helper) {}

    QCoro::Task<> ensureDatabaseReady() override;
    QCoro::Task<> checkAndFixDatabaseSchema() override;
    QCoro::Task<bool> verifyDataIntegrity() override;
    QCoro::Task<Health> checkHealth() override;
    QCoro::Task<QString> storageProblem() override;
    QCoro::Task<DatabaseRecoveryOutcome> resetDatabase() override;
    QCoro::Task<int> playerCount() override;

private:
    DatabaseHelper &m_helper;
};

#pragma once

#include "data/database_salvage.h"

#include <QCoroTask>
#include <QString>

// What the health check found, for the start-up sequence to choose between a reset and a retry.
enum class DatabaseHealth {
    healthy,     // open, with every core table
    damaged,     // the file opened but lacks a core table, fails the integrity check, or is no database
    unavailable, // the file could not be used now (locked, in use by another instance, disk, access)
};

// The checks, repair and reset of the application's database file, as the start-up sequence runs
// them before the first screen (DatabaseWorker does the work; DatabaseHelper hands this view out).
class DatabaseChecks
{
public:
    virtual ~DatabaseChecks() = default;

    virtual QCoro::Task<> ensureDatabaseReady() = 0;
    virtual QCoro::Task<> checkAndFixDatabaseSchema() = 0;
    virtual QCoro::Task<bool> verifyDataIntegrity() = 0;
    virtual QCoro::Task<DatabaseHealth> databaseHealth() = 0;
    // Empty when the database can be opened and written now; otherwise the cause and what to do.
    // Never throws.
    virtual QCoro::Task<QString> storageProblem() = 0;
    // Sets the file aside and creates a fresh one holding every row of it that can still be read.
    // Throws DatabaseException "Failed to reset database" on failure.
    virtual QCoro::Task<SalvageReport> salvageDatabase() = 0;
};

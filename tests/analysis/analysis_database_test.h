/*
 * Opens a fresh database file for each test and closes it before the temporary home goes, so no
 * test sees another's sessions.
 */
#pragma once

#include "data/database_helper.h"
#include "database_test_access.h"
#include "test_environment.h"
#include "wait.h"

#include <QDir>
#include <QLoggingCategory>

#include <memory>

// A real database file in a temporary home with one player, "p1", whose history a test saves.
class AnalysisDatabaseTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        QLoggingCategory::setFilterRules(QStringLiteral("tarvex.data.info=false\ntarvex.target.info=false"));
        QDir().mkpath(appDataPath());
        db = std::make_unique<DatabaseHelper>(QDir(appDataPath()).filePath(QStringLiteral("tarvex.db")));
        // The session builders use playerId p1, so that player's row goes in before a test saves
        // any history.
        runTask(DatabaseTestAccess(*db).run([](SqliteDb &d) {
            d.execute(QStringLiteral("INSERT INTO players (id, name, age, isAirPistol, eventType, gender, createdAt, "
                                     "updatedAt, lastActive, pin) VALUES ('p1', 'A', 30, 1, 'airPistol10m', 'male', "
                                     "'x', 'x', 'x', '!')"));
        }));
    }

    void TearDown() override
    {
        // Closes the database while its folder still exists; the base takes the home down last.
        db.reset();
        // Filter rules are process-wide, so those set in SetUp() must not outlast the test.
        QLoggingCategory::setFilterRules(QString());
        TempHomeTest::TearDown();
    }

    void save(const Session &session) { runTask(db->sessions().saveSession(session)); }

    std::unique_ptr<DatabaseHelper> db;
};

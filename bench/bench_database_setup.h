#pragma once

#include "data/database_helper.h"
#include "database_test_access.h"
#include "wait.h"

#include <QString>

// The set-up of the benchmarks that read a real database. Every step is awaited with runTask
// (tests/support/wait.h), which rethrows a failed step's error: QCoro::waitFor keeps that error
// inside the task and never returns, so a session saved without its player row (the save fails
// after its three attempts) hung the benchmark instead of failing it.

// The player row "p1" that the benchmark's sessions belong to, written as the tests do; a
// session's save needs it.
inline void addBenchPlayer(DatabaseHelper &db, const QString &eventType)
{
    const int airPistol = eventType == QLatin1String("airPistol10m") ? 1 : 0;
    runTask(DatabaseTestAccess(db).run([eventType, airPistol](SqliteDb &d) {
        d.execute(QStringLiteral("INSERT INTO players (id, name, age, isAirPistol, eventType, gender, createdAt, updatedAt, "
                                 "lastActive, pin) VALUES ('p1', 'Bench', 30, ?, ?, 'male', 'x', 'x', 'x', '!')"),
                  {airPistol, eventType});
    }));
}

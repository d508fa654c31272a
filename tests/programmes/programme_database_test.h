#pragma once

#include "core/clock.h"
#include "data/database_helper.h"
#include "database_test_access.h"
#include "debug_console_sink.h"
#include "test_environment.h"
#include "wait.h"

#include <QDir>
#include <QLoggingCategory>
#include <QMutex>
#include <QStringList>

#include <memory>

// A real database file in a temporary home with one player, "p1", on a virtual clock, with the
// diagnostic lines kept for the test to read.
class ProgrammeDatabaseTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        QDir().mkpath(appDataPath());
        // The services' own lines go to the developer channel at debug level, in the programmes'
        // category only (the stores' lines, in the core's, stay off).
        QLoggingCategory::setFilterRules(QStringLiteral("tarvex.programmes.debug=true"));
        m_previousSink = setDebugConsoleSink([this](const QString &line) {
            QMutexLocker lock(&m_linesMutex);
            m_lines << line;
        });
        db = std::make_unique<DatabaseHelper>(QDir(appDataPath()).filePath(QStringLiteral("tarvex.db")));
        exec(QStringLiteral("INSERT INTO players (id, name, age, isAirPistol, eventType, gender, createdAt, "
                            "updatedAt, lastActive, pin) VALUES ('p1', 'A', 30, 1, 'airPistol10m', 'male', "
                            "'x', 'x', 'x', '!')"));
    }

    void TearDown() override
    {
        db.reset();
        setDebugConsoleSink(m_previousSink);
        QLoggingCategory::setFilterRules(QString());
        TempHomeTest::TearDown();
    }

    void exec(const QString &sql)
    {
        runTask(DatabaseTestAccess(*db).run([sql](SqliteDb &d) { d.execute(sql); }));
    }

    QVariant scalar(const QString &sql)
    {
        return runTask(DatabaseTestAccess(*db).run([sql](SqliteDb &d) { return d.scalar(sql); }));
    }

    bool sawLine(const QString &part) const
    {
        QMutexLocker lock(&m_linesMutex);
        for (const QString &line : m_lines) {
            if (line.contains(part))
                return true;
        }
        return false;
    }

    ScopedVirtualClock clock;
    std::unique_ptr<DatabaseHelper> db;

private:
    mutable QMutex m_linesMutex;
    QStringList m_lines;
    DebugConsoleSink m_previousSink;
};

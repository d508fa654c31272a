#pragma once

#include "core/clock.h"
#include "database_test_access.h"
#include "data/database_helper.h"
#include "debug_console_sink.h"
#include "test_environment.h"
#include "wait.h"

#include <QDir>
#include <QMutex>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <type_traits>

// Runs a task to its end on the event loop and returns its result, rethrowing its error.
// (QCoro::waitFor never returns from a task that fails: its helper coroutine does not quit the
// nested loop when the awaited task throws.)
template<typename T>
T awaitTask(QCoro::Task<T> &&task)
{
    struct Outcome
    {
        bool done = false;
        std::exception_ptr error;
        std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    };
    auto outcome = std::make_shared<Outcome>();
    auto drive = [](QCoro::Task<T> work, std::shared_ptr<Outcome> out) -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(work);
                out->value = true;
            } else {
                out->value = co_await std::move(work);
            }
        } catch (...) {
            out->error = std::current_exception();
        }
        out->done = true;
    };
    QCoro::Task<> driver = drive(std::move(task), outcome);
    if (!waitUntil([&] { return outcome->done; }, 120000))
        throw std::runtime_error("task did not finish");
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome->value);
}

// A fresh database file in the test's own folder, with the debug console lines captured.
class StoreTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        QDir().mkpath(appDataPath());
        m_previousSink = setDebugConsoleSink([this](const QString &line) {
            QMutexLocker lock(&m_linesMutex);
            m_lines << line;
        });
        db = std::make_unique<DatabaseHelper>(QDir(appDataPath()).filePath(QStringLiteral("tarvex.db")));
    }

    void TearDown() override
    {
        if (HasFailure()) {
            // The store's own account of what happened, to read beside the failure.
            const QStringList seen = lines();
            for (qsizetype i = std::max<qsizetype>(0, seen.size() - 40); i < seen.size(); ++i)
                std::fprintf(stderr, "  | %s\n", qPrintable(seen[i]));
        }
        db.reset();
        setDebugConsoleSink(m_previousSink);
        TempHomeTest::TearDown();
    }

    // Runs statements or a query directly on the store's connection.
    void exec(const QString &sql, const QVariantList &args = {})
    {
        awaitTask(DatabaseTestAccess(*db).run([sql, args](SqliteDb &d) { d.execute(sql, args); }));
    }
    QList<SqlRow> query(const QString &sql, const QVariantList &args = {})
    {
        return awaitTask(DatabaseTestAccess(*db).run([sql, args](SqliteDb &d) { return d.query(sql, args); }));
    }
    qint64 count(const QString &sql, const QVariantList &args = {})
    {
        return awaitTask(DatabaseTestAccess(*db).run([sql, args](SqliteDb &d) { return d.scalar(sql, args); })).toLongLong();
    }

    // A players row written directly, with a legacy clear PIN unless one is given.
    void addPlayerRow(const QString &id, const QVariant &eventType = QStringLiteral("airPistol10m"),
                      const QString &pin = QStringLiteral("1357"), int isAirPistol = 1)
    {
        exec(QStringLiteral("INSERT INTO players (id, name, age, isAirPistol, eventType, gender, createdAt, updatedAt, "
                            "lastActive, pin) VALUES (?, ?, 30, ?, ?, 'male', '2026-01-01T10:00:00.000', "
                            "'2026-01-01T10:00:00.000', '2026-01-01T10:00:00.000', ?)"),
             {id, QStringLiteral("Player ") + id, isAirPistol, eventType, pin});
    }

    bool sawLine(const QString &part) const
    {
        for (const QString &line : lines())
            if (line.contains(part))
                return true;
        return false;
    }
    QStringList lines() const
    {
        QMutexLocker lock(&m_linesMutex);
        return m_lines;
    }
    void clearLines()
    {
        QMutexLocker lock(&m_linesMutex);
        m_lines.clear();
    }

    // Makes the next `failures` statements that insert into `table` fail, through a temporary
    // trigger that calls a function of this test.
    void injectFaults(const QString &table, int failures)
    {
        m_failuresLeft = failures;
        std::atomic<int> *counter = &m_failuresLeft;
        awaitTask(DatabaseTestAccess(*db).run([table, counter](SqliteDb &d) {
            sqlite3_create_function(d.handle(), "inject_fault", 0, SQLITE_UTF8, counter, &StoreTest::faultFunction, nullptr,
                                    nullptr);
            d.exec(QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS fault_%1 BEFORE INSERT ON main.%1 "
                                  "BEGIN SELECT inject_fault(); END")
                       .arg(table));
        }));
    }
    int faultsLeft() const { return m_failuresLeft; }

    std::unique_ptr<DatabaseHelper> db;

private:
    static void faultFunction(sqlite3_context *context, int, sqlite3_value **)
    {
        auto *left = static_cast<std::atomic<int> *>(sqlite3_user_data(context));
        if (left->load() > 0) {
            --*left;
            sqlite3_result_error(context, "injected fault", -1);
            return;
        }
        sqlite3_result_int(context, 0);
    }

    mutable QMutex m_linesMutex;
    QStringList m_lines;
    DebugConsoleSink m_previousSink;
    std::atomic<int> m_failuresLeft{0};
};

// Keeps a task running without blocking the test; records how it ended.
struct Running
{
    bool done = false;
    std::exception_ptr error;
    QCoro::Task<> task;

    template<typename T>
    static std::unique_ptr<Running> start(QCoro::Task<T> &&work)
    {
        auto running = std::make_unique<Running>();
        running->task = drive(running.get(), std::move(work));
        return running;
    }

private:
    template<typename T>
    static QCoro::Task<> drive(Running *self, QCoro::Task<T> work)
    {
        try {
            co_await std::move(work);
        } catch (...) {
            self->error = std::current_exception();
        }
        self->done = true;
    }
};

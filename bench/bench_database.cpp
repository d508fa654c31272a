// What opening costs (a new file created at version 36, an old file upgraded from version 1) and
// the round trip of one small statement through the database worker, the latency every store
// call pays on top of its own SQL.

#include "bench_failures.h"
#include "data/database_helper.h"
#include "database_test_access.h"
#include "wait.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Directory of the SQL fixtures. It stays empty until main fills it, so main must set it before
// the benchmarks run.
QString g_fixtures;

void quietConsole()
{
    // Turns off the tarvex.* log categories so that writing log lines does not add to the measured
    // times.
    QLoggingCategory::setFilterRules(QStringLiteral("tarvex.*=false"));
}

void BM_OpenNewFile(benchmark::State &state)
{
    quietConsole();
    QTemporaryDir dir;
    int n = 0;
    for (auto _ : state) {
        // The counter gives each pass its own name (new-0.db, new-1.db), so no pass reopens a file
        // that an earlier one created.
        DatabaseHelper helper(QDir(dir.path()).filePath(QStringLiteral("new-%1.db").arg(n++)));
        // Waiting for the worker's database here keeps the opening inside the measured pass.
        runTask(DatabaseTestAccess(helper).worker().database());
    }
}
BENCHMARK(BM_OpenNewFile)->Unit(benchmark::kMillisecond);

void BM_OpenAndMigrateVersionOneFile(benchmark::State &state)
{
    quietConsole();
    QFile script(g_fixtures + QStringLiteral("/database_v1.sql"));
    if (!script.open(QIODevice::ReadOnly)) {
        state.SkipWithError("fixture missing");
        return;
    }
    const QString sql = QString::fromUtf8(script.readAll());
    QTemporaryDir dir;
    int n = 0;
    for (auto _ : state) {
        // Building the old file is set-up, so the clock stands still until it is written.
        state.PauseTiming();
        const QString path = QDir(dir.path()).filePath(QStringLiteral("old-%1.db").arg(n++));
        {
            // The inner block destroys this connection before the helper opens the same path.
            SqliteDb db;
            db.open(path);
            db.exec(sql);
        }
        state.ResumeTiming();
        DatabaseHelper helper(path);
        runTask(DatabaseTestAccess(helper).worker().database());
    }
}
BENCHMARK(BM_OpenAndMigrateVersionOneFile)->Unit(benchmark::kMillisecond);

void BM_WorkerRoundTrip(benchmark::State &state)
{
    quietConsole();
    QTemporaryDir dir;
    DatabaseHelper helper(QDir(dir.path()).filePath(QStringLiteral("roundtrip.db")));
    // Opens the database before the loop, so the first round trip does not also pay for creating
    // the file.
    runTask(DatabaseTestAccess(helper).worker().database());
    for (auto _ : state) {
        const int value = runTask(DatabaseTestAccess(helper).run([](SqliteDb &db) { return db.scalar(QStringLiteral("SELECT 1")).toInt(); }));
        benchmark::DoNotOptimize(value);
    }
    // One statement per pass, so the item rate reads as round trips per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WorkerRoundTrip)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    // Set before the application object exists, so that home paths looked up from then on lead to
    // the temporary directory.
    qputenv("HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    g_fixtures = QStringLiteral(TARVEX_DATABASE_FIXTURES);
    benchmark::Initialize(&argc, argv);
    return runBenchmarksCountingFailures();
}

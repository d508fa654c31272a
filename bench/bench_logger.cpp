// How fast callers can log, and how long until a burst of entries is on disk, whole and in order.

#include "bench_failures.h"
#include "core/app_logger.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_LogCall(benchmark::State &state)
{
    for (auto _ : state)
        AppLogger::log(QStringLiteral("Shot received: 10.4 at 3 o'clock"), {.tag = QStringLiteral("HomeScreen")});
    state.SetItemsProcessed(state.iterations());
    AppLogger::waitForPendingWrites();
}
BENCHMARK(BM_LogCall);

void BM_TrackSessionCall(benchmark::State &state)
{
    const LogData data{{QStringLiteral("score"), 10.4}, {QStringLiteral("series"), 3}};
    for (auto _ : state)
        AppLogger::trackSession(QStringLiteral("3f1c2a9e"), QStringLiteral("MATCH_SHOT"), data);
    state.SetItemsProcessed(state.iterations());
    AppLogger::waitForPendingWrites();
}
BENCHMARK(BM_TrackSessionCall);

// Issue 10,000 entries and wait until all of them are on disk.
void BM_TenThousandEntriesOnDisk(benchmark::State &state)
{
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i)
            AppLogger::log(QStringLiteral("entry %1").arg(i));
        AppLogger::waitForPendingWrites();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_TenThousandEntriesOnDisk)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    AppLogger::initialize();
    benchmark::Initialize(&argc, argv);
    const int code = runBenchmarksCountingFailures();
    AppLogger::waitForPendingWrites();
    return code;
}

// What judging one TX Trainer shot costs end to end during 60-shot attempts: its turn in the
// service's queue, the judgement and the stored attempt row, awaited as the scoring screen awaits
// it. The anchor, timed in the same run on the same file, is the attempt row's write alone
// through the database worker (the part of the judgement the stored row costs). Also reported:
// the user-interface thread's own CPU time per judged shot, since the write runs on the worker.

#include "bench_main.h"
#include "core/text_format.h"
#include "database_test_access.h"
#include "data/database_helper.h"
#include "data/programme_store.h"
#include "programmes/tx_trainer/tx_trainer_service.h"
#include "wait.h"

#include <QCoroTask>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

namespace {

struct Store
{
    QTemporaryDir dir;
    std::unique_ptr<DatabaseHelper> db;

    Store()
    {
        db = std::make_unique<DatabaseHelper>(QDir(dir.path()).filePath(QStringLiteral("tarvex.db")));
        runTask(DatabaseTestAccess(*db).run([](SqliteDb &d) {
            d.execute(QStringLiteral("INSERT INTO players (id, name, age, isAirPistol, eventType, gender, createdAt, updatedAt, "
                                     "lastActive, pin) VALUES ('p1', 'Bench', 30, 1, 'airPistol10m', 'male', 'x', 'x', 'x', '!')"));
        }));
    }
};

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_TXTrainerJudgeShot(benchmark::State &state)
{
    Store store;
    TXTrainerService service(store.db->programmes());
    if (!runTask(service.initializeForPlayer(QStringLiteral("p1"), EventType::airPistol10m))) {
        state.SkipWithError("no progress");
        return;
    }
    Shot shot;
    shot.decimalScore = 10.2;
    shot.score = 10;
    int attempt = 0;
    auto startAttempt = [&] {
        return runTask(service.startSession(QStringLiteral("bench-%1").arg(++attempt), TXTrainerStage::beginner));
    };
    if (!startAttempt()) {
        state.SkipWithError("no attempt");
        return;
    }

    std::vector<double> judged;
    std::vector<double> anchor;
    double uiCpuMs = 0.0;
    for (auto _ : state) {
        if (service.session()->totalShots == TXTrainerService::kAttemptShots) {
            state.PauseTiming();
            runTask(service.completeSession());
            startAttempt();
            state.ResumeTiming();
        }
        const double cpuBefore = threadCpuMs();
        const auto start = Clock::now();
        const TXTrainerShotResult result = runTask(service.processShot(shot));
        judged.push_back(msSince(start));
        uiCpuMs += threadCpuMs() - cpuBefore;
        if (!result.passed) {
            state.SkipWithError("shot not judged");
            return;
        }

        // The anchor: the same attempt row written again through the worker, nothing else.
        state.PauseTiming();
        const TXTrainerSession row = *service.session();
        const auto anchorStart = Clock::now();
        runTask(store.db->programmes().updateAttempt(row));
        anchor.push_back(msSince(anchorStart));
        state.ResumeTiming();
    }
    // Readiness: every judged shot is in the stored rows.
    const int stored = runTask(DatabaseTestAccess(*store.db).run([](SqliteDb &d) {
        return d.scalar(QStringLiteral("SELECT SUM(totalShots) FROM tx_trainer_sessions")).toInt();
    }));
    if (stored != int(judged.size()))
        state.SkipWithError("judged shots missing from the stored attempts");
    state.counters["p50_ms"] = percentile(judged, 0.50);
    state.counters["p99_ms"] = percentile(judged, 0.99);
    state.counters["anchor_row_write_p50_ms"] = percentile(anchor, 0.50);
    state.counters["anchor_row_write_p99_ms"] = percentile(anchor, 0.99);
    state.counters["ui_thread_cpu_ms_per_shot"] = judged.empty() ? 0.0 : uiCpuMs / double(judged.size());
}
BENCHMARK(BM_TXTrainerJudgeShot)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace

int main(int argc, char **argv)
{
    pinLocalTimeZoneSource();
    return runBenchmarks(argc, argv);
}

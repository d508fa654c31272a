// Loading the competition assets the simulations play against, and one query over them.
//
// BM_LoadCompetitionAssetsCold reads and decodes all 15 shipped files with a fresh service each
// time, on the thread pool the application uses (a pool thread starts one task a file; the UI
// thread only waits); its anchor BM_DecodeCompetitionAssetsOnPool reads and decodes the same files
// into JSON values on the same pool, arranged the same way, without building a record. Both report
// the pool's threads and the cores the process may use. BM_OpponentsForTier walks every recorded field for one tier's opponents, best
// first; its anchor BM_PlayableCountLookup answers the same tier's count from the table built at
// load. Each checks that the content is there before it counts.

#include "bench_main.h"
#include "simulations/shared/competition_data_service.h"
#include "core/random_source.h"
#include "wait.h"

#include <QFile>
#include <QFuture>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <sched.h>

#include <QCoroFuture>
#include <QCoroTask>

#include <nlohmann/json.hpp>

namespace {

// The cores this process may run on (its affinity, as `taskset` sets it).
int usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : QThread::idealThreadCount();
}

QStringList allAssetPaths()
{
    QStringList paths = CompetitionDataService::competitionAssetPaths();
    for (const QString &code : CompetitionDataService::eventCodes())
        paths << CompetitionDataService::finalsAssetPath(code);
    paths << CompetitionDataService::difficultyAssetPath();
    return paths;
}

bool complete(const CompetitionDataService &service)
{
    return service.isLoaded() && service.getCompetitions().size() == 10 &&
           service.getFinalsCompetitionsByTier(QStringLiteral("ARW")).size() == 3 &&
           service.getDifficultyLevels(QStringLiteral("APW")).size() == 5 &&
           service.getPlayableAthleteCount(QStringLiteral("ARM"), QStringLiteral("Champion")) > 0;
}

void BM_LoadCompetitionAssetsCold(benchmark::State &state)
{
    RandomSource random(1);
    for (auto _ : state) {
        CompetitionDataService service(random);
        runTask(service.initialize());
        if (!complete(service)) {
            state.SkipWithError("the assets did not load whole");
            return;
        }
    }
    state.counters["files"] = double(allAssetPaths().size());
    state.counters["pool_threads"] = QThreadPool::globalInstance()->maxThreadCount();
    state.counters["cores"] = usableCores();
}
BENCHMARK(BM_LoadCompetitionAssetsCold)->Unit(benchmark::kMillisecond)->UseRealTime();

// One file read and decoded into a JSON value; the number of its top-level values, or -1 when
// the file cannot be read.
qint64 decodeOne(const QString &path)
{
    QFile file(CompetitionDataService::defaultAssetRoot() + u'/' + path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    return qint64(nlohmann::json::parse(bytes.constBegin(), bytes.constEnd()).size());
}

// The anchor: the same files decoded as the load arranges them, on the same pool: one pool
// thread starts a task for every file but the last, decodes the last itself and gathers the
// rest, while the UI thread waits on the event loop. No record is built.
QCoro::Task<qint64> decodeOnPool(QStringList paths)
{
    QFuture<qint64> all = QtConcurrent::run([paths] {
        QList<QFuture<qint64>> files;
        for (qsizetype i = 0; i + 1 < paths.size(); ++i)
            files << QtConcurrent::run(decodeOne, paths[i]);
        qint64 values = decodeOne(paths.last());
        for (QFuture<qint64> &file : files) {
            const qint64 one = file.result();
            values = one < 0 || values < 0 ? -1 : values + one;
        }
        return values;
    });
    co_return co_await all;
}

void BM_DecodeCompetitionAssetsOnPool(benchmark::State &state)
{
    const QStringList paths = allAssetPaths();
    for (auto _ : state) {
        const qint64 values = runTask(decodeOnPool(paths));
        if (values <= 0) {
            state.SkipWithError("an asset is missing");
            return;
        }
        benchmark::DoNotOptimize(values);
    }
    state.counters["files"] = double(paths.size());
    state.counters["pool_threads"] = QThreadPool::globalInstance()->maxThreadCount();
    state.counters["cores"] = usableCores();
}
BENCHMARK(BM_DecodeCompetitionAssetsOnPool)->Unit(benchmark::kMillisecond)->UseRealTime();

CompetitionDataService &loadedService()
{
    static RandomSource random(1);
    static CompetitionDataService service(random);
    if (!service.isLoaded())
        runTask(service.initialize());
    return service;
}

void BM_OpponentsForTier(benchmark::State &state)
{
    CompetitionDataService &service = loadedService();
    const int expected = service.getPlayableAthleteCount(QStringLiteral("APM"), QStringLiteral("Pro"));
    for (auto _ : state) {
        const auto opponents = service.getOpponentsForDifficulty(QStringLiteral("Pro"), QStringLiteral("APM"));
        if (opponents.isEmpty() || opponents.size() != expected) {
            state.SkipWithError("no opponents in the tier");
            return;
        }
        benchmark::DoNotOptimize(opponents.constData());
    }
    state.counters["opponents"] = expected;
}
BENCHMARK(BM_OpponentsForTier)->Unit(benchmark::kMicrosecond);

void BM_PlayableCountLookup(benchmark::State &state)
{
    CompetitionDataService &service = loadedService();
    for (auto _ : state) {
        const int count = service.getPlayableAthleteCount(QStringLiteral("APM"), QStringLiteral("Pro"));
        if (count <= 0) {
            state.SkipWithError("no opponents in the tier");
            return;
        }
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_PlayableCountLookup)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) { return runBenchmarks(argc, argv); }

// Loading the competition assets the simulations play against, and one query over them.
//
// BM_LoadCompetitionAssetsCold reads and decodes all 15 shipped files with a fresh service each
// time, on the worker thread the application uses (the UI thread only waits); its anchor
// BM_DecodeCompetitionAssetsOnly reads and decodes the same files into JSON values without
// building a record. BM_OpponentsForTier walks every recorded field for one tier's opponents, best
// first; its anchor BM_PlayableCountLookup answers the same tier's count from the table built at
// load. Each checks that the content is there before it counts.

#include "bench_main.h"
#include "simulations/shared/competition_data_service.h"
#include "core/random_source.h"
#include "wait.h"

#include <QFile>

#include <QCoroTask>

#include <nlohmann/json.hpp>

namespace {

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
}
BENCHMARK(BM_LoadCompetitionAssetsCold)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeCompetitionAssetsOnly(benchmark::State &state)
{
    const QStringList paths = allAssetPaths();
    for (auto _ : state) {
        std::size_t values = 0;
        for (const QString &path : paths) {
            QFile file(CompetitionDataService::defaultAssetRoot() + u'/' + path);
            if (!file.open(QIODevice::ReadOnly)) {
                state.SkipWithError("an asset is missing");
                return;
            }
            const QByteArray bytes = file.readAll();
            const auto decoded = nlohmann::json::parse(bytes.constBegin(), bytes.constEnd());
            values += decoded.size();
        }
        benchmark::DoNotOptimize(values);
    }
}
BENCHMARK(BM_DecodeCompetitionAssetsOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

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

// How many target shot objects per second Shot::fromJson reads and scores: the link scores every
// shot with it. Covers both the parse of the message text and the read of an already parsed object.

#include "data/shot.h"

#include <QJsonDocument>

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Builds the messages by formula, so every run reads the same input. The periods 17 and 11 share
// no factor, so no position repeats within the 64; x runs from -11.0 to 10.92 and y from -10.0 to
// 11.1.
std::vector<std::string> shotTexts()
{
    std::vector<std::string> texts;
    for (int i = 0; i < 64; ++i) {
        const double x = (i % 17) * 1.37 - 11.0;
        const double y = (i % 11) * 2.11 - 10.0;
        texts.push_back(nlohmann::json{{"x", x}, {"y", y}, {"index", i}, {"type", i % 8 == 0 ? "sighter" : "shot"}}.dump());
    }
    return texts;
}

void BM_ShotFromParsedObject(benchmark::State &state)
{
    const auto kind = state.range(0) == 0 ? LegacyTargetType::airPistol : LegacyTargetType::airRifle;
    // Parsed ahead of the timed loop, so the JSON parse stays out of this measurement.
    std::vector<nlohmann::json> objects;
    for (const auto &text : shotTexts())
        objects.push_back(nlohmann::json::parse(text));
    size_t i = 0;
    for (auto _ : state) {
        const Shot shot = Shot::fromJson(objects[i++ % objects.size()], kind);
        // Uses the result, or the compiler could drop the work being timed.
        benchmark::DoNotOptimize(shot.decimalScore);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShotFromParsedObject)->Arg(0)->Arg(1);

void BM_ShotParseAndScore(benchmark::State &state)
{
    const auto texts = shotTexts();
    size_t i = 0;
    for (auto _ : state) {
        // Parsed inside the loop: the time over BM_ShotFromParsedObject with Arg(0) is the cost of
        // the parse.
        const auto object = nlohmann::json::parse(texts[i++ % texts.size()]);
        const Shot shot = Shot::fromJson(object, LegacyTargetType::airPistol);
        benchmark::DoNotOptimize(shot.decimalScore);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShotParseAndScore);

void BM_ShotParseAndScoreQt(benchmark::State &state)
{
    // Converted before timing starts, so the loop pays for Qt's parse but not for the copy out of
    // std::string.
    std::vector<QByteArray> texts;
    for (const auto &text : shotTexts())
        texts.push_back(QByteArray::fromStdString(text));
    size_t i = 0;
    for (auto _ : state) {
        const QJsonObject object = QJsonDocument::fromJson(texts[i++ % texts.size()]).object();
        const Shot shot = Shot::fromJson(object, LegacyTargetType::airPistol);
        benchmark::DoNotOptimize(shot.decimalScore);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShotParseAndScoreQt);

void BM_ScoreByRadius(benchmark::State &state)
{
    double r = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scoreByRadius(r, LegacyTargetType::airPistol));
        // Sweeps the radius so that one value is not scored over and over: 0, 0.37, 0.74 and on to
        // about 80.29, the first above 80, which is still scored before the return to 0.
        r = r > 80.0 ? 0.0 : r + 0.37;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScoreByRadius);

} // namespace

BENCHMARK_MAIN();

// Scoring throughput, the group circle at growing sizes, and a full target picture against a
// repaint of the shots over the kept face.

#include "bench_failures.h"
#include "target/group_analysis.h"
#include "target/series_grid_model.h"
#include "target/target_display_state.h"
#include "target/target_face_cache.h"
#include "target/target_painter_factory.h"
#include "rules/target_scorer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

// Positions spread over the scoring area of each face.
std::vector<double> distances(double outerRadius)
{
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> r(0.0, outerRadius * 1.05);
    std::vector<double> values(4096);
    for (double &v : values)
        v = r(rng);
    return values;
}

// One shot scored the way the link scores it: pick the event's scorer, derive the scores.
void BM_ScoreShot(benchmark::State &state)
{
    const auto event = EventType(state.range(0));
    const std::vector<double> rs = distances(TargetScorerFactory::createScorer(event)->getOuterRadius());
    std::size_t i = 0;
    for (auto _ : state) {
        const auto scorer = TargetScorerFactory::createScorer(event);
        benchmark::DoNotOptimize(scoreDistance(*scorer, rs[i++ & 4095]));
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(valueName(event).toStdString());
}
BENCHMARK(BM_ScoreShot)
    ->Arg(int(EventType::airPistol10m))
    ->Arg(int(EventType::airRifle10m))
    ->Arg(int(EventType::standardPistol25m))
    ->Arg(int(EventType::rapidFire25m))
    ->Arg(int(EventType::rifle3P50m));

QList<QPointF> groupPoints(int count)
{
    std::mt19937 rng(7);
    std::normal_distribution<double> spread(0.0, 8.0);
    QList<QPointF> points;
    points.reserve(count);
    for (int i = 0; i < count; ++i)
        points.append(QPointF(spread(rng), spread(rng)));
    return points;
}

void BM_MinimumEnclosingCircle(benchmark::State &state)
{
    const QList<QPointF> points = groupPoints(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(GroupAnalysis::minimumEnclosingCircle(points));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MinimumEnclosingCircle)->Arg(10)->Arg(60)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

QList<Shot> matchShots()
{
    QList<Shot> shots;
    for (const QPointF &p : groupPoints(10)) {
        Shot shot;
        shot.x = p.x();
        shot.y = p.y();
        shot.score = 9;
        shots.append(shot);
    }
    return shots;
}

constexpr int kPictureSize = 1080;

// Everything drawn: background, disc, ring lines and numbers, ten shots.
void BM_FullFacePaint(benchmark::State &state)
{
    const auto painter = TargetPainterFactory::createPainter(EventType(state.range(0)), matchShots(), 1.0);
    QImage image(kPictureSize, kPictureSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        painter->paint(p, QSizeF(kPictureSize, kPictureSize));
    }
    state.SetLabel(valueName(EventType(state.range(0))).toStdString());
}
BENCHMARK(BM_FullFacePaint)
    ->Arg(int(EventType::airPistol10m))
    ->Arg(int(EventType::standardPistol25m))
    ->Unit(benchmark::kMicrosecond);

// A new shot arrives: the kept face is copied in and only the ten shots are drawn.
void BM_ShotsOverCachedFace(benchmark::State &state)
{
    const auto painter = TargetPainterFactory::createPainter(EventType(state.range(0)), matchShots(), 1.0);
    QImage image(kPictureSize, kPictureSize, QImage::Format_ARGB32_Premultiplied);
    TargetFaceCache cache;
    {
        QPainter warm(&image);
        cache.paint(warm, *painter, QSizeF(kPictureSize, kPictureSize));
    }
    for (auto _ : state) {
        QPainter p(&image);
        cache.paint(p, *painter, QSizeF(kPictureSize, kPictureSize));
    }
    state.SetLabel(valueName(EventType(state.range(0))).toStdString());
}
BENCHMARK(BM_ShotsOverCachedFace)
    ->Arg(int(EventType::airPistol10m))
    ->Arg(int(EventType::standardPistol25m))
    ->Unit(benchmark::kMicrosecond);

// A page of the live display with 60 shots and the opponent's shots breathing: one animation
// frame. Arg 1: the face kept between frames (only the shots drawn); arg 0: everything redrawn.
void BM_BreathingFrame(benchmark::State &state)
{
    const bool cached = state.range(0) != 0;
    VirtualClock clock;
    TargetDisplayState display(clock);
    TargetDisplayInputs inputs;
    inputs.eventType = EventType::airPistol10m;
    inputs.matchMode = MatchMode::match60;
    inputs.currentPhase = MatchPhase::match;
    Series series(0, QStringLiteral("s"));
    QList<Shot> opponents;
    for (const QPointF &p : groupPoints(60)) {
        Shot shot;
        shot.x = p.x();
        shot.y = p.y();
        shot.score = 9;
        series.shots.append(shot);
        shot.x = -shot.x;
        opponents.append(shot);
    }
    inputs.seriesList = {series};
    inputs.opponentShotsBySeries = QList<QList<Shot>>{opponents.mid(0, 10)};
    display.setInputs(inputs);
    QImage image(kPictureSize, kPictureSize, QImage::Format_ARGB32_Premultiplied);
    TargetFaceCache cache;
    double breathing = 0.0;
    for (auto _ : state) {
        breathing = breathing >= 1.0 ? 0.0 : breathing + 1.0 / 72.0;
        const auto painter = display.painterForPage(0, breathing);
        QPainter p(&image);
        if (cached)
            cache.paint(p, *painter, QSizeF(kPictureSize, kPictureSize));
        else
            painter->paint(p, QSizeF(kPictureSize, kPictureSize));
    }
    state.SetLabel(cached ? "face kept" : "full repaint");
}
BENCHMARK(BM_BreathingFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

QList<Series> practiceSeries(int shots)
{
    QList<Series> list;
    for (int i = 0; i * 10 < shots; ++i) {
        Series series(i, QStringLiteral("s%1").arg(i));
        for (int k = 0; k < 10 && i * 10 + k < shots; ++k) {
            Shot shot;
            shot.decimalScore = 9.0 + k / 10.0;
            shot.score = 9;
            series.shots.append(shot);
        }
        list.append(series);
    }
    return list;
}

// The grid of a 999-shot practice session built and every card's cells read once (what the
// views ask for when they are first shown).
void BM_GridBuild999(benchmark::State &state)
{
    VirtualClock clock;
    const QList<Series> list = practiceSeries(999);
    for (auto _ : state) {
        SeriesGridModel grid(clock);
        grid.setSeries(list);
        for (int row = 0; row < grid.rowCount(); ++row)
            benchmark::DoNotOptimize(grid.data(grid.index(row), SeriesGridModel::CellsRole));
    }
}
BENCHMARK(BM_GridBuild999)->Unit(benchmark::kMicrosecond);

// One more shot into that session: the grid finds the one changed card and the view re-reads it.
void BM_GridAddOneShot(benchmark::State &state)
{
    VirtualClock clock;
    QList<Series> list = practiceSeries(999);
    SeriesGridModel grid(clock);
    grid.setSeries(list);
    int changedRow = -1;
    QObject::connect(&grid, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex &from, const QModelIndex &) { changedRow = from.row(); });
    Shot shot;
    shot.decimalScore = 10.1;
    shot.score = 10;
    for (auto _ : state) {
        state.PauseTiming();
        list[99].shots.removeLast();
        grid.setSeries(list);
        list[99].shots.append(shot);
        state.ResumeTiming();
        grid.setSeries(list);
        benchmark::DoNotOptimize(grid.data(grid.index(changedRow), SeriesGridModel::CellsRole));
    }
}
BENCHMARK(BM_GridAddOneShot)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    return runBenchmarksCountingFailures();
}

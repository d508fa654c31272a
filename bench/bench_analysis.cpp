// Analysis of a player's history: reading and reducing 1,000 sessions of 60 shots with every
// statistic the dashboard runs after a load, and painting each chart at 1920 x 1080 over 60,000
// shots (the heatmap's neighbour counts measured apart from its painting).

#include "bench_database_setup.h"
#include "bench_failures.h"
#include "analysis/analysis_service.h"
#include "analysis/chart_images.h"
#include "analysis/distribution_painters.h"
#include "analysis/shot_plot_painters.h"
#include "analysis/spread_circle_painter.h"
#include "analysis/trend_painters.h"
#include "core/clock.h"
#include "core/text_format.h"
#include "data/database_helper.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

using namespace analysis;

namespace {

// Other code rests on this number: points.mid(990) leaves ten sessions only while there are 1,000,
// the load check compares against it, and labels and benchmark names state the counts as plain
// text.
constexpr int kSessions = 1000;
constexpr int kShots = 60;

// 1,000 matches of 60 shots, a day apart, grouped around the centre with `sigma` mm.
QList<Session> makeHistory(double sigma)
{
    // The fixed seed gives the same shots on each call with the same sigma, so the benchmarks that
    // use 8 mm analyse the same history and their times can be compared.
    std::mt19937 random(5);
    std::normal_distribution<double> normal(0.0, sigma);
    QList<Session> sessions;
    const QDateTime start(QDate(2023, 1, 1), QTime(9, 0));
    for (int i = 0; i < kSessions; ++i) {
        Session session;
        session.id = QStringLiteral("s%1").arg(i, 4, 10, QLatin1Char('0'));
        session.playerId = QStringLiteral("p1");
        session.matchType = MatchMode::match60;
        session.status = QStringLiteral("complete");
        session.startTime = start.addDays(i);
        qint64 t = session.startTime.toMSecsSinceEpoch();
        for (int k = 0; k < kShots; ++k) {
            // Shots 0, 10, 20 and so on up to 50 each open a new series, six per session. This
            // must come before the shot is filed, because series.last() needs a series to exist.
            if (k % 10 == 0)
                session.series.append(Series(k / 10, QString(), session.id));
            Shot shot;
            shot.x = normal(random);
            shot.y = normal(random);
            // Rings are 8 mm wide: a shot 12 mm out gives 11 - 1.5 = 9.5, cut to 9. The clamp
            // turns the 11 of a dead-centre shot into 10 and keeps shots beyond 88 mm from going
            // negative.
            shot.score = std::clamp(int(11 - std::hypot(shot.x, shot.y) / 8.0), 0, 10);
            shot.decimalScore = shot.score + 0.4;
            shot.isInnerTen = std::hypot(shot.x, shot.y) < 2.5;
            // The gap grows by 0.1 s with each shot, from 45 s to 50.9 s, so intervals vary within
            // a session. A whole session lasts about 48 minutes, well short of the next one a day
            // later.
            shot.timestamp = QDateTime::fromMSecsSinceEpoch(t += 45000 + k * 100);
            shot.shotIndex = k;
            session.series.last().shots << shot;
            // Series and session carry totals of their own, so each shot is added to both; a
            // change to the scoring above needs no other change to keep them in step.
            session.series.last().totalScore += shot.score;
            session.series.last().decimalTotalScore += shot.decimalScore;
            session.totalScore += shot.score;
            session.totalDecimalScore += shot.decimalScore;
        }
        sessions << session;
    }
    return sessions;
}

// The reference time is fixed, so the result does not depend on the day of the run. It lies after
// the last session, which starts 999 days after 1 January 2023, on 26 September 2025.
QList<SessionDataPoint> reduced(double sigma)
{
    return AnalysisService::selectSessions(makeHistory(sigma), TimeFilter::allTime, std::nullopt, std::nullopt,
                                           MatchTypeFilter::all, QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
}

// Both whole-history benchmarks run this same set, so their difference lies in how the points are
// obtained. DoNotOptimize keeps the compiler from dropping results that nobody reads.
void runStatistics(const QList<SessionDataPoint> &points)
{
    benchmark::DoNotOptimize(AnalysisService::computeSummary(points, true));
    benchmark::DoNotOptimize(AnalysisService::computeRingDistribution(points));
    benchmark::DoNotOptimize(AnalysisService::computeClockPositions(points));
    benchmark::DoNotOptimize(AnalysisService::computeFatigueAnalysis(points, true));
    benchmark::DoNotOptimize(AnalysisService::findNotableSeries(points, true));
}

void BM_LoadAndAnalyse1000Sessions(benchmark::State &state)
{
    QTemporaryDir dir;
    // Declared after the temporary folder, so the database is destroyed before the folder that
    // holds its file. Filling it happens ahead of the loop and is not timed.
    DatabaseHelper db(QDir(dir.path()).filePath(QStringLiteral("tarvex.db")));
    addBenchPlayer(db, QStringLiteral("airPistol10m"));
    for (const Session &session : makeHistory(8.0))
        runTask(db.sessions().saveSession(session));
    SystemClock clock;
    AnalysisService service(db.sessions(), clock);
    for (auto _ : state) {
        const QList<SessionDataPoint> points = runTask(service.loadPlayerSessions(
            QStringLiteral("p1"), TimeFilter::allTime, std::nullopt, std::nullopt, MatchTypeFilter::all));
        // A load that returned fewer sessions would look fast, so it is reported as an error
        // instead of a time.
        if (points.size() != kSessions)
            state.SkipWithError("not every session was loaded");
        runStatistics(points);
    }
}
BENCHMARK(BM_LoadAndAnalyse1000Sessions)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReduceAndAnalyse1000Sessions(benchmark::State &state)
{
    // The sessions are already in memory, so this run leaves out the database read that the
    // benchmark above includes.
    const QList<Session> sessions = makeHistory(8.0);
    for (auto _ : state) {
        const QList<SessionDataPoint> points = AnalysisService::selectSessions(
            sessions, TimeFilter::allTime, std::nullopt, std::nullopt, MatchTypeFilter::all, QDateTime::currentDateTime());
        runStatistics(points);
    }
}
BENCHMARK(BM_ReduceAndAnalyse1000Sessions)->Unit(benchmark::kMillisecond);

// Joins the sessions' shots into one flat list, converted session by session, as the painters and
// the enclosing circle take them.
QList<QPointF> scoringShots(const QList<SessionDataPoint> &points)
{
    QList<QPointF> shots;
    for (const SessionDataPoint &p : points)
        shots << ChartImages::scoringCoordinates(p.shots);
    return shots;
}

// sigma 8 mm: an air pistol history; 2.5 mm: an air rifle one, where most shots lie within 8 mm
// of each other.
void BM_HeatmapNeighbourCounts60k(benchmark::State &state)
{
    // Benchmark arguments are whole numbers, so sigma is passed in tenths of a millimetre: 80
    // means 8.0 mm and 25 means 2.5 mm.
    const QList<QPointF> shots = scoringShots(reduced(state.range(0) / 10.0));
    for (auto _ : state)
        benchmark::DoNotOptimize(HeatmapTargetPainter::neighbourCounts(shots, 8.0));
    state.counters["shots"] = double(shots.size());
}
BENCHMARK(BM_HeatmapNeighbourCounts60k)->Arg(80)->Arg(25)->Unit(benchmark::kMillisecond);

// The counts' growth over one normal group of 60,000, 300,000 and 600,000 shots: at a fixed
// density (arg 1; sigma 4 mm at 60,000 shots, growing with the square root of the count), where
// the work per shot stays the same, and at a fixed spread (arg 0; sigma 4 mm: a longer history of
// the same shooter, each shot with ever more neighbours).
void BM_HeatmapNeighbourCountsGrowth(benchmark::State &state)
{
    const qsizetype n = state.range(0);
    // Five times the shots need five times the area for an equal density, hence the square root:
    // 300,000 shots get about 8.94 mm and 600,000 about 12.65 mm.
    const double sigma = state.range(1) == 1 ? 4.0 * std::sqrt(double(n) / 60000.0) : 4.0;
    std::mt19937 random(3);
    std::normal_distribution<double> normal(0.0, sigma);
    QList<QPointF> shots;
    for (qsizetype i = 0; i < n; ++i)
        shots << QPointF(normal(random), normal(random));
    for (auto _ : state)
        benchmark::DoNotOptimize(HeatmapTargetPainter::neighbourCounts(shots, 8.0));
    // Reports shots per second, which stays level across the counts when the work grows in
    // proportion to them.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_HeatmapNeighbourCountsGrowth)
    ->ArgsProduct({{60000, 300000, 600000}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

// The painter arrives ready made, so its construction is not timed; clearing the image is.
void paintAt1080(benchmark::State &state, const ChartPainter &painter)
{
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Without clearing, translucent parts would pile up from one pass to the next and each
        // pass would paint over a different picture.
        image.fill(Qt::transparent);
        QPainter p(&image);
        painter.paint(p, QSizeF(1920, 1080));
    }
}

// The values are the benchmark's arguments, 0 to 10, and the registration runs from heatmap to
// scatter. A new chart belongs between those two and needs its own case in the switch; inserting
// one renumbers those after it.
enum Chart { heatmap, overlay, spread, face, scoreTrend, groupSize, timing, fatigue, rings, radar, scatter };

void BM_Paint1920x1080(benchmark::State &state)
{
    // Static, so the history is made and reduced once and then shared by the runs of all charts.
    static const QList<SessionDataPoint> points = reduced(8.0);
    static const QList<QPointF> shots = scoringShots(points);
    QList<double> scores, radii, intervals, deviations;
    QList<QString> labels;
    QList<bool> completed;
    QList<std::pair<double, double>> scatterPoints;
    for (const SessionDataPoint &p : points) {
        scores << p.decimalScore;
        radii << p.meanRadius;
        intervals << p.avgInterval;
        deviations << p.intervalStdDev;
        labels << shortDateText(p.date);
        completed << true;
        scatterPoints << std::pair{p.avgInterval, p.decimalScore};
    }
    const EventType ap = EventType::airPistol10m;
    std::unique_ptr<ChartPainter> painter;
    switch (Chart(state.range(0))) {
    case heatmap:
        painter = std::make_unique<HeatmapTargetPainter>(shots, ap, 1.0);
        state.SetLabel("heatmap (counts made beforehand)");
        break;
    case overlay:
        painter = std::make_unique<SessionOverlayPainter>(ChartImages::sessionOverlayGroups(points), ap, 1.0);
        state.SetLabel("session overlay, 1,000 groups");
        break;
    case spread:
        painter = std::make_unique<SpreadCirclePainter>(ChartImages::spreadOverlayCircles(points.mid(990)), ap, 1.0);
        state.SetLabel("spread circles of the latest 10 sessions");
        break;
    case face:
        painter = std::make_unique<TargetFaceLayer>(ap, 1.0);
        state.SetLabel("target face");
        break;
    case scoreTrend:
        painter = std::make_unique<ScoreTrendPainter>(scores, labels, completed, scores, 0, 11);
        state.SetLabel("score trend");
        break;
    case groupSize:
        painter = std::make_unique<GroupSizeTrendPainter>(radii, labels, 11);
        state.SetLabel("group size trend");
        break;
    case timing:
        painter = std::make_unique<TimingChartPainter>(intervals, deviations, labels, 11);
        state.SetLabel("timing bars");
        break;
    case fatigue: {
        // Computed here, ahead of the timed loop, so that only the painting counts; the ring and
        // radar cases do the same.
        const FatigueAnalysis f = AnalysisService::computeFatigueAnalysis(points, true);
        painter = std::make_unique<FatigueChartPainter>(f.positionAverages, f.bestPosition, f.worstPosition, 11);
        state.SetLabel("fatigue");
        break;
    }
    case rings: {
        const RingDistribution r = AnalysisService::computeRingDistribution(points);
        painter = std::make_unique<RingDistributionPainter>(r.counts, r.innerTens, r.total, 11);
        state.SetLabel("ring distribution");
        break;
    }
    case radar: {
        const ClockPositionData c = AnalysisService::computeClockPositions(points);
        painter = std::make_unique<ClockRadarPainter>(c.counts, c.total, 11);
        state.SetLabel("clock radar");
        break;
    }
    case scatter:
        painter = std::make_unique<ScatterPlotPainter>(scatterPoints, 11);
        state.SetLabel("interval scatter");
        break;
    }
    // Each chart's case has set the painter by now; a value without a case would leave it null
    // here.
    paintAt1080(state, *painter);
}
BENCHMARK(BM_Paint1920x1080)->DenseRange(heatmap, scatter)->Unit(benchmark::kMillisecond);

void BM_EnclosingCircle60k(benchmark::State &state)
{
    // All shots of the history go into a single circle, unlike the spread chart, which takes only
    // ten sessions.
    const QList<QPointF> shots = scoringShots(reduced(8.0));
    for (auto _ : state)
        benchmark::DoNotOptimize(SpreadCirclePainter::computeMEC(shots, Qt::green));
}
BENCHMARK(BM_EnclosingCircle60k)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    pinLocalTimeZoneSource();
    QTemporaryDir home;
    // Set before the application object exists, so that lookups of the home folder lead to a
    // temporary one that is removed at exit.
    qputenv("HOME", home.path().toUtf8());
    // Lets the benchmark run without a display, while a platform chosen by the caller is kept. Qt
    // reads the variable when the application object is constructed, so it must be set first.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("tarvex.*=false"));
    // Comes after the application object, which takes Qt's own options out of argc and argv first.
    benchmark::Initialize(&argc, argv);
    return runBenchmarksCountingFailures();
}

// The chart frame's rules, the enclosing circle, the heatmap's neighbour counts, and the painters
// drawn into images and checked by pixel probes.

#include "analysis/chart_frame.h"
#include "analysis/distribution_painters.h"
#include "analysis/shot_plot_painters.h"
#include "analysis/spread_circle_painter.h"
#include "analysis/trend_painters.h"

#include "painter_probe.h"
#include "text_recorder.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace analysis;

namespace {

QImage render(const ChartPainter &painter, int width, int height) { return renderPainter(painter, width, height); }

int paintedPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return count;
}

QColor at(const QImage &image, double x, double y) { return image.pixelColor(int(x), int(y)); }

TEST(ChartFrameTest, NiceIntervalsAndTickTexts)
{
    const std::pair<double, double> steps[] = {{0.37, 0.5}, {2.5, 2}, {12, 10}, {35, 50}, {80, 100}, {0.52, 0.5},
                                               {0.4, 0.5},  {4.6, 5}, {1.5, 1}, {0, 1},    {-3, 1}};
    for (const auto &[rough, nice] : steps)
        EXPECT_DOUBLE_EQ(chart::niceInterval(rough), nice) << rough;
    EXPECT_EQ(chart::tickText(540), QStringLiteral("540"));
    EXPECT_EQ(chart::tickText(540.5), QStringLiteral("540.5"));
    EXPECT_EQ(chart::tickText(2.25), QStringLiteral("2.3")); // halves away from zero
    EXPECT_EQ(chart::tickText(0.1 + 0.2), QStringLiteral("0.3"));
}

TEST(ChartFrameTest, LabelThinningKeepsTheNewestSession)
{
    struct Case
    {
        qsizetype n;
        double plotWidth;
        QList<qsizetype> shown;
    } cases[] = {
        {10, 200, {0, 3, 6, 9}},
        {11, 200, {0, 3, 6, 9, 10}},
        {1, 200, {0}},
        {3, 1000, {0, 1, 2}},
        {5, 10, {0, 3, 4}}, // at least two slots
    };
    for (const Case &c : cases)
        EXPECT_EQ(chart::thinnedLabelIndices(c.n, c.plotWidth), c.shown) << c.n;
}

TEST(ChartFrameTest, DashedLineDrawsSixOfEveryTenPixels)
{
    QImage image(40, 3, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        chart::drawDashedLine(p, QPointF(0, 1.5), QPointF(40, 1.5), QPen(Qt::black, 1.0, Qt::SolidLine, Qt::FlatCap));
    }
    QString row;
    for (int x = 0; x < 40; ++x)
        row += qAlpha(image.pixel(x, 1)) > 128 ? QLatin1Char('#') : QLatin1Char('.');
    EXPECT_EQ(row, QStringLiteral("######....######....######....######...."));
}

TEST(SpreadCircleTest, EnclosingCircleOfWorkedExamples)
{
    struct Case
    {
        QList<QPointF> points;
        double cx, cy, r;
    } cases[] = {
        {{}, 0, 0, 0},
        {{{3, 4}}, 3, 4, 0},
        {{{-3, 0}, {3, 0}}, 0, 0, 3},
        {{{1, 1}, {1, 1}, {1, 1}, {1, 1}}, 1, 1, 0},
        {{{0, 0}, {2, 0}, {5, 0}}, 2.5, 0, 2.5},
        {{{0, 0}, {4, 0}, {0, 3}}, 2, 1.5, 2.5},
        {{{0, 0}, {2, 0}, {1, 1.5}}, 1, 0.41667, 1.08333},
        {{{-3, 0}, {3, 0}, {0, 3.0 + 1e-12}}, 0, 0, 3}, // within the tolerance: no larger circle
    };
    for (const Case &c : cases) {
        for (int order = 0; order < 5; ++order) { // the search shuffles; any order gives the circle
            const SpreadCircleData circle = SpreadCirclePainter::computeMEC(c.points, Qt::red);
            EXPECT_NEAR(circle.centerX, c.cx, 1e-5) << c.points.size();
            EXPECT_NEAR(circle.centerY, c.cy, 1e-5) << c.points.size();
            EXPECT_NEAR(circle.radius, c.r, 1e-5) << c.points.size();
            EXPECT_EQ(circle.color, QColor(Qt::red));
        }
    }
}

TEST(SpreadCircleTest, CirclesSitOnTheFaceScaleWithACross)
{
    // 10 m air pistol on 360 px at zoom 1: 360 / 204 x 1.25 px per mm.
    const double s = 360.0 / 204.0 * 1.25;
    EXPECT_DOUBLE_EQ(faceScale(EventType::airPistol10m, 360, 1), s);
    EXPECT_DOUBLE_EQ(faceScale(EventType::airRifle10m, 360, 1), 7.5);
    const SpreadCirclePainter painter({{10, 0, 20, QColor(0, 0, 255)}}, EventType::airPistol10m, 1.0);
    const QImage image = render(painter, 360, 360);
    const double cx = 180 + 10 * s;
    const QColor outline = at(image, cx + 20 * s, 180);
    EXPECT_GT(outline.alpha(), 150);
    EXPECT_EQ(outline.blue(), 255);
    EXPECT_EQ(outline.red(), 0);
    EXPECT_EQ(at(image, cx + 10 * s, 170).alpha(), 20); // the faint disc
    EXPECT_GT(at(image, cx, 180).red(), 200);            // the white cross
    EXPECT_EQ(paintedPixels(render(SpreadCirclePainter({}, EventType::airPistol10m, 1.0), 100, 100)), 0);
}

TEST(HeatmapTest, NeighbourCountsMatchEveryPairCompared)
{
    std::mt19937 random(7);
    auto bruteForce = [](const QList<QPointF> &points) {
        std::vector<int> counts(size_t(points.size()), 0);
        for (qsizetype i = 0; i < points.size(); ++i)
            for (qsizetype k = 0; k < points.size(); ++k) {
                const double dx = points[i].x() - points[k].x(), dy = points[i].y() - points[k].y();
                counts[size_t(i)] += k != i && dx * dx + dy * dy <= 64.0 ? 1 : 0;
            }
        return counts;
    };
    std::normal_distribution<double> dense(0.0, 2.5);   // an air rifle group
    std::normal_distribution<double> spread(0.0, 30.0); // a pistol history
    std::uniform_int_distribution<int> grid(-40, 40);
    QList<QList<QPointF>> sets(4);
    for (int i = 0; i < 3000; ++i) {
        sets[0] << QPointF(dense(random), dense(random));
        sets[1] << QPointF(spread(random), spread(random));
        sets[2] << QPointF(grid(random) * 0.5, grid(random) * 0.5); // many exactly 8.0 mm apart
    }
    sets[3] = {{0, 0}, {0, 0}, {1e6, 1e6}}; // coincident shots and a very long reach of the grid
    // On the edge of the reach in every direction, with the rounding of cos and sin: some of these
    // come out a hair inside 8 mm, some a hair outside, around a dense core.
    QList<QPointF> rim;
    for (int i = 0; i < 2000; ++i)
        rim << QPointF(dense(random) * 0.2, dense(random) * 0.2);
    for (int k = 0; k < 720; ++k) {
        const double angle = k * M_PI / 360.0;
        rim << QPointF(8.0 * std::cos(angle), 8.0 * std::sin(angle)) << QPointF(std::nextafter(8.0, 9.0) * std::cos(angle), 0.0);
    }
    rim << QPointF(0, 0) << QPointF(0, 0) << QPointF(0, 0);
    sets << rim;
    // Far from the centre, where the coordinates' rounding is coarser: the same group moved 5 m out.
    QList<QPointF> far;
    for (const QPointF &p : rim)
        far << p + QPointF(5000.0, -5000.0);
    sets << far;
    // Equal points only, a line (no spread across it), and clusters apart with a few stray shots.
    sets << QList<QPointF>(500, QPointF(1.5, -2.5));
    QList<QPointF> line, clusters;
    for (int i = 0; i < 1500; ++i)
        line << QPointF(0.01 * i, 3.0);
    for (int i = 0; i < 2500; ++i) {
        const QPointF centre = i % 3 == 0 ? QPointF(-30, 10) : i % 3 == 1 ? QPointF(25, 25) : QPointF(7.9, 0.1);
        clusters << centre + QPointF(dense(random) * 0.5, dense(random) * 0.5);
    }
    clusters << QPointF(400, -300) << QPointF(-2000, 0) << QPointF(392, -300);
    sets << line << clusters;
    for (const QList<QPointF> &points : sets)
        EXPECT_EQ(HeatmapTargetPainter::neighbourCounts(points, 8.0), bruteForce(points)) << points.size();
}

TEST(HeatmapTest, DiscOpacityFollowsTheNeighbours)
{
    struct Case
    {
        QList<QPointF> shots;
        std::vector<int> alphas;
    } cases[] = {
        {{{0, 0}}, {38}},
        {{{0, 0}, {8.0, 0}}, {204, 204}},
        {{{0, 0}, {8.01, 0}}, {38, 38}},
        {{{0, 0}, {3, 0}, {0, 3}, {60, 60}}, {204, 204, 204, 38}},
        {{{0, 0}, {5, 0}, {10, 0}}, {121, 204, 121}}, // 1 / 2 x 166 + 38
    };
    for (const Case &c : cases)
        EXPECT_EQ(HeatmapTargetPainter(c.shots, EventType::airPistol10m, 1.0).alphas, c.alphas) << c.shots.size();
}

TEST(HeatmapTest, DiscsSitOnTheFaceScale)
{
    const double s = 7.5; // air rifle, 360 px, zoom 1: discs of 2.25 mm = 16.875 px
    const QImage image = render(HeatmapTargetPainter({{10, -5}}, EventType::airRifle10m, 1.0), 360, 360);
    const QColor centre = at(image, 180 + 10 * s, 180 - 5 * s);
    EXPECT_EQ(centre.alpha(), 38);
    EXPECT_EQ(at(image, 180 + 10 * s + 15, 180 - 5 * s).alpha(), 38);
    EXPECT_EQ(at(image, 180 + 10 * s + 19, 180 - 5 * s).alpha(), 0);
    EXPECT_EQ(paintedPixels(render(HeatmapTargetPainter({}, EventType::airRifle10m, 1.0), 50, 50)), 0);

    const SessionOverlayPainter overlay({{QStringLiteral("a"), QColor(0, 0, 255), {{0, 0}}},
                                         {QStringLiteral("b"), QColor(0, 255, 0), {}}},
                                        EventType::airRifle10m, 2.0);
    const QImage layered = render(overlay, 360, 360);
    EXPECT_EQ(at(layered, 180, 180).alpha(), 140);
    EXPECT_GT(at(layered, 180 + 33, 180).alpha(), 0); // the disc doubles with the zoom
}

TEST(TrendPainterTest, ScoreLineJoinsOnlyCompletedNeighbours)
{
    const int w = 456, h = 240; // plot 400 x 200
    const QList<double> scores = {540, 560, 545};
    auto segmentMiddle = [&](const QImage &image) {
        // Halfway between point 0 (x 40, score 540) and point 1 (x 240, score 560): lo 538, hi 562.
        const double y0 = 216 - 2.0 / 24 * 200, y1 = 216 - 22.0 / 24 * 200;
        return at(image, 140, (y0 + y1) / 2);
    };
    const QImage joined = render(ScoreTrendPainter(scores, {}, {true, true, true}, std::nullopt, std::nullopt, 10), w, h);
    EXPECT_GT(segmentMiddle(joined).alpha(), 200);
    const QImage broken = render(ScoreTrendPainter(scores, {}, {true, false, true}, std::nullopt, std::nullopt, 10), w, h);
    EXPECT_LT(segmentMiddle(broken).alpha(), 100);
    // An unfinished session is a ring: its centre stays clear.
    EXPECT_LT(at(broken, 240, 216 - 22.0 / 24 * 200).alpha(), 100);
    // The gold personal best.
    const QImage best = render(ScoreTrendPainter(scores, {}, {true, true, true}, std::nullopt, qsizetype(1), 10), w, h);
    const QColor gold = at(best, 240, 216 - 22.0 / 24 * 200);
    EXPECT_EQ(gold, QColor(0xFF, 0xD7, 0x00));
}

TEST(TrendPainterTest, LeastSquaresAndTimingWhiskers)
{
    const auto line = GroupSizeTrendPainter::leastSquares({2.0, 4.0, 6.5});
    ASSERT_TRUE(line);
    EXPECT_DOUBLE_EQ(line->slope, 2.25);
    EXPECT_DOUBLE_EQ(line->intercept, 1.916666666666667);
    EXPECT_FALSE(GroupSizeTrendPainter::leastSquares({3.0}));

    // Averages 10 and 20 s with deviations 2 and 0: range 0..23, the first bar's whisker 8..12 s.
    const int w = 456, h = 240;
    const QImage image = render(TimingChartPainter({10, 20}, {2}, {QStringLiteral("a"), QStringLiteral("b")}, 10), w, h);
    auto yOf = [](double v) { return 216 - v / 23.0 * 200; };
    const double centre0 = 40 + 100; // slot 200: bar from 70 to 210
    EXPECT_EQ(at(image, centre0 - 30, yOf(5)), QColor(0x37, 0x41, 0x51));
    EXPECT_EQ(at(image, centre0 - 30, yOf(11)).alpha(), 0); // above the bar, beside the whisker
    EXPECT_GT(at(image, centre0, yOf(11.5)).alpha(), 150);  // the whisker
    EXPECT_EQ(at(image, centre0 + 200, yOf(21)).alpha(), 0); // no whisker on the second bar
}

TEST(DistributionPainterTest, FatigueBarsAndRingRows)
{
    const int w = 456, h = 240;
    const QImage single = render(FatigueChartPainter({{0, 95.0}}, 0, 0, 10), w, h);
    EXPECT_EQ(at(single, 40 + 0.15 * 400 + 2, 210), QColor(0x4C, 0xAF, 0x50)); // best before worst
    EXPECT_EQ(at(single, 40 + 0.15 * 400 - 2, 210).alpha(), 0);

    const QImage three = render(FatigueChartPainter({{0, 8}, {1, 9}, {2, 10}}, 2, 0, 10), w, h);
    EXPECT_EQ(at(three, 40 + 400.0 / 6, 210), QColor(0xF4, 0x43, 0x36));
    EXPECT_EQ(at(three, 40 + 400.0 / 2, 210), QColor(0x6B, 0x72, 0x80));

    // Rings: 11 rows of 20 px on 440 x 220; the most frequent ring spans W - 110 = 330 px.
    const QImage rings = render(RingDistributionPainter({{10, 10}, {9, 5}, {0, 2}}, 4, 17, 10), 440, 220);
    EXPECT_EQ(at(rings, 30 + 325, 10), QColor(0xFF, 0xD7, 0x00));
    EXPECT_EQ(at(rings, 30 + 335, 10).alpha(), 0);
    EXPECT_EQ(at(rings, 30 + 160, 30), QColor(0xC0, 0xC0, 0xC0)); // 9: half as long
    EXPECT_EQ(at(rings, 30 + 170, 30).alpha(), 0);
    EXPECT_EQ(at(rings, 30 + 50, 210), QColor(0xF4, 0x43, 0x36)); // misses in red at the bottom
    EXPECT_EQ(at(rings, 30 + 50, 50).alpha(), 0);                 // no eights
    EXPECT_EQ(RingDistributionPainter::ringColour(7), QColor(0xFF, 0x98, 0x00));
    EXPECT_EQ(paintedPixels(render(RingDistributionPainter({}, 0, 0, 10), 440, 220)), 0);
    // Shots counted but none in a ring: text only, no bar.
    const QImage textOnly = render(RingDistributionPainter({}, 0, 5, 10), 440, 220);
    EXPECT_EQ(at(textOnly, 30 + 50, 10).alpha(), 0);
    EXPECT_GT(paintedPixels(textOnly), 0);
}

// The bars are labelled by series as the report's tables and notable series count them: the
// first series is S1.
TEST(DistributionPainterTest, FatigueBarsCountTheSeriesFromOne)
{
    TextRecorder recorder(QSize(456, 240));
    {
        QPainter p(&recorder);
        FatigueChartPainter({{0, 8}, {1, 9}, {2, 10}}, 2, 0, 10).paint(p, QSizeF(456, 240));
    }
    QStringList labels;
    for (const QString &text : recorder.strings()) {
        if (text.startsWith(QLatin1Char('S')))
            labels << text;
    }
    EXPECT_EQ(labels, (QStringList{QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3")}));
}

TEST(DistributionPainterTest, RadarAndScatterGeometry)
{
    // One shot at 3 o'clock: the polygon is a line from the centre to the outer circle.
    const QImage radar = render(ClockRadarPainter({{3, 1}}, 1, 10), 400, 400);
    EXPECT_GT(at(radar, 200 + 172, 200).alpha(), 150); // vertex dot at R = 172
    EXPECT_LT(at(radar, 200 + 30, 200 - 60).alpha(), 60); // only faint grid lines away from 3 o'clock
    EXPECT_GT(at(radar, 200 + 100, 200).alpha(), 150);    // the collapsed polygon's outline
    EXPECT_EQ(paintedPixels(render(ClockRadarPainter({{3, 1}}, 0, 10), 100, 100)), 0);

    // One session of 30 s and 540: ranges 29..31 and 539..541 put the dot in the middle.
    const QImage scatter = render(ScatterPlotPainter({{30, 540}}, 10), 456, 240);
    EXPECT_EQ(at(scatter, 40 + 200, 16 + 100), QColor(0x37, 0x41, 0x51));
}

TEST(ChartPainterTest, TooSmallCanvasesAndEmptyDataDrawNothing)
{
    const ScoreTrendPainter score({540}, {QStringLiteral("Mar 5")}, {true}, std::nullopt, std::nullopt, 10);
    const GroupSizeTrendPainter group({2, 4}, {}, 10);
    const TimingChartPainter timing({10}, {}, {}, 10);
    const FatigueChartPainter fatigue({{0, 9}}, 0, 0, 10);
    const ScatterPlotPainter scatter({{30, 540}}, 10);
    for (const ChartPainter *painter : std::initializer_list<const ChartPainter *>{&score, &group, &timing, &fatigue, &scatter}) {
        EXPECT_EQ(paintedPixels(render(*painter, 56, 200)), 0);
        EXPECT_EQ(paintedPixels(render(*painter, 200, 40)), 0);
        EXPECT_GT(paintedPixels(render(*painter, 57, 41)), 0);
    }
    EXPECT_EQ(paintedPixels(render(ScoreTrendPainter({}, {}, {}, std::nullopt, std::nullopt, 10), 300, 200)), 0);
    EXPECT_EQ(paintedPixels(render(FatigueChartPainter({}, 0, 0, 10), 300, 200)), 0);
}

} // namespace

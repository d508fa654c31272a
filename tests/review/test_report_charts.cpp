// The charts of the session reports, probed pixel by pixel on their images.

#include "report_fixtures.h"
#include "review/pie_chart_report.h"
#include "review/report_charts.h"

#include "target/clock_position_analyzer.h"

#include <QPainter>

#include <numeric>

#include <gtest/gtest.h>

namespace {

// Puts every shot at the same point, with times one second apart because shots.size() grows by one
// on each pass. The integer score is the decimal one cut off, not rounded, so 10.9 gives 10.
QList<Shot> shotsWithScores(const QList<double> &scores, double x = 10, double y = 0)
{
    QList<Shot> shots;
    for (double score : scores) {
        Shot shot = ReportFixtures::shotAt(x, y, ReportFixtures::start().addSecs(shots.size()));
        shot.decimalScore = score;
        shot.score = int(score);
        shots.append(shot);
    }
    return shots;
}

Series seriesOf(const QList<Shot> &shots)
{
    Series series(0);
    series.shots = shots;
    return series;
}

// Compares channel by channel, since a smoothed line mixes with its background and seldom keeps
// its exact colour. Alpha is ignored, so a test that cares about transparency must read qAlpha
// itself.
bool near(QRgb pixel, QRgb colour, int tolerance = 40)
{
    return std::abs(qRed(pixel) - qRed(colour)) <= tolerance && std::abs(qGreen(pixel) - qGreen(colour)) <= tolerance
        && std::abs(qBlue(pixel) - qBlue(colour)) <= tolerance;
}

} // namespace

TEST(ReportCharts, NoShotsGiveNoChartAtAll)
{
    // A map that holds all twelve hours with a count of zero must be treated like an empty one, so
    // the radar is tried with this form of "no shots".
    QMap<int, int> noCounts;
    for (int hour = 1; hour <= 12; ++hour)
        noCounts.insert(hour, 0);
    EXPECT_FALSE(ReportCharts::renderScoreProgression({}, {}));
    EXPECT_FALSE(ReportCharts::renderClockProgression({}, {}));
    EXPECT_FALSE(ReportCharts::renderHeatmap({}, TargetType::airPistol, EventType::airPistol10m));
    EXPECT_FALSE(ReportCharts::renderClockRadar(noCounts, 0));
}

TEST(ReportCharts, TheScoreScalePadsTheSpanAndNeverCollapses)
{
    struct Case
    {
        QList<double> scores;
        double bottom;
        double top;
    };
    // Different scores are padded by 15% of their span on both sides: 9.0 and 10.6 span 1.6, so
    // 0.24 is taken off the bottom and added to the top. The results are then held within 0..10.9.
    const Case cases[] = {
        {{9.0, 10.6}, 8.76, 10.84},
        {{10.9, 9.9}, 9.75, 10.9}, // the top stays at 10.9
        {{0.0, 10.0}, 0.0, 10.9},  // a miss: the bottom stays at 0
        // One repeated score: half a point either side, within 0..10.9.
        {{10.0, 10.0, 10.0}, 9.5, 10.5},
        {{10.9}, 10.4, 10.9},
        {{0.0, 0.0}, 0.0, 0.5},
    };
    for (const Case &c : cases) {
        const ReportCharts::ScoreScale scale = ReportCharts::scoreScale(shotsWithScores(c.scores));
        // The expected bounds are decimal fractions that binary doubles can't hold exactly, hence
        // the small tolerance. The first score is printed to tell which case failed.
        EXPECT_NEAR(scale.bottom, c.bottom, 1e-9) << c.scores.first();
        EXPECT_NEAR(scale.top, c.top, 1e-9) << c.scores.first();
    }
}

TEST(ReportCharts, ARepeatedScoreDrawsItsLineAcrossTheMiddleOfThePlot)
{
    const QList<Shot> shots = shotsWithScores({10.0, 10.0, 10.0, 10.0});
    const std::optional<QImage> image = ReportCharts::renderScoreProgression(shots, {seriesOf(shots)});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(1070, 300));
    // Scale 9.5..10.5: every point at y = 272 - 0.5 * 256 = 144; the line runs between them.
    EXPECT_TRUE(near(image->pixel(int(ReportCharts::shotX(1, 4)), 144), 0xFF3B82F6));
    // The wider tolerance accepts a pixel where the line is blended more strongly with the white
    // behind it.
    EXPECT_TRUE(near(image->pixel(500, 144), 0xFF3B82F6, 80));
    // Well above the line the plot must be plain opaque white, so a line at the wrong height or a
    // filled area would show up here.
    EXPECT_EQ(image->pixel(500, 60), 0xFFFFFFFF);
}

TEST(ReportCharts, ShotsAtThreeOClockMakeAFlatClockLineAndOneRadarVertex)
{
    const QList<Shot> shots = shotsWithScores(QList<double>(40, 9.5), 12, 0);
    // The uneven split of 10 and 30 shots puts the separator off centre, at x = 36 + 255 = 291 in
    // integer arithmetic, so a line drawn at the middle of the plot can't pass for it.
    const QList<Series> series{seriesOf(shots.mid(0, 10)), seriesOf(shots.mid(10))};
    const std::optional<QImage> clock = ReportCharts::renderClockProgression(shots, series);
    ASSERT_TRUE(clock);
    // Hour 3 at y = 272 - 3 / 12 * 256 = 208.
    EXPECT_TRUE(near(clock->pixel(int(ReportCharts::shotX(20, 40)), 208), 0xFF0F766E));
    // In the same column, y = 150 falls between hour 5 (about 165) and hour 6 (144). It stays
    // white only if the clock line really is flat at hour 3.
    EXPECT_EQ(clock->pixel(int(ReportCharts::shotX(20, 40)), 150), 0xFFFFFFFF);
    // The separator before the second series at 36 + 10 / 40 * 1022.
    EXPECT_TRUE(near(clock->pixel(36 + 10 * 1022 / 40, 100), 0xFFD1D5DB, 25));

    const std::optional<QImage> radar = ReportCharts::renderClockRadar(ClockPositionAnalyzer::analyzeClockPositions(shots), 40);
    ASSERT_TRUE(radar);
    EXPECT_EQ(radar->size(), QSize(500, 500));
    // With all 40 shots at hour 3, that vertex lies at full radius, 220 pixels to the right of the
    // centre (250, 250).
    EXPECT_TRUE(near(radar->pixel(470, 250), 0xFF3B82F6));
    // Away from rings, spokes and the polygon the radar is transparent.
    EXPECT_EQ(qAlpha(radar->pixel(300, 400)), 0);
}

TEST(ReportCharts, TheHeatmapPutsATranslucentRedDiscWhereTheShotIs)
{
    const QList<Shot> shots{ReportFixtures::shotAt(0, 0, ReportFixtures::start())};
    const std::optional<QImage> withEvent = ReportCharts::renderHeatmap(shots, TargetType::airPistol, EventType::airPistol10m);
    const std::optional<QImage> withoutEvent = ReportCharts::renderHeatmap(shots, TargetType::airRifle, std::nullopt);
    // The event is optional, so both forms must give an image, each with the shot at (0, 0)
    // landing on the image centre.
    for (const std::optional<QImage> &image : {withEvent, withoutEvent}) {
        ASSERT_TRUE(image);
        const QRgb centre = image->pixel(250, 250);
        // The disc lets the target show through, so its exact colour depends on what lies below.
        // Only the surplus of red over the other channels is checked.
        EXPECT_GT(qRed(centre), qGreen(centre) + 50);
        EXPECT_GT(qRed(centre), qBlue(centre) + 50);
    }
}

TEST(ReportCharts, PieEntriesOrderScoresDownAndClockHoursByCountAtMostSix)
{
    QMap<int, int> scores{{0, 0}, {7, 2}, {9, 5}, {10, 1}};
    QList<int> keys;
    for (const ReportCharts::PieEntry &entry : ReportCharts::scorePieEntries(scores))
        keys << entry.key;
    // Score 0 has no shots and is left out. The order follows the score and not the count: 10 with
    // one shot comes before 9 with five.
    EXPECT_EQ(keys, (QList<int>{10, 9, 7}));

    QMap<int, int> clock;
    for (int hour = 1; hour <= 12; ++hour)
        clock.insert(hour, 0);
    clock[2] = 3;
    clock[9] = 5;
    clock[4] = 3; // equal to hour 2: the lower hour comes first
    clock[5] = 1;
    clock[6] = 1;
    clock[7] = 1;
    clock[11] = 1;
    keys.clear();
    for (const ReportCharts::PieEntry &entry : ReportCharts::clockPieEntries(clock))
        keys << entry.key;
    // Seven hours have shots but only six fit. Hours 5, 6, 7 and 11 tie at one shot each, and the
    // lower hour wins a tie, so 11 is dropped.
    EXPECT_EQ(keys, (QList<int>{9, 2, 4, 5, 6, 7}));
    EXPECT_EQ(ReportCharts::clockColor(12).rgb(), 0xFFEC4899);
    EXPECT_EQ(ReportCharts::scoreColor(3).rgb(), 0xFF6B7280);
}

TEST(ReportCharts, APieChartCountsNoNegativeScore)
{
    QList<Shot> shots = shotsWithScores({10.2, 9.1});
    // Only the integer score is made negative. The shot keeps its valid decimal score and
    // position, so the counts must leave it out because of this field alone.
    shots[1].score = -1;
    const QMap<int, int> scores = PieChartReport::scoreCounts(shots);
    const QMap<int, int> clock = PieChartReport::clockCounts(shots);
    EXPECT_EQ(scores.value(10), 1);
    EXPECT_EQ(std::accumulate(scores.begin(), scores.end(), 0), 1);
    // Both shots lie at the same clock position, so a sum of 1 shows that the negative one is left
    // out of the hours as well as the scores.
    EXPECT_EQ(std::accumulate(clock.begin(), clock.end(), 0), 1);
}

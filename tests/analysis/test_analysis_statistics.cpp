// The statistics over reduced sessions, against worked values.

#include "analysis/analysis_service.h"

#include "analysis_test_support.h"

#include <gtest/gtest.h>

using namespace analysis;
using namespace analysis_test;

namespace {

// Feeds small hand-built session lists to the static functions of AnalysisService and compares the
// results with figures worked out by hand. The support helper point() builds a session from a
// category, a score, a day index and optional series; a test then sets the further fields its
// figures depend on, such as shots or mean radius. completedScores() turns a list of scores into
// completed sessions whose day is the list index, so the last score is the newest. The tests share
// no state and need no order among themselves.
QList<SessionDataPoint> completedScores(const QList<double> &scores)
{
    QList<SessionDataPoint> list;
    for (qsizetype i = 0; i < scores.size(); ++i)
        list << point(SessionCategory::completed, scores[i], int(i));
    return list;
}

// Without sessions a mean or rate would be 0 / 0, and a NaN fails the comparison with 0.0, so the
// empty list has to be caught before any division. The best has no date at all, since a default
// date could pass for a real one.
TEST(AnalysisSummaryTest, NoSessionsGiveZerosAndAStableTrend)
{
    const AnalysisSummary s = AnalysisService::computeSummary({}, true);
    EXPECT_EQ(s.totalSessions, 0);
    EXPECT_EQ(s.averageScore, 0.0);
    EXPECT_EQ(s.personalBest, 0.0);
    EXPECT_FALSE(s.personalBestDate.has_value());
    EXPECT_EQ(s.innerTenRate, 0.0);
    EXPECT_EQ(s.completionRate, 0.0);
    EXPECT_EQ(s.stdDev, 0.0);
    EXPECT_EQ(s.trend, TrendDirection::stable);
}

// The difference d is the mean of the newest five scores minus the mean of all scores: above 1 is
// improving, below -1 declining, between them stable. The third case gives 2722 / 5 - 3274 / 6 =
// 544.4 - 545.67 = -1.27. With five scores or fewer both means cover the same list, so d is 0
// however much the scores jump.
TEST(AnalysisSummaryTest, TrendComparesTheNewestFiveWithTheAverage)
{
    struct Case
    {
        QList<double> scores;
        TrendDirection trend;
    } cases[] = {
        {{540, 540, 540, 550, 552, 552}, TrendDirection::improving}, // d = 546.8 - 545.67 = 1.13
        {{542, 540, 540, 550, 552, 552}, TrendDirection::stable},    // d = 546.8 - 546 = 0.8
        {{552, 552, 550, 540, 540, 540}, TrendDirection::declining},
        {{500, 600, 520, 580, 590}, TrendDirection::stable}, // five or fewer: all of them are the newest
        {{560, 500}, TrendDirection::stable},
        {{540, 540, 540, 540, 540, 546}, TrendDirection::stable}, // d = 541.2 - 541 is within 1
    };
    for (const Case &c : cases)
        EXPECT_EQ(AnalysisService::computeSummary(completedScores(c.scores), true).trend, c.trend) << c.scores.size();
}

TEST(AnalysisSummaryTest, FiguresOverCategories)
{
    QList<SessionDataPoint> list = completedScores({560.5, 550.5, 560.5});
    list[0].innerTens = 3;
    list[0].matchShots = 60;
    // Differs from matchShots on purpose, which keeps the two counts apart in the results: the
    // inner ten rate divides by match shots, 60 + 20 = 80, while totalShots adds the shots fired,
    // 70 + 20 = 90.
    list[0].shotsFired = 70;
    SessionDataPoint unfinished = point(SessionCategory::unfinished, 200, 10);
    unfinished.innerTens = 1;
    unfinished.matchShots = 20;
    unfinished.shotsFired = 20;
    // At 900 this score is above the completed ones, so the average and the best would both show
    // it if practice sessions entered them.
    SessionDataPoint practice = point(SessionCategory::practice, 900, 11);
    list << unfinished << practice;

    const AnalysisSummary decimal = AnalysisService::computeSummary(list, true);
    EXPECT_EQ(decimal.totalSessions, 5);
    EXPECT_EQ(decimal.completedSessions, 3);
    EXPECT_EQ(decimal.unfinishedSessions, 1);
    EXPECT_EQ(decimal.practiceSessions, 1);
    EXPECT_DOUBLE_EQ(decimal.averageScore, (560.5 + 550.5 + 560.5) / 3.0);
    EXPECT_DOUBLE_EQ(decimal.personalBest, 560.5);
    EXPECT_EQ(decimal.personalBestDate, list[2].date); // the later of two equal bests
    EXPECT_DOUBLE_EQ(decimal.innerTenRate, 4.0 / 80.0 * 100.0);
    EXPECT_EQ(decimal.totalShots, 90);
    // 3 completed of 3 completed and 1 unfinished. Counting the practice session in the
    // denominator would give 60.
    EXPECT_DOUBLE_EQ(decimal.completionRate, 75.0);
    // The deviation divides by n, not n - 1: around the mean 557.17 the scores lie 3.33, -6.67 and
    // 3.33 away, which gives about 4.71. The tolerance allows for rounding in the squares and the
    // root.
    EXPECT_NEAR(decimal.stdDev, std::sqrt((2 * std::pow(10.0 / 3.0, 2) + std::pow(20.0 / 3.0, 2)) / 3.0), 1e-9);

    const AnalysisSummary integer = AnalysisService::computeSummary(list, false);
    // The flag chooses between decimal and integer scores, so with false the best of 560.5 is
    // reported as 560.
    EXPECT_DOUBLE_EQ(integer.personalBest, 560.0);

    // Only an unfinished session: no average or best, but its shots count.
    const AnalysisSummary lone = AnalysisService::computeSummary({unfinished}, true);
    EXPECT_EQ(lone.completionRate, 0.0);
    EXPECT_EQ(lone.averageScore, 0.0);
    EXPECT_EQ(lone.personalBest, 0.0);
    EXPECT_DOUBLE_EQ(lone.innerTenRate, 5.0);
}

// With an odd number of series the middle one belongs to the second half: seven series split into
// 90, 92, 94 (mean 92) and 96, 98, 100, 102 (mean 99). A single series would leave the first half
// empty, so its average stands for both halves and the change is 0.
TEST(FatigueAnalysisTest, HalvesBestAndWorstPositions)
{
    struct Case
    {
        QList<double> series;
        double first;
        double second;
        int best;
        int worst;
    } cases[] = {
        {{90, 92, 94, 96, 98, 100}, 92, 98, 5, 0},
        {{90, 92, 94, 96, 98, 100, 102}, 92, 99, 6, 0},
        {{95}, 95, 95, 0, 0},
        {{95, 95, 95, 95}, 95, 95, 3, 3}, // equal averages: the higher position for both
    };
    for (const Case &c : cases) {
        const FatigueAnalysis f =
            AnalysisService::computeFatigueAnalysis({point(SessionCategory::completed, 0, 0, c.series)}, true);
        EXPECT_EQ(f.positionAverages.size(), c.series.size());
        EXPECT_DOUBLE_EQ(f.firstHalfAvg, c.first) << c.series.size();
        EXPECT_DOUBLE_EQ(f.secondHalfAvg, c.second) << c.series.size();
        EXPECT_DOUBLE_EQ(f.changePercent, (c.second - c.first) / c.first * 100.0);
        EXPECT_EQ(f.bestPosition, c.best);
        EXPECT_EQ(f.worstPosition, c.worst);
    }
}

TEST(FatigueAnalysisTest, PositionsSkipSightingSeriesAndAverageOverCompletedSessions)
{
    SessionDataPoint a = point(SessionCategory::completed, 0, 0, {90, 80});
    // Placed in front so that it shifts the list index of the real series. The 90 must still land
    // on position 0, which fails if positions are taken from the list index.
    a.series.prepend({0, 0, 0, 0, true}); // sighting only: not a position
    const SessionDataPoint b = point(SessionCategory::completed, 0, 1, {100});
    const SessionDataPoint practice = point(SessionCategory::practice, 0, 2, {10, 10});
    const FatigueAnalysis f = AnalysisService::computeFatigueAnalysis({a, b, practice}, true);
    // Position 0 is (90 + 100) / 2 = 95. Position 1 exists only in the first session, so it is
    // divided by 1, not by the number of sessions. The practice tens would pull both down.
    EXPECT_EQ(f.positionAverages, (QMap<int, double>{{0, 95.0}, {1, 80.0}}));
    EXPECT_EQ(f.bestPosition, 0);
    EXPECT_EQ(f.worstPosition, 1);

    const FatigueAnalysis none = AnalysisService::computeFatigueAnalysis({practice}, true);
    EXPECT_TRUE(none.positionAverages.isEmpty());
    // With no positions the first half's average gives no divisor, so the change has to be a plain
    // 0.
    EXPECT_EQ(none.changePercent, 0.0);
}

// Full series are compared: an unfinished one (8 shots of a practice's 10) stands lowest only where
// no series is full, and then says it is unfinished.
TEST(NotableSeriesTest, TiesKeepTheEarliestAndPracticeTakesPart)
{
    const SessionDataPoint first = point(SessionCategory::completed, 0, 0, {98, 95});
    const SessionDataPoint second = point(SessionCategory::completed, 0, 1, {98, 97});
    SessionDataPoint practice = point(SessionCategory::practice, 0, 2, {90}, MatchMode::practice);
    practice.series.append({1, 77.2, 77, 8, false}); // unfinished: does not qualify beside full ones
    practice.series.append({2, 0, 0, 0, false});     // no shot: does not qualify
    // The two 98s tie for best and the earlier session keeps it. The lowest is the practice
    // session's 90, because the 77.2 and the empty series do not qualify.
    const auto [best, lowest] = AnalysisService::findNotableSeries({first, second, practice}, true);
    ASSERT_TRUE(best && lowest);
    EXPECT_EQ(best->date, first.date);
    EXPECT_EQ(best->seriesNumber, 0);
    EXPECT_DOUBLE_EQ(lowest->score, 90);
    EXPECT_TRUE(lowest->isPractice);
    // The text counts series from 1 while seriesNumber counts from 0.
    EXPECT_TRUE(lowest->description().startsWith(QStringLiteral("Series 1 (Practice, ")));
    EXPECT_FALSE(lowest->description().contains(QStringLiteral("unfinished")));

    SessionDataPoint started = point(SessionCategory::practice, 0, 3, {}, MatchMode::practice);
    started.series.append({0, 77.2, 77, 8, false});
    const auto [onlyBest, onlyLowest] = AnalysisService::findNotableSeries({started}, true);
    ASSERT_TRUE(onlyBest && onlyLowest);
    EXPECT_DOUBLE_EQ(onlyLowest->score, 77.2);
    EXPECT_TRUE(onlyLowest->description().endsWith(QStringLiteral(", unfinished)"))) << onlyLowest->description().toStdString();

    const auto [noBest, noLowest] = AnalysisService::findNotableSeries({}, true);
    EXPECT_FALSE(noBest || noLowest);
}

TEST(ShotDistributionTest, ClockHoursCountScoringShotsAndRingsCountEveryShot)
{
    SessionDataPoint p = point(SessionCategory::completed, 0, 0);
    // The last plain number is the clock hour and the flag before it marks an inner ten. The third
    // shot carries hour 6 but scores 0, so it can show whether misses are filtered.
    p.shots = {{0, -10, 10, 10.5, true, 12, {}}, {10, 0, 9, 9.2, false, 3, {}}, {0, 50, 0, 0, false, 6, {}}};
    const ClockPositionData clock = AnalysisService::computeClockPositions({p});
    EXPECT_EQ(clock.total, 2);
    // All twelve hours have an entry even when no shot fell there, and the keys run up to 12, so
    // the hour itself is the key.
    EXPECT_EQ(clock.counts.size(), 12);
    EXPECT_EQ(clock.counts[12], 1);
    EXPECT_EQ(clock.counts[3], 1);
    EXPECT_EQ(clock.counts[6], 0); // the miss is in no hour

    const RingDistribution rings = AnalysisService::computeRingDistribution({p});
    // Rings 0 to 10, with a miss counted in ring 0. An inner ten is also counted in ring 10, so
    // innerTens must not be added to the total again.
    EXPECT_EQ(rings.counts.size(), 11);
    EXPECT_EQ(rings.counts[0], 1);
    EXPECT_EQ(rings.counts[10], 1);
    EXPECT_EQ(rings.innerTens, 1);
    EXPECT_EQ(rings.total, 3);

    const RingDistribution empty = AnalysisService::computeRingDistribution({});
    EXPECT_EQ(empty.counts, (QMap<int, int>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}}));
}

TEST(PracticeVsCompetitionTest, PlainMeansPerGroupAndDecimalPerShot)
{
    SessionDataPoint practice = point(SessionCategory::practice, 190, 0);
    practice.meanRadius = 4;
    practice.avgInterval = 0; // counts in the mean
    practice.matchShots = 20;
    SessionDataPoint practice2 = point(SessionCategory::practice, 100, 1);
    practice2.meanRadius = 2;
    practice2.avgInterval = 30;
    practice2.matchShots = 10;
    SessionDataPoint match = point(SessionCategory::unfinished, 98, 2);
    // An unfinished match falls into the competition group; only practice sessions form the other
    // one.
    match.meanRadius = 3;
    match.avgInterval = 40;
    match.matchShots = 10;

    // Radius and interval are means over sessions, the interval being (0 + 30) / 2 = 15. The score
    // per shot pools the group first: 290 / 30 = 9.67, where the mean of 9.5 and 10 would be 9.75.
    const auto stats = AnalysisService::practiceVsCompetitionStats({practice, practice2, match});
    const QList<std::pair<QString, double>> expected = {
        {QStringLiteral("practiceAvgRadius"), 3.0},      {QStringLiteral("competitionAvgRadius"), 3.0},
        {QStringLiteral("practiceAvgInterval"), 15.0},   {QStringLiteral("competitionAvgInterval"), 40.0},
        {QStringLiteral("practiceAvgPerShot"), 290.0 / 30.0}, {QStringLiteral("competitionAvgPerShot"), 9.8},
    };
    ASSERT_EQ(stats.size(), expected.size());
    for (qsizetype i = 0; i < stats.size(); ++i) {
        EXPECT_EQ(stats[i].first, expected[i].first);
        EXPECT_DOUBLE_EQ(stats[i].second, expected[i].second) << qPrintable(stats[i].first);
    }
    const auto practiceOnly = AnalysisService::practiceVsCompetitionStats({practice});
    // Names and order stay fixed when a group is empty: the competition figures sit at the odd
    // indices and are 0.
    EXPECT_EQ(practiceOnly[1].second, 0.0);
    EXPECT_EQ(practiceOnly[3].second, 0.0);
    EXPECT_EQ(practiceOnly[5].second, 0.0);
}

} // namespace

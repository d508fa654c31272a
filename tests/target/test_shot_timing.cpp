// Shot rhythm from timestamps, and clock hours of positions.

#include "target/clock_position_analyzer.h"
#include "target/shot_timing_analyzer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace std::chrono_literals;

namespace {

const QDateTime kStart(QDate(2026, 3, 1), QTime(10, 0));

// Shots fired at the given offsets (ms) from a fixed start.
QList<Shot> firedAt(std::initializer_list<qint64> offsetsMs)
{
    QList<Shot> shots;
    for (qint64 ms : offsetsMs) {
        Shot shot;
        shot.score = 9;
        shot.timestamp = kStart.addMSecs(ms);
        shots.append(shot);
    }
    return shots;
}

TEST(ShotTimingAnalyzer, AverageDropsEachGapsFraction)
{
    EXPECT_FALSE(ShotTimingAnalyzer::getAverageShotInterval({}).has_value());
    EXPECT_FALSE(ShotTimingAnalyzer::getAverageShotInterval(firedAt({0})).has_value());
    EXPECT_EQ(ShotTimingAnalyzer::getAverageShotInterval(firedAt({0, 1900, 3800})), 1s);
    EXPECT_EQ(ShotTimingAnalyzer::getAverageShotInterval(firedAt({0, 10000, 30000})), 15s);
    // 7 s over two gaps: the remainder is dropped.
    EXPECT_EQ(ShotTimingAnalyzer::getAverageShotInterval(firedAt({0, 3000, 7000})), 3s);
    // Out of time order: negative gaps truncate toward zero.
    EXPECT_EQ(ShotTimingAnalyzer::getAverageShotInterval(firedAt({5000, 0})), -5s);
}

TEST(ShotTimingAnalyzer, QuickAndSlowBoundsAreStrict)
{
    const QList<Shot> s = firedAt({0, 5000, 5001, 4999, 15000, 15001});
    // Average 10 s: quick below 5 s, slow above 15 s; exactly on a bound is neither.
    struct Case {
        qint64 gapMs;
        bool quick;
        bool slow;
        QColor colour;
    };
    for (const Case c : {Case{4999, true, false, QColor(0xF5, 0x7C, 0x00)}, Case{5000, false, false, QColor(0x61, 0x61, 0x61)},
                         Case{15000, false, false, QColor(0x61, 0x61, 0x61)},
                         Case{15001, false, true, QColor(0x37, 0x41, 0x51)}}) {
        const QList<Shot> pair = firedAt({0, c.gapMs});
        EXPECT_EQ(ShotTimingAnalyzer::isQuickShot(pair[1], pair[0], 10s), c.quick) << c.gapMs;
        EXPECT_EQ(ShotTimingAnalyzer::isSlowShot(pair[1], pair[0], 10s), c.slow) << c.gapMs;
        EXPECT_EQ(ShotTimingAnalyzer::getTimingColor(pair[1], pair[0], 10s), c.colour) << c.gapMs;
    }
    // An odd average scales to whole microseconds: half of 3 s is 1.5 s.
    const QList<Shot> pair = firedAt({0, 1499});
    EXPECT_TRUE(ShotTimingAnalyzer::isQuickShot(pair[1], pair[0], 3s));
}

TEST(ShotTimingAnalyzer, ConsistencyScore)
{
    EXPECT_EQ(ShotTimingAnalyzer::getTimingConsistencyScore(firedAt({0, 1000})), 100.0);
    EXPECT_NEAR(ShotTimingAnalyzer::getTimingConsistencyScore(firedAt({0, 10000, 30000})), 250.0 / 3.0, 1e-9);
    EXPECT_EQ(ShotTimingAnalyzer::getTimingConsistencyScore(firedAt({0, 4000, 8000, 12000})), 100.0);
    // Gaps of 1 s and 9 s around an average of 5 s: deviation 0.8 each, score 60.
    EXPECT_NEAR(ShotTimingAnalyzer::getTimingConsistencyScore(firedAt({0, 1000, 10000})), 60.0, 1e-9);
    // Gaps 0, 0, 0, 60 s: deviations 1, 1, 1, 3 from 15 s, score 25.
    EXPECT_NEAR(ShotTimingAnalyzer::getTimingConsistencyScore(firedAt({0, 0, 0, 0, 60000})), 25.0, 1e-9);
    // Out of time order, gaps 10 s and -8 s around an average of 1 s: far below 0, clamped.
    EXPECT_EQ(ShotTimingAnalyzer::getTimingConsistencyScore(firedAt({0, 10000, 2000})), 0.0);
    // An average of zero whole seconds: regular only when every gap is under a millisecond.
    EXPECT_EQ(ShotTimingAnalyzer::getTimingConsistencyScore(firedAt({0, 0, 0})), 100.0);
    EXPECT_EQ(ShotTimingAnalyzer::getTimingConsistencyScore(firedAt({0, 300, 600})), 0.0);
}

TEST(ShotTimingAnalyzer, SeriesStats)
{
    const SeriesTimingStats empty = ShotTimingAnalyzer::getSeriesTimingStats({});
    EXPECT_EQ(empty.fastestInterval, 0us);
    EXPECT_EQ(empty.quickShots + empty.slowShots + empty.normalShots, 0);

    const SeriesTimingStats single = ShotTimingAnalyzer::getSeriesTimingStats(firedAt({0}));
    EXPECT_EQ(single.slowestInterval, 0us);
    EXPECT_EQ(single.averageInterval, 0us);
    EXPECT_EQ(single.quickShots + single.slowShots + single.normalShots, 0);

    // 0, 1.9, 3.8 s: average 1 s, and both 1.9 s gaps are slow.
    const SeriesTimingStats rhythm = ShotTimingAnalyzer::getSeriesTimingStats(firedAt({0, 1900, 3800}));
    EXPECT_EQ(rhythm.averageInterval, 1s);
    EXPECT_EQ(rhythm.slowShots, 2);
    EXPECT_EQ(rhythm.quickShots, 0);
    EXPECT_EQ(rhythm.normalShots, 0);

    // Gaps 2, 10, 12, 40 s: average 16 s; fastest and slowest at full resolution.
    const SeriesTimingStats mixed = ShotTimingAnalyzer::getSeriesTimingStats(firedAt({0, 2000, 12000, 24000, 64000}));
    EXPECT_EQ(mixed.averageInterval, 16s);
    EXPECT_EQ(mixed.fastestInterval, 2s);
    EXPECT_EQ(mixed.slowestInterval, 40s);
    EXPECT_EQ(mixed.quickShots, 1);  // 2 s < 8 s
    EXPECT_EQ(mixed.slowShots, 1);   // 40 s > 24 s
    EXPECT_EQ(mixed.normalShots, 2); // 10 s and 12 s
}

TEST(ShotTimingAnalyzer, FormatDuration)
{
    EXPECT_EQ(ShotTimingAnalyzer::formatDuration(0s), QStringLiteral("0m 00s"));
    EXPECT_EQ(ShotTimingAnalyzer::formatDuration(307s), QStringLiteral("5m 07s"));
    EXPECT_EQ(ShotTimingAnalyzer::formatDuration(59min + 59s + 999ms), QStringLiteral("59m 59s"));
    EXPECT_EQ(ShotTimingAnalyzer::formatDuration(3600s), QStringLiteral("1h 00m 00s"));
    EXPECT_EQ(ShotTimingAnalyzer::formatDuration(1h + 2min + 3s), QStringLiteral("1h 02m 03s"));
    EXPECT_EQ(ShotTimingAnalyzer::formatDuration(26h + 5s), QStringLiteral("26h 00m 05s"));
}

TEST(ClockPositionAnalyzer, HoursOfPositions)
{
    struct Case {
        double x, y;
        int hour;
    };
    const auto at = [](double degreesFromTwelve) {
        const double a = degreesFromTwelve * M_PI / 180.0;
        return std::pair(10 * std::sin(a), -10 * std::cos(a));
    };
    const Case cases[] = {
        {0, -5, 12}, {5, 0, 3}, {0, 5, 6}, {-5, 0, 9}, {0, 0, 3}, {-0.0, -0.0, 3},
        {at(15).first, at(15).second, 1}, {at(14.9).first, at(14.9).second, 12},
        {at(345).first, at(345).second, 12}, {at(344.9).first, at(344.9).second, 11},
        {at(44.9).first, at(44.9).second, 1}, {at(200).first, at(200).second, 7},
        // The diagonals lie exactly half-way between two hours: halves round away from zero.
        {5, -5, 2}, {5, 5, 5}, {-5, 5, 8}, {-5, -5, 11},
        // A position that is not a number reads as the centre, never as an hour outside 1..12.
        {NAN, 4, 3}, {4, NAN, 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ClockPositionAnalyzer::getClockPosition(c.x, c.y), c.hour) << c.x << "," << c.y;
}

TEST(ClockPositionAnalyzer, CountsEveryHour)
{
    const QMap<int, int> none = ClockPositionAnalyzer::analyzeClockPositions({});
    EXPECT_EQ(none.keys(), QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    for (int count : none)
        EXPECT_EQ(count, 0);

    QList<Shot> shots = firedAt({0, 0, 0, 0});
    shots[0].y = -4;           // 12
    shots[1].x = 4;            // 3
    shots[2].y = -7;           // 12
    shots[3].miss = true;      // a miss at the centre still counts: 3
    const QMap<int, int> counts = ClockPositionAnalyzer::analyzeClockPositions(shots);
    EXPECT_EQ(counts.value(12), 2);
    EXPECT_EQ(counts.value(3), 2);
    EXPECT_EQ(counts.value(6), 0);
}

} // namespace

#pragma once

#include "data/shot.h"

#include <QColor>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

// The timing figures of one series.
struct SeriesTimingStats {
    std::chrono::microseconds fastestInterval{0};
    std::chrono::microseconds slowestInterval{0};
    std::chrono::microseconds averageInterval{0};
    int quickShots = 0;
    int slowShots = 0;
    int normalShots = 0;
};

// The rhythm of a list of shots in firing order, from their timestamps. An interval is the later
// shot's timestamp minus the earlier one's, at microsecond resolution (negative when the shots are
// out of time order).
class ShotTimingAnalyzer
{
public:
    // Every interval cut to whole seconds, summed, then divided by the number of intervals with
    // the remainder dropped. Absent for fewer than two shots.
    static std::optional<std::chrono::seconds> getAverageShotInterval(const QList<Shot> &shots);
    // The interval from previous to shot is strictly shorter than half the average.
    static bool isQuickShot(const Shot &shot, const Shot &previous, std::chrono::seconds average);
    // The interval from previous to shot is strictly longer than 1.5 times the average.
    static bool isSlowShot(const Shot &shot, const Shot &previous, std::chrono::seconds average);
    // Orange 700 for a quick interval, dark slate for a slow one, grey 700 otherwise.
    static QColor getTimingColor(const Shot &shot, const Shot &previous, std::chrono::seconds average);
    // 100 minus half the mean relative deviation of the intervals from the average, in percent,
    // clamped to 0..100; 100.0 for two shots or fewer.
    static double getTimingConsistencyScore(const QList<Shot> &shots);
    static SeriesTimingStats getSeriesTimingStats(const QList<Shot> &shots);
    // "5m 07s" below an hour, "1h 02m 03s" from an hour on.
    static QString formatDuration(std::chrono::microseconds duration);

    // The interval between two shots.
    static std::chrono::microseconds interval(const Shot &previous, const Shot &shot);
};

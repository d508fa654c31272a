/*
 * Derives a firing rhythm from the timestamps of neighbouring shots. Differences are taken in
 * microseconds, but the average they are measured against is in whole seconds, so the two are
 * brought to one unit before they are compared. The limits for quick and slow, half and 1.5 times
 * that average, serve both the colour of a single shot and the counts of a series. Nothing is
 * stored between calls, and shots are taken in list order without sorting.
 */
#include "target/shot_timing_analyzer.h"

#include <algorithm>
#include <cmath>

using std::chrono::duration_cast;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::seconds;

namespace {

// The average scaled by a factor, rounded to whole microseconds.
microseconds scaled(seconds average, double factor)
{
    // Going through microseconds keeps the fraction: 5 s times 0.5 gives 2,500,000 µs, where whole
    // seconds could only hold 2 s or 3 s.
    return microseconds(std::llround(double(microseconds(average).count()) * factor));
}

// Timestamps carry milliseconds; intervals are kept in microseconds.
long long shotTimeMicros(const Shot &shot) { return shot.timestamp.toMSecsSinceEpoch() * 1000; }

QString twoDigits(long long value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

} // namespace

microseconds ShotTimingAnalyzer::interval(const Shot &previous, const Shot &shot)
{
    return microseconds(shotTimeMicros(shot) - shotTimeMicros(previous));
}

std::optional<seconds> ShotTimingAnalyzer::getAverageShotInterval(const QList<Shot> &shots)
{
    if (shots.size() < 2)
        return std::nullopt;
    long long sum = 0;
    // Cutting each gap before the sum loses its fraction: two gaps of 1.9 s count as 1 + 1, so the
    // average is 1 s.
    for (qsizetype i = 1; i < shots.size(); ++i)
        sum += duration_cast<seconds>(interval(shots[i - 1], shots[i])).count(); // toward zero
    return seconds(sum / (shots.size() - 1));
}

bool ShotTimingAnalyzer::isQuickShot(const Shot &shot, const Shot &previous, seconds average)
{
    return interval(previous, shot) < scaled(average, 0.5);
}

bool ShotTimingAnalyzer::isSlowShot(const Shot &shot, const Shot &previous, seconds average)
{
    return interval(previous, shot) > scaled(average, 1.5);
}

QColor ShotTimingAnalyzer::getTimingColor(const Shot &shot, const Shot &previous, seconds average)
{
    if (isQuickShot(shot, previous, average))
        return QColor(0xF5, 0x7C, 0x00);
    if (isSlowShot(shot, previous, average))
        return QColor(0x37, 0x41, 0x51);
    return QColor(0x61, 0x61, 0x61);
}

double ShotTimingAnalyzer::getTimingConsistencyScore(const QList<Shot> &shots)
{
    if (shots.size() <= 2)
        return 100.0;
    // The average is absent only below two shots, and at least three get here, so the dereference
    // needs no check.
    const long long averageMs = milliseconds(*getAverageShotInterval(shots)).count();
    const qsizetype pairs = shots.size() - 1;
    double deviationSum = 0.0;
    bool anyGap = false;
    for (qsizetype i = 1; i < shots.size(); ++i) {
        const long long gapMs = duration_cast<milliseconds>(interval(shots[i - 1], shots[i])).count();
        // Dividing by a zero average is avoided here; the loop then only notes whether a gap
        // reached a millisecond in either direction.
        if (averageMs == 0) {
            anyGap = anyGap || gapMs != 0;
            continue;
        }
        deviationSum += std::abs(double(gapMs - averageMs)) / double(averageMs);
    }
    // An average of zero whole seconds leaves nothing to measure against: every gap under a
    // millisecond is perfectly regular, any longer gap deviates without bound.
    if (averageMs == 0)
        return anyGap ? 0.0 : 100.0;
    // Gaps of 4 s and 6 s average 5 s and deviate by 0.2 each: 0.4 / 2 pairs / 2 = 0.1, which
    // scores 90.
    const double score = (1.0 - deviationSum / double(pairs) / 2.0) * 100.0;
    return std::clamp(score, 0.0, 100.0);
}

SeriesTimingStats ShotTimingAnalyzer::getSeriesTimingStats(const QList<Shot> &shots)
{
    SeriesTimingStats stats;
    if (shots.isEmpty())
        return stats;
    const std::optional<seconds> average = getAverageShotInterval(shots);
    for (qsizetype i = 1; i < shots.size(); ++i) {
        const microseconds d = interval(shots[i - 1], shots[i]);
        // The first interval sets both extremes, because the zero defaults would otherwise beat
        // every positive interval as the fastest.
        if (i == 1 || d < stats.fastestInterval)
            stats.fastestInterval = d;
        if (i == 1 || d > stats.slowestInterval)
            stats.slowestInterval = d;
        if (!average)
            continue;
        // A gap exactly on a limit is normal: with an average of 4 s, both 2 s and 6 s count as
        // normal.
        if (d < scaled(*average, 0.5))
            ++stats.quickShots;
        else if (d > scaled(*average, 1.5))
            ++stats.slowShots;
        else
            ++stats.normalShots;
    }
    if (average)
        stats.averageInterval = *average;
    return stats;
}

QString ShotTimingAnalyzer::formatDuration(microseconds duration)
{
    const long long totalSeconds = duration_cast<seconds>(duration).count();
    const long long totalMinutes = totalSeconds / 60;
    const long long h = totalMinutes / 60;
    // For 3723 s there are 62 whole minutes, so h = 1, m = 62 - 60 = 2 and s = 3723 - 3720 = 3.
    const long long m = totalMinutes - 60 * h;
    const long long s = totalSeconds - 60 * totalMinutes;
    if (h == 0)
        return QStringLiteral("%1m %2s").arg(m).arg(twoDigits(s));
    return QStringLiteral("%1h %2m %3s").arg(h).arg(twoDigits(m)).arg(twoDigits(s));
}

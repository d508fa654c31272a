/*
 * Turns shots and recorded samples into session statistics, a timeline for a series and a window
 * of samples for each shot. Samples are found by series id and matched to shots by time, both in
 * milliseconds since the epoch. The statistics start from the shots that carry a focus level;
 * without one they stay at their defaults, even if there are samples.
 */
#include "analysis/focus_session.h"

#include "core/text_format.h"

#include <algorithm>
#include <cmath>

namespace analysis::focus_session {

namespace {

qint64 shotTime(const Shot &shot) { return shot.timestamp.toMSecsSinceEpoch(); }

// Returns a reference into the caller's map, or to one static empty list for a series without
// samples. The map must therefore live on unchanged while the result is in use.
const QList<FocusSample> &samplesOf(const Series &series, const FocusSamplesBySeries &samples)
{
    static const QList<FocusSample> none;
    const auto it = samples.constFind(series.id);
    return it == samples.cend() ? none : *it;
}

struct ShotRecord
{
    double focus;
    int score;
    int shotNum;
};

QString shotText(const ShotRecord &r)
{
    return QLatin1Char('#') + QString::number(r.shotNum) + QStringLiteral(": ") + QString::number(r.score)
           + QStringLiteral(" @ ") + fixedText(r.focus, 0) + QLatin1Char('%');
}

} // namespace

bool hasFocusLevels(const QList<Series> &series)
{
    return std::any_of(series.cbegin(), series.cend(), [](const Series &s) {
        return std::any_of(s.shots.cbegin(), s.shots.cend(), [](const Shot &shot) { return shot.focusLevel.has_value(); });
    });
}

FocusSessionStats computeStats(const QList<Series> &series, const FocusSamplesBySeries &samples)
{
    FocusSessionStats stats;
    QList<ShotRecord> records;
    int number = 0;
    for (const Series &s : series) {
        for (const Shot &shot : s.shots) {
            // Shots without a focus level are counted too, so the number in a text such as #5 is
            // the shot's place in the whole session.
            ++number;
            if (shot.focusLevel)
                records.append({*shot.focusLevel, shot.score, number});
        }
    }
    if (records.isEmpty())
        return stats;

    double shotSum = 0.0;
    for (const ShotRecord &r : records)
        shotSum += r.focus;
    stats.avgFocusAtShot = shotSum / double(records.size());

    qsizetype sampleCount = 0;
    double sampleSum = 0.0;
    int high = 0;
    for (const QList<FocusSample> &list : samples) {
        for (const FocusSample &sample : list) {
            ++sampleCount;
            sampleSum += sample.focus;
            if (sample.focus >= 70)
                ++high;
            if (sample.blinkDetected)
                ++stats.totalBlinks;
        }
    }
    // Without samples the mean at the shots stands in, and the spread below then uses the shots as
    // well.
    stats.sessionAvgFocus = sampleCount > 0 ? sampleSum / double(sampleCount) : stats.avgFocusAtShot;

    // Population spread around the session mean, over the samples or, without any, the shots.
    const double m = stats.sessionAvgFocus;
    double squares = 0.0;
    qsizetype n = 0;
    if (sampleCount > 0) {
        for (const QList<FocusSample> &list : samples) {
            for (const FocusSample &sample : list)
                squares += (sample.focus - m) * (sample.focus - m);
        }
        n = sampleCount;
    } else {
        for (const ShotRecord &r : records)
            squares += (r.focus - m) * (r.focus - m);
        n = records.size();
    }
    // Maps the spread to a value from 0 to 100: a spread of 0 gives 100, 15 gives about 37 and 30
    // about 14. n is at least 1, because an empty record list has already returned.
    stats.focusStability = 100.0 * std::exp(-std::sqrt(squares / double(n)) / 15.0);
    // Counts ten samples as a second and drops the remainder: 57 high samples give 5.
    stats.highFocusSeconds = high / 10;

    QList<ShotRecord> byFocus = records;
    // The stable sort keeps equal shots in shooting order, so best is the earliest of the highest
    // and worst the latest of the lowest. With one record both texts name the same shot.
    std::stable_sort(byFocus.begin(), byFocus.end(), [](const ShotRecord &a, const ShotRecord &b) { return a.focus > b.focus; });
    stats.bestFocusShot = shotText(byFocus.first());
    stats.worstFocusShot = shotText(byFocus.last());

    double highSum = 0.0, lowSum = 0.0;
    int highCount = 0, lowCount = 0;
    // Shots from 40 up to just under 70 count towards neither mean. An empty group leaves its
    // field at the default instead of dividing by zero.
    for (const ShotRecord &r : records) {
        if (r.focus >= 70) {
            highSum += r.score;
            ++highCount;
        } else if (r.focus < 40) {
            lowSum += r.score;
            ++lowCount;
        }
    }
    if (highCount > 0)
        stats.highFocusAvgScore = highSum / highCount;
    if (lowCount > 0)
        stats.lowFocusAvgScore = lowSum / lowCount;

    // The records hold the whole-number score, while the scatter chart needs the decimal one,
    // hence another pass over the shots.
    for (const Series &s : series) {
        for (const Shot &shot : s.shots) {
            if (shot.focusLevel)
                stats.scatterPoints.append({*shot.focusLevel, shot.decimalScore, shot.isInnerTen});
        }
    }
    if (stats.scatterPoints.size() >= 2)
        stats.correlation = FocusScoreCorrelation::compute(stats.scatterPoints);
    stats.insights = FocusInsightsEngine::analyze(series, samples);
    return stats;
}

SeriesTimeline timelineOf(const Series &series, const FocusSamplesBySeries &samples)
{
    SeriesTimeline timeline;
    timeline.samples = samplesOf(series, samples);
    double sum = 0.0;
    for (const FocusSample &sample : timeline.samples) {
        sum += sample.focus;
        if (sample.blinkDetected)
            timeline.blinkTimes << sample.timestamp;
    }
    if (!timeline.samples.isEmpty())
        timeline.avgFocus = sum / double(timeline.samples.size());
    // Every shot gets a marker, even one outside the time of the samples; FocusTimelinePainter
    // leaves those out when it draws.
    for (const Shot &shot : series.shots)
        timeline.markers.append({shotTime(shot), shot.score, shot.isInnerTen});
    return timeline;
}

QList<TrimmedShot> trimmedShotsOf(const Series &series, const FocusSamplesBySeries &samples)
{
    const QList<FocusSample> &all = samplesOf(series, samples);
    // The two searches pass their arguments in opposite order, lower_bound the sample first and
    // upper_bound the time first, so each needs its own comparison.
    const auto byTime = [](const FocusSample &s, qint64 t) { return s.timestamp < t; };
    const auto timeBefore = [](qint64 t, const FocusSample &s) { return t < s.timestamp; };
    QList<TrimmedShot> shots;
    shots.reserve(series.shots.size());
    int number = 0;
    for (const Shot &shot : series.shots) {
        const qint64 t = shotTime(shot);
        // Both searches need the samples sorted by time. Samples exactly on either end of the
        // window are included, and the second search starts at from because the end cannot lie
        // before it.
        const auto from = std::lower_bound(all.cbegin(), all.cend(), t - kWindowBeforeMs, byTime);
        const auto to = std::upper_bound(from, all.cend(), t + kWindowAfterMs, timeBefore);
        // Numbers start at 1 in each series, unlike those in computeStats. The samples are copied,
        // so neighbouring shots may hold the same ones and the result does not depend on the map.
        shots.append({++number, shot.score, shot.isInnerTen, shot.focusLevel, t, QList<FocusSample>(from, to)});
    }
    return shots;
}

} // namespace analysis::focus_session

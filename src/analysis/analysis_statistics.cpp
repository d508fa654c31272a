// The statistics over a player's reduced sessions: pure, each returning a new record.

#include "analysis/analysis_service.h"
#include "rules/decimal_total.h"
#include "rules/match_format.h"

#include <algorithm>
#include <cmath>

namespace analysis {

namespace {

double sessionScore(const SessionDataPoint &session, bool useDecimal)
{
    return useDecimal ? session.decimalScore : session.integerScore;
}

double seriesScore(const SeriesDataPoint &series, bool useDecimal)
{
    return useDecimal ? series.decimalScore : double(series.score);
}

// An empty list gives 0 instead of a division by zero, so a caller that must tell "no sessions"
// from a real average of 0 has to look at the count.
double meanScore(const QList<const SessionDataPoint *> &sessions, bool useDecimal)
{
    if (sessions.isEmpty())
        return 0.0;
    return DecimalTotal::sum(sessions, [&](const SessionDataPoint *session) { return sessionScore(*session, useDecimal); })
         / double(sessions.size());
}

// How far (in score points) the newest sessions must lie from the average to make a trend.
constexpr double kTrendThreshold = 1.0;
// Ten completed sessions, five at 90 and then five at 94, average 92; the newest five average 94,
// which is 2 above and so past the threshold of 1: improving.
constexpr int kTrendWindow = 5;

} // namespace

// One pass splits the sessions by category and adds up the shots. The average, personal best,
// deviation and trend then use completed sessions only, while the shot total and the inner ten
// rate take in every category.
AnalysisSummary AnalysisService::computeSummary(const QList<SessionDataPoint> &sessions, bool useDecimal)
{
    AnalysisSummary summary;
    QList<const SessionDataPoint *> completed;
    qint64 innerTens = 0, matchShots = 0;
    for (const SessionDataPoint &session : sessions) {
        switch (session.category) {
        case SessionCategory::completed:
            // The pointers refer into the caller's list, which stays unchanged for the whole call.
            completed.append(&session);
            break;
        case SessionCategory::unfinished:
            ++summary.unfinishedSessions;
            break;
        case SessionCategory::practice:
            ++summary.practiceSessions;
            break;
        }
        innerTens += session.innerTens;
        matchShots += session.matchShots;
        summary.totalShots += session.shotsFired;
    }
    summary.totalSessions = int(sessions.size());
    summary.completedSessions = int(completed.size());
    summary.averageScore = meanScore(completed, useDecimal);

    for (const SessionDataPoint *session : std::as_const(completed)) {
        const double score = sessionScore(*session, useDecimal);
        // The date doubles as the "already set" mark, so the first completed session is taken even
        // at a score of 0. With >= an equal score moves the best to the later session in the list.
        if (!summary.personalBestDate || score >= summary.personalBest) {
            summary.personalBest = score;
            summary.personalBestDate = session->date;
        }
    }

    // Without match shots the rate keeps the record's default. 30 inner tens in 120 match shots
    // give 25.
    if (matchShots >= 1)
        summary.innerTenRate = double(innerTens) / double(matchShots) * 100.0;
    // Practice sessions have nothing to complete and stay out of the divisor: 8 completed, 2
    // unfinished and 5 practice sessions give 80, not 53.
    const int decided = summary.completedSessions + summary.unfinishedSessions;
    if (decided > 0)
        summary.completionRate = double(summary.completedSessions) / double(decided) * 100.0;

    // This is the population deviation, divided by n and not n - 1: scores of 90 and 94 have mean
    // 92 and squares 4 + 4, so the result is sqrt(8 / 2) = 2.
    if (completed.size() >= 2) {
        double squares = 0.0;
        for (const SessionDataPoint *session : std::as_const(completed)) {
            const double d = sessionScore(*session, useDecimal) - summary.averageScore;
            squares += d * d;
        }
        summary.stdDev = std::sqrt(squares / double(completed.size()));
    }

    if (completed.size() >= 3) {
        QList<const SessionDataPoint *> newestFirst = completed;
        // The sort works on a copy and does not rely on the order of the input; sessions with the
        // same date keep their list order.
        std::stable_sort(newestFirst.begin(), newestFirst.end(),
                         [](const SessionDataPoint *a, const SessionDataPoint *b) { return a->date > b->date; });
        // The minimum keeps resize from growing a shorter list, which would add null pointers that
        // meanScore dereferences.
        newestFirst.resize(std::min<qsizetype>(kTrendWindow, newestFirst.size()));
        const double d = meanScore(newestFirst, useDecimal) - summary.averageScore;
        if (d > kTrendThreshold)
            summary.trend = TrendDirection::improving;
        else if (d < -kTrendThreshold)
            summary.trend = TrendDirection::declining;
    }
    return summary;
}

FatigueAnalysis AnalysisService::computeFatigueAnalysis(const QList<SessionDataPoint> &sessions, bool useDecimal)
{
    FatigueAnalysis result;
    QMap<int, std::pair<double, int>> sums; // position -> (sum, count)
    for (const SessionDataPoint &session : sessions) {
        if (session.category != SessionCategory::completed)
            continue;
        // The position counts match series only, so the first match series is position 0 whether
        // or not sighting series precede it. Each session fills positions from 0 without gaps,
        // hence the keys of sums run from 0 to n - 1.
        int position = 0;
        for (const SeriesDataPoint &series : session.series) {
            if (series.sightingOnly)
                continue;
            // A position seen for the first time starts as (0.0, 0), and its count is at least 1
            // afterwards, which makes the division below valid.
            auto &entry = sums[position++];
            entry.first += seriesScore(series, useDecimal);
            ++entry.second;
        }
    }
    if (sums.isEmpty())
        return result;

    // Filled in ascending key order. It has to match the order of positions, because the same
    // index is used on both lists below.
    QList<double> averages;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        const double average = it.value().first / it.value().second;
        result.positionAverages.insert(it.key(), average);
        averages.append(average);
    }
    const QList<int> positions = result.positionAverages.keys();
    const qsizetype n = positions.size();
    const qsizetype half = n / 2;
    auto plainMean = [&](qsizetype from, qsizetype to) {
        double sum = 0.0;
        for (qsizetype i = from; i < to; ++i)
            sum += averages[i];
        return sum / double(to - from);
    };
    // With an odd count the middle position belongs to the second half: averages 100, 98, 95, 94,
    // 93 give 99 for the first two and 94 for the last three, a change of about -5.05 percent.
    // With a single position both halves are that position, so neither mean divides by zero and
    // the change is 0.
    result.firstHalfAvg = plainMean(0, std::max<qsizetype>(half, 1));
    result.secondHalfAvg = plainMean(half, n);
    if (result.firstHalfAvg > 0.0)
        result.changePercent = (result.secondHalfAvg - result.firstHalfAvg) / result.firstHalfAvg * 100.0;

    // Ties go to the later position for both.
    qsizetype best = 0, worst = 0;
    for (qsizetype i = 1; i < n; ++i) {
        if (averages[i] >= averages[best])
            best = i;
        if (averages[i] <= averages[worst])
            worst = i;
    }
    result.bestPosition = positions[best];
    result.worstPosition = positions[worst];
    return result;
}

std::pair<std::optional<NotableSeries>, std::optional<NotableSeries>>
AnalysisService::findNotableSeries(const QList<SessionDataPoint> &sessions, bool useDecimal)
{
    // Full series are compared with each other; an unfinished series (the last of a practice or
    // of a match left early) would stand lowest for want of its shots, so the unfinished ones
    // are compared only where no series is full, and are named unfinished.
    std::optional<NotableSeries> best, lowest, unfinishedBest, unfinishedLowest;
    for (const SessionDataPoint &session : sessions) {
        for (const SeriesDataPoint &series : session.series) {
            if (series.sightingOnly || series.shotCount <= 0)
                continue;
            // The expected count depends on mode, event and series number, so it is looked up for
            // each series and not once per session.
            const bool unfinished =
                series.shotCount < shotsPerSeries(session.matchMode, session.eventType, series.seriesNumber);
            const NotableSeries candidate{session.date, session.matchMode, series.seriesNumber,
                                          seriesScore(series, useDecimal),
                                          session.category == SessionCategory::practice, session.eventType, unfinished};
            std::optional<NotableSeries> &high = unfinished ? unfinishedBest : best;
            std::optional<NotableSeries> &low = unfinished ? unfinishedLowest : lowest;
            if (!high || candidate.score > high->score)
                high = candidate;
            if (!low || candidate.score < low->score)
                low = candidate;
        }
    }
    // The first full series sets best and lowest together, so testing best covers both. With one
    // full series the two are the same; with no usable series at all both come back empty.
    if (!best)
        return {unfinishedBest, unfinishedLowest};
    return {best, lowest};
}

ClockPositionData AnalysisService::computeClockPositions(const QList<SessionDataPoint> &sessions)
{
    ClockPositionData data;
    // Every hour gets an entry, so an hour without shots reads as 0 and is not missing.
    for (int hour = 1; hour <= 12; ++hour)
        data.counts.insert(hour, 0);
    for (const SessionDataPoint &session : sessions) {
        for (const ShotPoint &shot : session.shots) {
            if (shot.score <= 0)
                continue;
            // The subscript would add an entry for a key outside 1 to 12, so clockPosition has to
            // be within that range for a scoring shot.
            ++data.counts[shot.clockPosition];
            ++data.total;
        }
    }
    return data;
}

RingDistribution AnalysisService::computeRingDistribution(const QList<SessionDataPoint> &sessions)
{
    RingDistribution data;
    for (int ring = 0; ring <= 10; ++ring)
        data.counts.insert(ring, 0);
    for (const SessionDataPoint &session : sessions) {
        for (const ShotPoint &shot : session.shots) {
            if (shot.score < 0 || shot.score > 10)
                continue; // no ring of the face
            ++data.counts[shot.score];
            // An inner ten is counted in its score's ring as well, so the ring counts alone add up
            // to total and innerTens must not be added to them.
            if (shot.isInnerTen)
                ++data.innerTens;
            ++data.total;
        }
    }
    return data;
}

QList<std::pair<QString, double>> AnalysisService::practiceVsCompetitionStats(const QList<SessionDataPoint> &sessions)
{
    struct Group
    {
        double radius = 0.0, interval = 0.0, decimal = 0.0;
        qint64 shots = 0;
        int count = 0;
        // Radius and interval are averaged per session, each session weighing the same. The
        // per-shot score is weighted by shots: totals of 100 from 10 shots and 270 from 30 give
        // 370 / 40 = 9.25, not the 9.5 of the two session averages.
        double avgRadius() const { return count ? radius / count : 0.0; }
        double avgInterval() const { return count ? interval / count : 0.0; }
        double avgPerShot() const { return shots >= 1 ? decimal / double(shots) : 0.0; }
    } practice, competition;
    for (const SessionDataPoint &session : sessions) {
        // Everything that is not practice counts as competition, unfinished sessions included.
        Group &group = session.category == SessionCategory::practice ? practice : competition;
        group.radius += session.meanRadius;
        group.interval += session.avgInterval;
        group.decimal = DecimalTotal::add(group.decimal, session.decimalScore);
        group.shots += session.matchShots;
        ++group.count;
    }
    return {
        {QStringLiteral("practiceAvgRadius"), practice.avgRadius()},
        {QStringLiteral("competitionAvgRadius"), competition.avgRadius()},
        {QStringLiteral("practiceAvgInterval"), practice.avgInterval()},
        {QStringLiteral("competitionAvgInterval"), competition.avgInterval()},
        {QStringLiteral("practiceAvgPerShot"), practice.avgPerShot()},
        {QStringLiteral("competitionAvgPerShot"), competition.avgPerShot()},
    };
}

} // namespace analysis

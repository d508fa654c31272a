// Reading and reducing a player's sessions for analysis.

#include "analysis/analysis_service.h"

#include "core/clock.h"
#include "data/session_store.h"
#include "data/session.h"
#include "target/clock_position_analyzer.h"

#include <algorithm>
#include <cmath>

namespace analysis {

namespace {

// Both windows are plain multiples of 24 hours, here 604800 seconds, so they reach back from the
// current moment and not from midnight.
constexpr qint64 kDays7Seconds = 7 * 24 * 3600;
constexpr qint64 kDays30Seconds = 30 * 24 * 3600;
// Gaps between shots of this length or more (seconds) are pauses, not shot intervals.
constexpr double kLongestInterval = 300.0;

} // namespace

AnalysisService::AnalysisService(SessionStore &sessions, Clock &clock)
    : m_sessions(sessions)
    , m_clock(clock)
{
}

// The parameters are taken by value because a coroutine can outlive the full expression that
// called it; references to temporaries would dangle after the suspension. The service itself must
// stay alive until the task ends.
QCoro::Task<QList<SessionDataPoint>> AnalysisService::loadPlayerSessions(QString playerId, TimeFilter timeFilter,
                                                                         std::optional<QDateTime> customStart,
                                                                         std::optional<QDateTime> customEnd,
                                                                         MatchTypeFilter matchTypeFilter)
{
    auto reading = m_sessions.readPlayerSessions(playerId);
    const QList<Session> sessions = co_await std::move(reading);
    // The clock is read after the wait, so the 7 and 30 day windows count back from when the data
    // arrived.
    co_return selectSessions(sessions, timeFilter, customStart, customEnd, matchTypeFilter, m_clock.now());
}

// Depends only on its arguments, with the current time passed in, so equal input gives equal
// output. The result is ordered oldest first, which sessionListTable relies on.
QList<SessionDataPoint> AnalysisService::selectSessions(const QList<Session> &sessions, TimeFilter timeFilter,
                                                        const std::optional<QDateTime> &customStart,
                                                        const std::optional<QDateTime> &customEnd,
                                                        MatchTypeFilter matchTypeFilter, const QDateTime &now)
{
    const std::optional<QDateTime> lower = getCutoffDate(timeFilter, customStart, now);
    const std::optional<QDateTime> upper = getEndBound(timeFilter, customEnd);
    const std::optional<MatchMode> mode = filterMode(matchTypeFilter);

    // Pointers avoid copying whole sessions while filtering and sorting. They point into the
    // caller's list, which stays unchanged for the duration of the call.
    std::vector<const Session *> kept;
    kept.reserve(size_t(sessions.size()));
    for (const Session &session : sessions) {
        // The lower bound is inclusive and the upper one exclusive: a session starting exactly at
        // the cutoff stays, one starting exactly at the end bound goes.
        if (lower && session.startTime < *lower)
            continue;
        if (upper && session.startTime >= *upper)
            continue;
        if (session.totalShotsFired() == 0)
            continue;
        if (mode && session.matchType != *mode)
            continue;
        kept.push_back(&session);
    }
    // The stable sort leaves sessions with equal start times in their stored order, so reports
    // don't shuffle them between runs.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Session *a, const Session *b) { return a->startTime < b->startTime; });

    QList<SessionDataPoint> points;
    points.reserve(qsizetype(kept.size()));
    for (const Session *session : kept)
        points.append(sessionToDataPoint(*session));
    return points;
}

SessionCategory AnalysisService::categorizeSession(const Session &session)
{
    // The order of the tests matters. Practice wins over the status, and a "complete" status wins
    // over the shot count, so an early but completed match is not called unfinished. Without that
    // status, 40 of 60 shots is unfinished and 60 of 60 completed.
    if (session.matchType == MatchMode::practice)
        return SessionCategory::practice;
    if (session.status == QLatin1String("complete"))
        return SessionCategory::completed;
    if (session.totalShotsFired() < session.matchTotalShots())
        return SessionCategory::unfinished;
    return SessionCategory::completed;
}

SessionDataPoint AnalysisService::sessionToDataPoint(const Session &session)
{
    SessionDataPoint point;
    point.sessionId = session.id;
    point.date = session.startTime;
    point.matchMode = session.matchType;
    point.eventType = session.eventType;
    point.category = categorizeSession(session);
    point.decimalScore = session.totalDecimalScore;
    point.integerScore = session.totalScore;
    point.shotsFired = session.totalShotsFired();
    point.requiredShots = session.matchTotalShots();

    // Shot times of all series go into one list, so the gap between the last shot of one series
    // and the first of the next counts too.
    std::vector<qint64> times;
    point.series.reserve(session.series.size());
    for (const Series &series : session.series) {
        for (const Shot &shot : series.shots) {
            times.push_back(shot.timestamp.toMSecsSinceEpoch());
            // Only match shots are flattened here; sighting shots take no part in the counts, the
            // radius or the intervals.
            point.shots.append(ShotPoint{shot.x, shot.y, shot.score, shot.decimalScore, shot.isInnerTen,
                                         ClockPositionAnalyzer::getClockPosition(shot.x, shot.y), shot.focusLevel});
            ++point.matchShots;
            if (shot.isInnerTen)
                ++point.innerTens;
        }
        // The last value marks a series that has sighting shots but no match shots.
        point.series.append(SeriesDataPoint{series.seriesIndex, series.decimalTotalScore, series.totalScore,
                                            int(series.shots.size()),
                                            !series.sightingShots.isEmpty() && series.shots.isEmpty()});
    }

    // Mean distance of the scoring shots from their own centre.
    double sumX = 0.0, sumY = 0.0;
    int scoring = 0;
    for (const ShotPoint &shot : std::as_const(point.shots)) {
        // Shots that scored 0 are left out of both the centre and the mean, because one far miss
        // would drag the centre away from the group.
        if (shot.score > 0) {
            sumX += shot.x;
            sumY += shot.y;
            ++scoring;
        }
    }
    if (scoring > 0) {
        // For scoring shots at (0, 0) and (6, 8) the centre is (3, 4), each lies 5 away, and
        // meanRadius is 5.
        const double cx = sumX / scoring, cy = sumY / scoring;
        double sum = 0.0;
        for (const ShotPoint &shot : std::as_const(point.shots)) {
            if (shot.score > 0)
                sum += std::hypot(shot.x - cx, shot.y - cy);
        }
        point.meanRadius = sum / scoring;
    }

    // Intervals between neighbouring shot times; pauses and equal times are not intervals.
    if (times.size() >= 2) {
        // Stored order need not be time order, and unsorted times would give negative gaps.
        std::sort(times.begin(), times.end());
        std::vector<double> gaps;
        for (size_t i = 1; i < times.size(); ++i) {
            const double gap = double(times[i] - times[i - 1]) / 1000.0;
            // Times 0, 20, 50 and 400 s give gaps of 20, 30 and 350; the last is a pause, which
            // leaves a mean of 25. A gap of exactly 300 s is dropped as well.
            if (gap > 0.0 && gap < kLongestInterval)
                gaps.push_back(gap);
        }
        if (!gaps.empty()) {
            double sum = 0.0;
            for (double gap : gaps)
                sum += gap;
            const double mean = sum / double(gaps.size());
            double squares = 0.0;
            for (double gap : gaps)
                squares += (gap - mean) * (gap - mean);
            point.avgInterval = mean;
            // Divides by the number of gaps, not by one less, so a single gap gives 0. Gaps of 20
            // and 30 give 5.
            point.intervalStdDev = std::sqrt(squares / double(gaps.size()));
        }
    }
    return point;
}

std::optional<QDateTime> AnalysisService::getCutoffDate(TimeFilter timeFilter, const std::optional<QDateTime> &customStart,
                                                        const QDateTime &now)
{
    switch (timeFilter) {
    case TimeFilter::days7:
        return now.addSecs(-kDays7Seconds);
    case TimeFilter::days30:
        return now.addSecs(-kDays30Seconds);
    case TimeFilter::allTime:
        return std::nullopt;
    case TimeFilter::custom:
        // A custom filter without a start has no lower bound, the same as all time.
        return customStart;
    }
    return std::nullopt;
}

std::optional<QDateTime> AnalysisService::getEndBound(TimeFilter timeFilter, const std::optional<QDateTime> &customEnd)
{
    if (timeFilter != TimeFilter::custom || !customEnd)
        return std::nullopt;
    // Makes the chosen end day count in full: an end at 15:00 on the 10th becomes the start of the
    // 11th, local time, and since the bound is exclusive a session at 23:59 on the 10th is kept.
    // startOfDay also copes with days whose midnight is skipped by a clock change.
    return customEnd->toLocalTime().date().addDays(1).startOfDay();
}

} // namespace analysis

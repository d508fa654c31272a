#pragma once

#include "analysis/analysis_records.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <utility>

class Clock;
class SessionStore;
struct Session;

namespace analysis {

// Reads a player's sessions, cuts them by time and match type and reduces each to a
// SessionDataPoint; the statistics over the reduced sessions are pure functions
// (analysis_statistics.cpp). Keeps no state between calls.
//
// Loading never deletes anything: sessions in which no shot was fired (an unstarted, a resumable
// or the one open on the scoring screen) are only left out. A failure to read the history reaches
// the caller as the store's error, so the screen can tell it from an empty history.
class AnalysisService
{
public:
    AnalysisService(SessionStore &sessions, Clock &clock);

    // The player's kept sessions, oldest first. The custom start and end are read only for
    // TimeFilter::custom; the end names the last day of the range, which is kept whole (sessions
    // up to, not including, the next midnight). Throws what the store throws on a read failure.
    QCoro::Task<QList<SessionDataPoint>> loadPlayerSessions(QString playerId, TimeFilter timeFilter,
                                                           std::optional<QDateTime> customStart,
                                                           std::optional<QDateTime> customEnd,
                                                           MatchTypeFilter matchTypeFilter);

    // The filtering, sorting and reduction of loadPlayerSessions over sessions already read.
    static QList<SessionDataPoint> selectSessions(const QList<Session> &sessions, TimeFilter timeFilter,
                                                  const std::optional<QDateTime> &customStart,
                                                  const std::optional<QDateTime> &customEnd,
                                                  MatchTypeFilter matchTypeFilter, const QDateTime &now);

    static SessionCategory categorizeSession(const Session &session);
    static SessionDataPoint sessionToDataPoint(const Session &session);
    // Lower bound, inclusive: now minus 7 or 30 days, the custom start, or none.
    static std::optional<QDateTime> getCutoffDate(TimeFilter timeFilter, const std::optional<QDateTime> &customStart,
                                                  const QDateTime &now);
    // Upper bound, exclusive: for a custom range, the midnight after the end's day; else none.
    static std::optional<QDateTime> getEndBound(TimeFilter timeFilter, const std::optional<QDateTime> &customEnd);

    // Statistics over sessions as loadPlayerSessions returns them (oldest first). With useDecimal
    // the session and series scores are the decimal totals, otherwise the integer totals.
    static AnalysisSummary computeSummary(const QList<SessionDataPoint> &sessions, bool useDecimal);
    static FatigueAnalysis computeFatigueAnalysis(const QList<SessionDataPoint> &sessions, bool useDecimal);
    // (best, lowest); ties keep the earlier series.
    static std::pair<std::optional<NotableSeries>, std::optional<NotableSeries>>
    findNotableSeries(const QList<SessionDataPoint> &sessions, bool useDecimal);
    static ClockPositionData computeClockPositions(const QList<SessionDataPoint> &sessions);
    static RingDistribution computeRingDistribution(const QList<SessionDataPoint> &sessions);
    // "practiceAvgRadius", "competitionAvgRadius", "practiceAvgInterval", "competitionAvgInterval",
    // "practiceAvgPerShot", "competitionAvgPerShot".
    static QList<std::pair<QString, double>> practiceVsCompetitionStats(const QList<SessionDataPoint> &sessions);

private:
    SessionStore &m_sessions;
    Clock &m_clock;
};

} // namespace analysis

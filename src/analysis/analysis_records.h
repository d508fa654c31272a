#pragma once

#include "data/enums.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The reduced form of a player's stored sessions that every view of the history works on, and the
// records the statistics fill. Plain values, made once per load and never changed afterwards.
namespace analysis {

// Text forms are the enumeration's name, a point and the value's name ("TimeFilter.days7").
enum class SessionCategory { completed, unfinished, practice };
enum class TimeFilter { days7, days30, allTime, custom };
enum class MatchTypeFilter { all, match40, match60, finals, txAcademy, catchMe, practice };
// The analysis' own direction of a player's scores; focus tracking keeps a separate one.
enum class TrendDirection { improving, stable, declining };

QString textForm(SessionCategory value);
QString textForm(TimeFilter value);
QString textForm(MatchTypeFilter value);
QString textForm(TrendDirection value);

// The one mode a filter value stands for; none for `all`.
std::optional<MatchMode> filterMode(MatchTypeFilter filter);

// Dates as the analysis shows them, with English month names: "Mar 5, 2025" and "Mar 5".
QString longDateText(const QDateTime &date);
QString shortDateText(const QDateTime &date);

// One match shot. A shot whose score is above 0 is a scoring shot.
struct ShotPoint
{
    double x = 0.0; // mm from the centre, +x right, +y down
    double y = 0.0;
    int score = 0;  // ring 0..10
    double decimalScore = 0.0;
    bool isInnerTen = false;
    int clockPosition = 3; // 1..12
    std::optional<double> focusLevel;
};

struct SeriesDataPoint
{
    int seriesNumber = 0; // zero-based index as stored
    double decimalScore = 0.0;
    int score = 0;
    int shotCount = 0;         // match shots
    bool sightingOnly = false; // sighting shots and no match shot
};

// One stored session reduced for analysis.
struct SessionDataPoint
{
    QString sessionId;
    QDateTime date; // start time, local
    MatchMode matchMode = MatchMode::practice;
    std::optional<EventType> eventType; // the event the session was shot in, when stored
    SessionCategory category = SessionCategory::completed;
    double decimalScore = 0.0;
    double integerScore = 0.0;
    int shotsFired = 0;
    int requiredShots = 0; // the match's own total (Session::matchTotalShots)
    int innerTens = 0;
    int matchShots = 0;
    double meanRadius = 0.0;     // mm, scoring match shots around their own centre
    double avgInterval = 0.0;    // s
    double intervalStdDev = 0.0; // s, population form
    QList<SeriesDataPoint> series;
    QList<ShotPoint> shots;

    QString formattedDate() const; // "Mar 5, 2025"
    // The match's name for its own event ("Half Match", "40 Shot Match"; Session::matchName).
    QString matchName() const;
    // The series that hold match shots (the empty series a session starts with do not count).
    int seriesWithShots() const;
    // "✓ Complete", "⚠ 37/60" or "○ 4 series".
    QString statusDisplay() const;
};

struct AnalysisSummary
{
    int totalSessions = 0;
    int completedSessions = 0;
    int unfinishedSessions = 0;
    int practiceSessions = 0;
    double averageScore = 0.0;
    double personalBest = 0.0;
    std::optional<QDateTime> personalBestDate;
    double innerTenRate = 0.0; // percent
    int totalShots = 0;
    double completionRate = 0.0; // percent
    double stdDev = 0.0;
    TrendDirection trend = TrendDirection::stable;
};

// The number a reader is shown for a zero-based series position or series number: the first
// series is 1, in every text and chart label, so that figures side by side count alike.
constexpr int shownSeriesNumber(int zeroBased)
{
    return zeroBased + 1;
}

struct FatigueAnalysis
{
    QMap<int, double> positionAverages; // zero-based series position -> mean score
    double firstHalfAvg = 0.0;
    double secondHalfAvg = 0.0;
    double changePercent = 0.0;
    int bestPosition = 0;
    int worstPosition = 0;
};

struct NotableSeries
{
    QDateTime date;
    MatchMode matchMode = MatchMode::practice;
    int seriesNumber = 0; // zero-based
    double score = 0.0;
    bool isPractice = false;
    std::optional<EventType> eventType; // the session's event, when stored
    bool unfinished = false;            // it holds fewer shots than its series takes

    // "Series 3 (60 Shot Match, Mar 5, 2025)", "Series 2 (Half Match, Mar 5, 2025)" or "Series 1
    // (Practice, Mar 5, 2025)"; an unfinished one says so: "Series 1 (Half Match, Mar 5, 2025,
    // unfinished)".
    QString description() const;
};

struct ClockPositionData
{
    QMap<int, int> counts; // every hour 1..12
    int total = 0;
};

struct RingDistribution
{
    QMap<int, int> counts; // every ring 0..10
    int innerTens = 0;
    int total = 0;
};

} // namespace analysis

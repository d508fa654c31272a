#pragma once

#include "analysis/analysis_records.h"
#include "data/enums.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class FocusStore;

namespace analysis {

// One session of a player's focus history.
struct FocusHistoryPoint
{
    QString sessionId;
    QDateTime startTime;
    double avgFocus = 0.0; // mean of the session's samples, percent
    double score = 0.0;    // decimal total, else integer total, else 0
    int sampleCount = 0;
};

// The direction is the analysis' own: improving, stable or declining.
struct FocusTrend
{
    TrendDirection direction = TrendDirection::stable;
    double change = 0.0; // recent mean minus overall mean
    double recentAvg = 0.0;
    double overallAvg = 0.0;
    QString message;

    static FocusTrend noData() { return {TrendDirection::stable, 0, 0, 0, QStringLiteral("No focus data available")}; }
};

// A player's focus history, one point per session with focus samples, and its trend.
class FocusHistoryService
{
public:
    explicit FocusHistoryService(FocusStore &store) : m_store(store) {}

    // Oldest session first. A failed read of the database is thrown (DatabaseException), so that
    // the screen can tell "no history" from "could not read it".
    QCoro::Task<QList<FocusHistoryPoint>> getPlayerFocusHistory(QString playerId, std::optional<EventType> eventType) const;

    // The history rows as points: rows of another event (when a filter is given) and rows whose
    // start time does not parse are left out.
    static QList<FocusHistoryPoint> pointsFromRows(const QList<QVariantMap> &rows, std::optional<EventType> eventType);
    // The mean of the last five sessions against the mean of all, with its one-line message.
    static FocusTrend computeTrend(const QList<FocusHistoryPoint> &points);

private:
    FocusStore &m_store;
};

} // namespace analysis

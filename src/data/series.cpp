/*
 * Builds series records, blank or from given values, and gathers the sighting shots of several
 * series into one list.
 */
#include "data/series.h"

#include "core/clock.h"
#include <utility>

Series::Series(int seriesIndex)
    : id(QString::number(Clock::instance().nowMs()))
    , seriesIndex(seriesIndex)
{
}

Series::Series(int seriesIndex, QString id, QString sessionId, QList<Shot> shots, QList<Shot> sightingShots,
               int totalScore, double decimalTotalScore, std::optional<QDateTime> startTime,
               std::optional<QDateTime> endTime)
    : id(std::move(id))
    , sessionId(std::move(sessionId))
    , seriesIndex(seriesIndex)
    , shots(std::move(shots))
    , sightingShots(std::move(sightingShots))
    , totalScore(totalScore)
    , decimalTotalScore(decimalTotalScore)
    , startTime(std::move(startTime))
    , endTime(std::move(endTime))
{
}

QList<Shot> sightingShotsOf(const QList<Series> &series)
{
    QList<Shot> all;
    for (const Series &one : series) {
        if (one.sightingShots.isEmpty())
            continue;
        // Assignment shares the first non-empty list. A later one makes append() detach first, so
        // 2 and 3 shots give 5 and both series keep their own.
        if (all.isEmpty())
            all = one.sightingShots;
        else
            all.append(one.sightingShots);
    }
    return all;
}

#pragma once

#include "data/shot.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One series of a session: its match shots and the sighting shots fired while it was current.
// Mutable: the scoring screen grows its lists and sets its totals during a match.
struct Series
{
    explicit Series(int seriesIndex);
    Series(int seriesIndex, QString id, QString sessionId = QString(), QList<Shot> shots = {},
           QList<Shot> sightingShots = {}, int totalScore = 0, double decimalTotalScore = 0.0,
           std::optional<QDateTime> startTime = std::nullopt, std::optional<QDateTime> endTime = std::nullopt);

    QString id;          // the current milliseconds since the epoch when not given
    QString sessionId;
    int seriesIndex = 0; // 0-based position in the session
    QList<Shot> shots;
    QList<Shot> sightingShots;
    int totalScore = 0;
    double decimalTotalScore = 0.0;
    std::optional<QDateTime> startTime;
    std::optional<QDateTime> endTime;
};

// The sighting shots of every series, in their order. When one series holds them all, its own
// list is given (shared, not copied): a view that takes them at each shot pays nothing for those
// it had.
QList<Shot> sightingShotsOf(const QList<Series> &series);

/*
 * Builds stored sessions from the bottom up: shots go into series, which sum them, and series go
 * into a session, which sums the series and stamps its id on them. Scores are given by the caller,
 * not worked out from the position, so a test can pair any place with any score. Shot times count
 * from one fixed start.
 */
#pragma once

#include "data/player.h"
#include "data/series.h"
#include "data/session.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <cmath>
#include <optional>

// Small builders of stored sessions for the session list and review tests.
namespace review_fixtures {

inline const QDateTime kStart(QDate(2025, 3, 5), QTime(9, 7, 0));

// A shot `atSeconds` after kStart, scored by its decimal score.
inline Shot shot(double x, double y, double decimalScore, double atSeconds, bool innerTen = false,
                 std::optional<double> focus = std::nullopt)
{
    Shot s;
    s.x = x;
    s.y = y;
    s.decimalScore = decimalScore;
    // The fraction is cut off, not rounded: 10.9 gives 10 and 9.5 gives 9.
    s.score = int(std::floor(decimalScore));
    s.isInnerTen = innerTen;
    // Rounded because the product can fall just short: 1.005 * 1000 is slightly below 1005, and a
    // plain cast would lose a millisecond.
    s.timestamp = kStart.addMSecs(qint64(std::llround(atSeconds * 1000)));
    s.focusLevel = focus;
    return s;
}

// A series with its totals worked out from its shots.
inline Series series(int index, const QList<Shot> &shots)
{
    Series s(index);
    s.id.clear(); // stored under "<sessionId>_NN"
    s.shots = shots;
    for (const Shot &one : shots) {
        s.totalScore += one.score;
        s.decimalTotalScore += one.decimalScore;
    }
    return s;
}

// `count` series of `perSeries` shots each, ten seconds apart, all 10.2 except every seventh 9.5.
inline QList<Series> filledSeries(int count, int perSeries)
{
    QList<Series> result;
    // Counts on across the series, so the 9.5s fall on shots 0, 7, 14. One series of ten totals
    // 98, or 100.6 in decimals.
    int n = 0;
    for (int i = 0; i < count; ++i) {
        QList<Shot> shots;
        for (int k = 0; k < perSeries; ++k, ++n)
            shots.append(shot(2.5 * (k % 5) - 5.0, 3.0 * (k % 3) - 3.0, n % 7 == 0 ? 9.5 : 10.2, 10.0 * n, n % 9 == 0));
        result.append(series(i, shots));
    }
    return result;
}

inline Session session(const QString &id, const QString &playerId, MatchMode mode, TargetType targetType,
                       const QList<Series> &seriesList, bool complete, int startOffsetMinutes = 0)
{
    Session s;
    s.id = id;
    s.playerId = playerId;
    s.matchType = mode;
    s.targetType = targetType;
    s.status = complete ? QStringLiteral("complete") : QStringLiteral("in_progress");
    // The offset moves the session's start alone; the shots keep the times they were built with.
    s.startTime = kStart.addSecs(60 * startOffsetMinutes);
    s.series = seriesList;
    int fired = 0;
    for (Series &one : s.series) {
        // Set on the session's own copy, so the caller's list keeps its ids and can serve another
        // session.
        one.sessionId = id;
        fired += int(one.shots.size());
        s.totalScore += one.totalScore;
        s.totalDecimalScore += one.decimalTotalScore;
    }
    // Held at zero when more shots were fired than the mode requires.
    s.shotsRemaining = std::max(0, requiredShotsFor(mode) - fired);
    s.remainingTime = complete ? 0 : 3909;
    s.elapsedTime = 1800;
    s.currentPhase = complete ? MatchPhase::complete : MatchPhase::match;
    return s;
}

inline Player player(const QString &id, const QString &name, EventType event)
{
    Player p(name, 30, event == EventType::airPistol10m, true, QStringLiteral("4827"));
    p.id = id;
    p.eventType = event;
    return p;
}

} // namespace review_fixtures

#pragma once

#include "analysis/analysis_records.h"
#include "data/session.h"

#include <QDateTime>
#include <QList>

#include <cmath>

// Small builders of sessions and reduced sessions for the analysis tests.
namespace analysis_test {

inline const QDateTime kBase(QDate(2025, 3, 5), QTime(10, 0));

inline Shot matchShot(double x, double y, int score, qint64 ms, bool innerTen = false)
{
    Shot shot;
    shot.x = x;
    shot.y = y;
    shot.score = score;
    shot.decimalScore = score > 0 ? score + 0.5 : 0.0;
    shot.isInnerTen = innerTen;
    shot.timestamp = QDateTime::fromMSecsSinceEpoch(ms);
    shot.type = ShotType::match;
    return shot;
}

// A session of `shots` match shots (10 a series, one second apart) started at `start`.
inline Session session(const QString &id, MatchMode mode, const QDateTime &start, int shots,
                       const QString &status = QStringLiteral("in_progress"))
{
    Session s;
    s.id = id;
    s.playerId = QStringLiteral("p1");
    s.matchType = mode;
    s.status = status;
    s.startTime = start;
    s.totalScore = shots * 9;
    s.totalDecimalScore = shots * 9.5;
    for (int i = 0; i < shots; ++i) {
        if (i % 10 == 0)
            s.series.append(Series(i / 10, QStringLiteral("%1_%2").arg(id).arg(i / 10), id));
        s.series.last().shots.append(matchShot(std::cos(i) * 3.0, std::sin(i) * 3.0, 9, start.toMSecsSinceEpoch() + i * 1000));
        s.series.last().totalScore += 9;
        s.series.last().decimalTotalScore += 9.5;
    }
    return s;
}

// A reduced session with the given category and scores and one series per entry of `series`.
inline analysis::SessionDataPoint point(analysis::SessionCategory category, double score, int day,
                                        QList<double> series = {}, MatchMode mode = MatchMode::match60)
{
    analysis::SessionDataPoint p;
    p.sessionId = QStringLiteral("s%1").arg(day);
    p.date = kBase.addDays(day);
    p.matchMode = mode;
    p.category = category;
    p.decimalScore = score;
    p.integerScore = std::floor(score);
    for (qsizetype i = 0; i < series.size(); ++i)
        p.series.append({int(i), series[i], int(std::floor(series[i])), 10, false});
    return p;
}

} // namespace analysis_test

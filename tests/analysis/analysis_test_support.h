/*
 * Builds analysis input at two levels: stored sessions with their series and shots, and the
 * reduced points the analysis works on. session() makes uniform sessions with known totals,
 * point() fills a reduced point directly, and historySessions() generates a varied history that
 * history() passes through the real service. Results depend on the arguments, kBase and a fixed
 * seed, not on the current time, so tests can name exact ids, days and counts.
 */
#pragma once

#include "analysis/analysis_records.h"
#include "analysis/analysis_service.h"
#include "data/session.h"

#include <QDateTime>
#include <QList>

#include <algorithm>
#include <cmath>
#include <random>

// Small builders of sessions and reduced sessions for the analysis tests.
namespace analysis_test {

inline const QDateTime kBase(QDate(2025, 3, 5), QTime(10, 0));

inline Shot matchShot(double x, double y, int score, qint64 ms, bool innerTen = false)
{
    Shot shot;
    shot.x = x;
    shot.y = y;
    shot.score = score;
    // A hit gets half a point on top, so 9 becomes 9.5, the value session() counts on in its
    // totals; a miss stays at 0.0.
    shot.decimalScore = score > 0 ? score + 0.5 : 0.0;
    shot.isInnerTen = innerTen;
    shot.timestamp = QDateTime::fromMSecsSinceEpoch(ms);
    shot.type = ShotType::match;
    return shot;
}

// A session of `shots` match shots (10 a series, one second apart) started at `start`, with the
// shots its mode's standard match still has to go.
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
        // Opens a series at shots 0, 10, 20 and so on, so 24 shots give series of 10, 10 and 4;
        // series.last() below relies on it.
        if (i % 10 == 0)
            s.series.append(Series(i / 10, QStringLiteral("%1_%2").arg(id).arg(i / 10), id));
        s.series.last().shots.append(matchShot(std::cos(i) * 3.0, std::sin(i) * 3.0, 9, start.toMSecsSinceEpoch() + i * 1000));
        s.series.last().totalScore += 9;
        s.series.last().decimalTotalScore += 9.5;
    }
    s.shotsRemaining = std::max(0, requiredShotsFor(mode) - shots);
    return s;
}

// A reduced session with the given category and scores and one series per entry of `series`.
inline analysis::SessionDataPoint point(analysis::SessionCategory category, double score, int day,
                                        QList<double> series = {}, MatchMode mode = MatchMode::match60)
{
    analysis::SessionDataPoint p;
    // The id comes from the day alone, so points in one list need different days; day 6 gives s6.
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

// A player's history: mostly 60-shot matches, some unfinished, every fifth a practice; groups
// that tighten over time around a slowly wandering centre.
inline QList<Session> historySessions(int count)
{
    std::mt19937 random(11);
    std::normal_distribution<double> normal(0.0, 1.0);
    QList<Session> sessions;
    for (int i = 0; i < count; ++i) {
        const MatchMode mode = i % 5 == 4 ? MatchMode::practice : MatchMode::match60;
        const int shots = i % 17 == 16 ? 25 : 60;
        // Asking for zero shots gives an empty shell; the loop below adds the series and the
        // totals are set after it.
        Session s = session(QStringLiteral("h%1").arg(i), mode, kBase.addDays(i), 0,
                            shots == 60 ? QStringLiteral("complete") : QStringLiteral("in_progress"));
        // Shrinks from 9.0 towards 5.0 over the whole count, so session h10 is wider in a history
        // of 30 than in one of 20.
        const double sigma = 9.0 - 4.0 * i / count;
        const double cx = 4.0 * std::sin(i / 30.0), cy = -3.0 * std::cos(i / 40.0);
        qint64 t = s.startTime.toMSecsSinceEpoch();
        double total = 0.0;
        for (int k = 0; k < shots; ++k) {
            if (k % 10 == 0)
                s.series.append(Series(k / 10, QStringLiteral("%1_%2").arg(s.id).arg(k / 10), s.id));
            const double x = cx + sigma * normal(random), y = cy + sigma * normal(random);
            const double r = std::hypot(x, y);
            // One ring per 8 units: r = 20 gives int(8.5) = 8, and the 11 at the very centre is
            // clamped to 10.
            const int score = r > 85 ? 0 : std::clamp(int(11 - r / 8.0), 0, 10);
            t += 40000 + qint64(std::abs(normal(random)) * 15000);
            Shot shot = matchShot(x, y, score, t, r < 2.5);
            // Replaces the half point matchShot() added, so decimal and integer totals agree.
            shot.decimalScore = score;
            s.series.last().shots.append(shot);
            s.series.last().totalScore += score;
            s.series.last().decimalTotalScore += score;
            total += score;
        }
        s.totalScore = total;
        s.totalDecimalScore = total;
        s.shotsRemaining = std::max(0, requiredShotsFor(mode) - shots);
        sessions << s;
    }
    return sessions;
}

inline QList<analysis::SessionDataPoint> history(int count)
{
    return analysis::AnalysisService::selectSessions(historySessions(count), analysis::TimeFilter::allTime, std::nullopt,
                                                     std::nullopt, analysis::MatchTypeFilter::all, kBase);
}


} // namespace analysis_test

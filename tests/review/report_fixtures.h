/*
 * Builds session inputs for the report tests, with the same values on every run. Shots are made
 * from a running number, scored by their distance from the centre and summed into series; input()
 * then derives the session's totals, focus flag and duration from those series. The builders at
 * the end choose the sizes, label and scoring. Totals are taken while input() runs, so series
 * changed afterwards no longer match them.
 */
#pragma once

#include "review/report_values.h"

#include <QtMath>

#include <cmath>

// Sessions for the report tests: shots on a spiral around the centre (so every clock hour and a
// spread of scores appear), five seconds apart, in series of given sizes.
namespace ReportFixtures {

inline Shot shotAt(double x, double y, const QDateTime &time)
{
    Shot shot;
    shot.x = x;
    shot.y = y;
    shot.radius = std::hypot(x, y);
    const ShotScore score = scoreByRadius(shot.radius, LegacyTargetType::airPistol);
    shot.score = score.score;
    shot.decimalScore = score.decimalScore;
    shot.isInnerTen = score.isInnerTen;
    shot.timestamp = time;
    return shot;
}

inline QDateTime start()
{
    return QDateTime(QDate(2025, 3, 5), QTime(9, 7));
}

// Series of the given sizes; shot k sits at radius 1 + (k * 7 mod 30) mm, turning 47 degrees a
// shot. Each series' totals are the sums of its shots.
inline QList<Series> series(const QList<int> &sizes, bool withFocus = false)
{
    QList<Series> list;
    // Runs on across the series, so place and time follow the shot's number in the session: k = 5
    // gives 35 mod 30 = 5, a radius of 6 mm, 25 seconds after the start.
    int k = 0;
    for (qsizetype s = 0; s < sizes.size(); ++s) {
        Series one(static_cast<int>(s));
        for (int i = 0; i < sizes.at(s); ++i, ++k) {
            const double radius = 1.0 + (k * 7) % 30;
            const double angle = qDegreesToRadians(47.0 * k);
            Shot shot = shotAt(radius * std::cos(angle), radius * std::sin(angle), start().addSecs(5 * k));
            // Shots 3, 7, 11 and so on get no focus value, so a series mixes shots with and
            // without one.
            if (withFocus && k % 4 != 3)
                shot.focusLevel = 40.0 + (k * 13) % 60;
            one.shots.append(shot);
            one.totalScore += shot.score;
            one.decimalTotalScore += shot.decimalScore;
        }
        list.append(one);
    }
    return list;
}

inline SessionReportInput input(QList<Series> list, QString label, int requiredShots, bool useDecimal = false)
{
    SessionReportInput in;
    in.series = std::move(list);
    in.label = std::move(label);
    in.requiredShots = requiredShots;
    in.useDecimal = useDecimal;
    in.startTime = start();
    in.eventType = EventType::airPistol10m;
    in.targetType = TargetType::airPistol;
    in.webAddress = QStringLiteral("www.tarvex.example");
    for (const Series &one : std::as_const(in.series)) {
        in.totalScore += one.totalScore;
        in.decimalScore += one.decimalTotalScore;
        for (const Shot &shot : one.shots)
            in.hasFocusData = in.hasFocusData || shot.focusLevel.has_value();
    }
    // The const references keep the temporary empty lists alive. Without a first or last shot the
    // duration stays at its default; 60 shots give 59 gaps of 5 s, 295 s.
    const QList<Shot> &first = in.series.isEmpty() ? QList<Shot>() : in.series.first().shots;
    const QList<Shot> &last = in.series.isEmpty() ? QList<Shot>() : in.series.last().shots;
    if (!first.isEmpty() && !last.isEmpty())
        in.duration = std::chrono::milliseconds(first.first().timestamp.msecsTo(last.last().timestamp));
    return in;
}

inline Player player(const QString &name)
{
    return Player(name, 30, true, true, QString());
}

// The four sessions every report is checked with.
inline SessionReportInput match60()
{
    SessionReportInput in = input(series({10, 10, 10, 10, 10, 10}, true), QStringLiteral("60 Shot Match"), 60);
    in.player = player(QStringLiteral("Ada Lovelace"));
    return in;
}

inline SessionReportInput final10m()
{
    SessionReportInput in = input(series({5, 5, 2, 2, 2, 2, 2, 2, 2}), QStringLiteral("Final"), 24, true);
    in.player = player(QStringLiteral("Ada Lovelace"));
    return in;
}

inline SessionReportInput match25m()
{
    // The parentheses matter: twelve series of five, where braces would give two series, of 12 and
    // 5. The shots keep their air pistol scores, since only the types are replaced below.
    SessionReportInput in = input(series(QList<int>(12, 5)), QStringLiteral("60 Shot Match"), 60, true);
    in.eventType = EventType::sportsPistol25m;
    in.targetType = TargetType::custom;
    return in;
}

inline SessionReportInput practice999()
{
    // 99 series of 10 and one of 9 give the 999 shots.
    QList<int> sizes(99, 10);
    sizes.append(9);
    return input(series(sizes), QStringLiteral("Practice"), 999);
}

} // namespace ReportFixtures

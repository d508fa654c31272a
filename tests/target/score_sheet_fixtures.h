/*
 * Builds shots from a decimal score and a place, and gathers them into series whose whole and
 * decimal totals are summed as the shots are added.
 */
#pragma once

#include "data/series.h"

#include <QList>

// Shots and series of known scores for the score sheet's tests and benchmarks.
inline Shot sheetShot(double decimal, double x = 0.0, double y = 0.0)
{
    Shot shot;
    shot.decimalScore = decimal;
    shot.score = int(decimal);
    shot.isInnerTen = decimal >= 10.5;
    shot.x = x;
    shot.y = y;
    shot.timestamp = QDateTime::fromSecsSinceEpoch(1700000000);
    return shot;
}

inline Series sheetSeries(int index, const QList<double> &scores, const QList<double> &sighting = {})
{
    Series series(index, QStringLiteral("s%1").arg(index));
    for (int k = 0; k < scores.size(); ++k) {
        series.shots.append(sheetShot(scores[k], 2.0 * k - 5.0, 1.5 * k - 4.0));
        // Each score is cut before adding, so two shots of 9.9 give a whole total of 18, not the
        // 19 that cutting 19.8 would.
        series.totalScore += int(scores[k]);
        series.decimalTotalScore += scores[k];
    }
    for (double s : sighting) {
        Shot shot = sheetShot(s, 3, 3);
        shot.type = ShotType::sighting;
        series.sightingShots.append(shot);
    }
    return series;
}

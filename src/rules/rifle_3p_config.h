#pragma once

#include <QList>
#include <QString>

// The three positions of a three-positions match, in the order they are shot.
enum class RiflePosition { kneeling, prone, standing };

// "Kneeling", "Prone", "Standing".
QString displayName(RiflePosition position);
// "K", "P", "S".
QString shortName(RiflePosition position);
// The position's colour as "#RRGGBB": kneeling blue, prone green, standing red.
QString colorName(RiflePosition position);
// "RiflePosition.kneeling".
QString textForm(RiflePosition position);

// The series of a three-positions match, by position in the order they are shot: two series
// each in a 60-shot match (20 shots a position), one each in a 30-shot half match (3x10).
struct Rifle3PConfig
{
    // The series each position fires in a match of `seriesCount` series: one in a match of three
    // series or fewer, else two.
    static int seriesPerPosition(int seriesCount);
    // Two series a position: "K1", "K2", "P1", "P2", "S1", "S2" for 0..5: kneeling below 2
    // (negative indices included), standing above 3, prone between; "2" for an odd index, "1" for
    // an even one. One series a position: "K1", "P1", "S1" for 0..2 (kneeling below 1, standing
    // above 1).
    static QString getSeriesLabel(int seriesIndex, int seriesPerPosition = 2);
    // The series of a position: 0 and 1 kneeling, 2 and 3 prone, 4 and 5 standing; with one
    // series a position 0, 1 and 2.
    static QList<int> getSeriesIndicesForPosition(RiflePosition position, int seriesPerPosition = 2);
};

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

// The series of a three-positions match: two series kneeling, two prone, then standing.
struct Rifle3PConfig
{
    // "K1", "K2", "P1", "P2", "S1", "S2" for 0..5: kneeling below 2 (negative indices included),
    // standing above 3, prone between; "2" for an odd index, "1" for an even one.
    static QString getSeriesLabel(int seriesIndex);
    // The two series of a position: 0 and 1 kneeling, 2 and 3 prone, 4 and 5 standing.
    static QList<int> getSeriesIndicesForPosition(RiflePosition position);
};

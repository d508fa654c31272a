#pragma once

#include <QString>

// The series of a three-positions match: two series kneeling, two prone, then standing.
struct Rifle3PConfig
{
    // "K1", "K2", "P1", "P2", "S1", "S2" for 0..5: kneeling below 2 (negative indices included),
    // standing above 3, prone between; "2" for an odd index, "1" for an even one.
    static QString getSeriesLabel(int seriesIndex);
};

#pragma once

#include <QString>

// How the simulations print a score (a series, a total, a gap, a margin), in every screen and
// report: as their comparisons see it, a whole number under integer scoring (10 m air pistol) and
// one decimal in the decimal events, where a recorded whole series keeps its decimal too:
// "96", "104.7", "105.0". Halves round away from zero.
QString simulationScoreText(double value, bool integerScoring);

// A score and its inner tens: "571-15x", "628.5-40x".
QString totalWithInnerTens(double total, int innerTens, bool integerScoring);

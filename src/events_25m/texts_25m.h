#pragma once

#include "rules/stage_25m.h"

#include <QString>

// The texts of the 25 m timer section's chips, built from the target's numbers; nothing is
// formatted in the views.
namespace Texts25m {

// The countdown: below a minute the seconds with two digits and "s" ("07s", "59s", "00s"), else
// minutes (at least two digits) ":" seconds ("01:00", "02:30"). A negative count reads as 0.
QString countdown(int seconds);
// The series chip: "SIGHT" in a sighting series, else "S" + series + " • " + the stage's label.
QString seriesChip(bool sighting, int series, StageType25m stage);
// The shots chip, the series' shots against the shots that fill it: "3/5" (a custom series of
// seven "3/7").
QString shotsChip(int shots, int shotsPerSeries);

} // namespace Texts25m

#pragma once

#include "rules/sport_enums.h"

#include <QPointF>

// The shots the fake target fires in a scripted match: fixed positions (millimetres from the
// centre, y upward as the target sends them), so a test and a person at the keyboard both know
// the total a match of them must come to.
namespace FakeShotSeries {

// Sighting shot i: a loose group low and right of the centre.
QPointF sightingShot(int i);
// Match shot i: a tight group around the centre.
QPointF matchShot(int i);
// Demonstration shot i: a shooter's group, most shots close to the centre and now and then a wide
// one, in every direction (a golden-angle spiral with a radius that comes and goes).
QPointF demoShot(int i);

// What `count` match shots score on the face of `event`.
struct Totals
{
    int total = 0;
    double decimalTotal = 0.0;
};
Totals matchTotals(EventType event, int count);

} // namespace FakeShotSeries

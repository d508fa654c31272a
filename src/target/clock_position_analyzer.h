#pragma once

#include "data/shot.h"

#include <QList>
#include <QMap>
#include <QPointF>

// The hour of a clock face laid over the target: 12 straight up from the centre, 3 to the right,
// 6 down, 9 to the left. Each hour covers the 30 degree sector from 15 degrees before its
// direction to just under 15 degrees after it.
class ClockPositionAnalyzer
{
public:
    // Hour 1..12 of a position in mm (+x right, +y down). The centre itself reads 3 o'clock.
    static int getClockPosition(double x, double y);
    // Every hour 1..12 with the number of shots (misses included) at that hour.
    static QMap<int, int> analyzeClockPositions(const QList<Shot> &shots);
    // The unit direction of an hour's centre line in screen coordinates (y down): 12 up, 3 right;
    // where the charts put an hour's spoke, label and value.
    static QPointF hourDirection(int hour);
};

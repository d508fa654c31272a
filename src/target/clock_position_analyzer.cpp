#include "target/clock_position_analyzer.h"

#include <cmath>
#include <numbers>

int ClockPositionAnalyzer::getClockPosition(double x, double y)
{
    // The centre has no direction; it reads 3 o'clock whatever the signs of its zeros (atan2 of
    // a negative zero x would otherwise turn it to 9). A position that is not a number is never
    // a hit and reads as the centre too, rather than converting NaN to an hour.
    if ((x == 0.0 && y == 0.0) || std::isnan(x) || std::isnan(y))
        return 3;
    // -y because +y points down on the target.
    const double theta = std::atan2(-y, x) * 57.29577951308232;
    double v = std::fmod(90.0 - theta, 360.0);
    if (v < 0.0)
        v += 360.0;
    if (v >= 360.0)
        v -= 360.0;
    const int h = int(std::round(v / 30.0)); // halves away from zero
    const int hour = h % 12;
    return hour == 0 ? 12 : hour;
}

QMap<int, int> ClockPositionAnalyzer::analyzeClockPositions(const QList<Shot> &shots)
{
    QMap<int, int> counts;
    for (int hour = 1; hour <= 12; ++hour)
        counts.insert(hour, 0);
    for (const Shot &shot : shots)
        ++counts[getClockPosition(shot.x, shot.y)];
    return counts;
}

QPointF ClockPositionAnalyzer::hourDirection(int hour)
{
    const double angle = (hour * 30.0 - 90.0) * std::numbers::pi / 180.0;
    return {std::cos(angle), std::sin(angle)};
}

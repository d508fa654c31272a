/*
 * Formats plain numbers into short chip texts and keeps no state.
 */
#include "events_25m/texts_25m.h"

#include <algorithm>

namespace {

QString twoDigits25m(qint64 value)
{
    // Pads but never cuts: 7 gives "07", while 120 stays "120".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

namespace Texts25m {

QString countdown(int seconds)
{
    const qint64 s = std::max(seconds, 0);
    const qint64 minutes = s / 60;
    const qint64 rest = s % 60;
    // For 125 seconds, minutes is 2 and rest is 5, giving "02:05".
    if (minutes <= 0)
        return twoDigits25m(rest) + QLatin1Char('s');
    return twoDigits25m(minutes) + QLatin1Char(':') + twoDigits25m(rest);
}

QString seriesChip(bool sighting, int series, StageType25m stage)
{
    if (sighting)
        return QStringLiteral("SIGHT");
    return QStringLiteral("S%1 • %2").arg(series).arg(StageType25mExtension::shortLabel(stage));
}

QString shotsChip(int shots, int shotsPerSeries)
{
    return QStringLiteral("%1/%2").arg(shots).arg(shotsPerSeries);
}

} // namespace Texts25m

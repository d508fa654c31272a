#include "scoring_screen/panel_texts.h"

#include <cmath>

namespace {

QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

namespace PanelTexts {

QString headerTotal(bool decimal, double decimalTotal, int integerTotal)
{
    return decimal ? oneDecimal(decimalTotal) : QString::number(integerTotal);
}

QString shotsProgress(int totalShots, int shotsRemaining)
{
    return QStringLiteral("Shots: %1/%2").arg(totalShots - shotsRemaining).arg(totalShots);
}

QString followThroughLabel(bool on, int seconds)
{
    return on ? QStringLiteral("FT %1s").arg(seconds) : QStringLiteral("FT ");
}

QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

QString wholePart(double value)
{
    return QString::number(qint64(std::trunc(value)));
}

QString countdown25m(int seconds)
{
    const qint64 s = std::max(seconds, 0);
    const qint64 minutes = s / 60;
    const qint64 rest = s % 60;
    if (minutes <= 0)
        return twoDigits(rest) + QLatin1Char('s');
    return twoDigits(minutes) + QLatin1Char(':') + twoDigits(rest);
}

QString seriesChip25m(bool sighting, int series, StageType25m stage)
{
    if (sighting)
        return QStringLiteral("SIGHT");
    return QStringLiteral("S%1 • %2").arg(series).arg(StageType25mExtension::shortLabel(stage));
}

QString shotsChip25m(int shots)
{
    return QStringLiteral("%1/5").arg(shots);
}

QString finalsLine(FinalsPhase phase, int seriesIndex, const QString &seriesInfo)
{
    switch (phase) {
    case FinalsPhase::sighting:
        return QStringLiteral("Sighting");
    case FinalsPhase::firstStage:
        return QStringLiteral("Series %1").arg(seriesIndex + 1);
    case FinalsPhase::secondStage:
        return seriesInfo;
    case FinalsPhase::completed:
        return QStringLiteral("Completed");
    }
    return QString();
}

} // namespace PanelTexts

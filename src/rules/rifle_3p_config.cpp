#include "rules/rifle_3p_config.h"

QString Rifle3PConfig::getSeriesLabel(int seriesIndex)
{
    const QChar position = seriesIndex < 2 ? QLatin1Char('K') : seriesIndex > 3 ? QLatin1Char('S') : QLatin1Char('P');
    return position + QString(seriesIndex % 2 != 0 ? QStringLiteral("2") : QStringLiteral("1"));
}

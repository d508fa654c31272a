/*
 * Writes series totals as text for screens, reports and speech. The grid forms and
 * integerAndDecimal() go through the three-argument score(), where the flag picks the decimal or
 * the integer total.
 */
#include "data/series_total_text.h"

#include "core/text_format.h"
#include "rules/decimal_total.h"

#include <cmath>

namespace SeriesTotalText {

QString score(int total, double decimalTotal, bool decimal)
{
    return decimal ? fixedText(decimalTotal, 1) : QString::number(total);
}

QString score(const Series &series, bool decimal)
{
    return score(series.totalScore, series.decimalTotalScore, decimal);
}

QString gridCard(const Series &series, bool decimal)
{
    // Only match shots count here: a series with nothing but sighting shots also gives an empty
    // text.
    return series.shots.isEmpty() ? QString() : score(series, decimal);
}

QString sightingCard(const QList<Shot> &sightingShots, bool decimal)
{
    int total = 0;
    // Decimal scores are added as whole tenths, so binary rounding errors cannot build up: 10.1
    // and 9.8 become 101 + 98 = 199, shown as 19.9.
    qint64 tenths = 0;
    for (const Shot &shot : sightingShots) {
        total += shot.score;
        tenths += DecimalTotal::tenths(shot.decimalScore);
    }
    return sightingCard(total, tenths, decimal);
}

QString sightingCard(int total, qint64 decimalTenths, bool decimal)
{
    return score(total, DecimalTotal::fromTenths(decimalTenths), decimal);
}

QString decimalOnly(double decimalTotal)
{
    return fixedText(decimalTotal, 1);
}

QString whole(const Series &series, bool decimal)
{
    return decimal ? QString::number(std::llround(series.decimalTotalScore)) : QString::number(series.totalScore);
}

QString decimalAndInteger(double decimalTotal, int total)
{
    return QStringLiteral("%1 (%2)").arg(fixedText(decimalTotal, 1)).arg(total);
}

QString integerAndDecimal(const Series &series)
{
    return QStringLiteral("%1 (%2)").arg(score(series, false), score(series, true));
}

QString spoken(double total)
{
    return QStringLiteral("Total ") + spokenPoints(total);
}

} // namespace SeriesTotalText

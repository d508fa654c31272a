/*
 * Formats the score column's numbers as text through free functions that keep no state, so each
 * result depends on its arguments alone.
 */
#include "scoring_screen/panel_texts.h"

#include <cmath>

namespace PanelTexts {

QString headerTotal(bool decimal, double decimalTotal, int integerTotal)
{
    return decimal ? oneDecimal(decimalTotal) : QString::number(integerTotal);
}

QString shotsProgress(int totalShots, int shotsRemaining)
{
    // With 60 shots in total and 45 remaining, this gives "Shots: 15/60".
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
    // Truncation, unlike the rounding in oneDecimal, never lifts a score to the next whole number:
    // 628.7 gives "628".
    return QString::number(qint64(std::trunc(value)));
}

QString finalsLine(FinalsPhase phase, int seriesIndex, const QString &seriesInfo)
{
    switch (phase) {
    case FinalsPhase::sighting:
        return QStringLiteral("Sighting");
    case FinalsPhase::firstStage:
        // The index counts from zero, so index 0 reads "Series 1".
        return QStringLiteral("Series %1").arg(seriesIndex + 1);
    case FinalsPhase::secondStage:
        return seriesInfo;
    case FinalsPhase::completed:
        return QStringLiteral("Completed");
    }
    return QString();
}

} // namespace PanelTexts

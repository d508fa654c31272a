/*
 * Formats simulation scores as fixed text with no decimal or one, and builds the inner-ten form on
 * the same formatting.
 */
#include "simulations/shared/score_text.h"

#include "core/text_format.h"

QString simulationScoreText(double value, bool integerScoring) { return fixedText(value, integerScoring ? 0 : 1); }

QString totalWithInnerTens(double total, int innerTens, bool integerScoring)
{
    return simulationScoreText(total, integerScoring) + QLatin1Char('-') + QString::number(innerTens) + QLatin1Char('x');
}

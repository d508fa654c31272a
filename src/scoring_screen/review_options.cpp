/*
 * Looks up the history subtitle and the history filter mode for a match mode.
 */
#include "scoring_screen/review_options.h"

#include "rules/mode_traits.h"

QString ReviewOptions::historySubtitle(MatchMode mode)
{
    return modeLabel(mode) + QStringLiteral(" history & trends");
}

MatchMode ReviewOptions::historyFilterMode(MatchMode mode)
{
    return modeTraits(mode).historyMode;
}

#include "scoring_screen/review_options.h"

QString ReviewOptions::historySubtitle(MatchMode mode)
{
    return modeLabel(mode) + QStringLiteral(" history & trends");
}

MatchMode ReviewOptions::historyFilterMode(MatchMode mode)
{
    switch (mode) {
    case MatchMode::practice:
    case MatchMode::match60:
    case MatchMode::match40:
    case MatchMode::finals:
    case MatchMode::txAcademy:
    case MatchMode::catchMe:
        return mode;
    case MatchMode::txSpread:
    case MatchMode::shadowMatch:
    case MatchMode::championshipSim:
    case MatchMode::txFinalsComp:
    case MatchMode::rankMe:
        break;
    }
    return MatchMode::txAcademy;
}

/*
 * Derives the gap bar's texts, status and fill from two running totals, and republishes them
 * whenever the service reports a change. The state object keeps the last computed gap, which its
 * getters read; visibility alone is asked of the service directly.
 */
#include "simulations/shadow_match/shadow_match_gap.h"

#include "simulations/shadow_match/shadow_match_result.h"
#include "simulations/shadow_match/shadow_match_service.h"
#include "simulations/shared/score_text.h"
#include "simulations/shared/simulation_palette.h"

#include <algorithm>
#include <cmath>

ShadowMatchGap ShadowMatchGap::of(double userTotal, double opponentTotal, bool integerScoring)
{
    ShadowMatchGap g;
    g.userText = simulationScoreText(userTotal, integerScoring);
    g.opponentText = simulationScoreText(opponentTotal, integerScoring);
    const double gap = userTotal - opponentTotal;
    // The tie test goes first, so a difference it treats as level is not shown as a lead. The fill
    // then keeps its default of 0.
    if (ShadowMatchResult::isTieOf(userTotal, opponentTotal)) {
        g.status = Status::tied;
        g.statusText = QStringLiteral("= TIED");
        return g;
    }
    g.status = gap > 0 ? Status::ahead : Status::behind;
    g.statusText = (gap > 0 ? QStringLiteral("\u25B2 ") : QStringLiteral("\u25BC ")) + simulationScoreText(std::abs(gap), integerScoring) +
                   (gap > 0 ? QStringLiteral(" ahead") : QStringLiteral(" behind"));
    // A lead of 5 fills 0.25 of the half; from 20 upwards the bar stays full.
    g.fraction = std::clamp(std::abs(gap) / 20.0, 0.0, 1.0);
    return g;
}

ShadowMatchGapState::ShadowMatchGapState(ShadowMatchService &service, QObject *parent) : QObject(parent), m_service(service)
{
    connect(&service, &ShadowMatchService::totalsChanged, this, &ShadowMatchGapState::refresh);
    connect(&service, &ShadowMatchService::sessionChanged, this, &ShadowMatchGapState::refresh);
    connect(&service, &ShadowMatchService::activeChanged, this, &ShadowMatchGapState::shownChanged);
    // The first values are computed at once, since a session may already be running when this
    // object is made.
    refresh();
}

QColor ShadowMatchGapState::statusColor() const
{
    switch (m_gap.status) {
    case ShadowMatchGap::Status::tied:
        return SimulationPalette::kLevel;
    case ShadowMatchGap::Status::ahead:
        return SimulationPalette::kWon;
    case ShadowMatchGap::Status::behind:
        // Behind shares the return after the switch, which also gives the function a value on
        // every path.
        break;
    }
    return SimulationPalette::kLost;
}

bool ShadowMatchGapState::shown() const { return m_service.isActive(); }

void ShadowMatchGapState::refresh()
{
    m_gap = ShadowMatchGap::of(m_service.userTotal(), m_service.opponentTotal(), m_service.isIntegerScoring());
    emit changed();
}

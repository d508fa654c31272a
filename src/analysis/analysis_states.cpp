/*
 * Creates dashboard states over one stored set of services and starts the first load before
 * handing each one back. Both entry points end in createDashboardState and differ only in the
 * match type filter they pass.
 */
#include "analysis/analysis_states.h"

AnalysisStates::AnalysisStates(AnalysisDashboardState::Services services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{
}

AnalysisDashboardState *AnalysisStates::createDashboardState(const Player &player, analysis::MatchTypeFilter initialMatchType,
                                                             const QString &photoSource, QObject *owner) const
{
    auto *state = new AnalysisDashboardState(m_services, player, initialMatchType, photoSource, owner);
    // Whatever the state signals during this call comes before the caller can connect to it, so a
    // caller has to read the current values once after connecting.
    state->reload();
    return state;
}

AnalysisDashboardState *AnalysisStates::createForMatchSelector(const Player &player, const QString &photoSource,
                                                               QObject *owner) const
{
    return createDashboardState(player, analysis::MatchTypeFilter::all, photoSource, owner);
}

AnalysisDashboardState *AnalysisStates::createForScoringScreen(const Player &player, MatchMode runningMode,
                                                               const QString &photoSource, QObject *owner) const
{
    return createDashboardState(player, AnalysisDashboardState::filterForMode(runningMode), photoSource, owner);
}

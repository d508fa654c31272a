/*
 * Creates the setup and result states of the four simulations from loosely typed QVariant
 * arguments. Each factory first checks that the variant holds what its state needs and returns
 * null otherwise, so a caller has to test the pointer. The shared services are handed on from
 * m_services, and `owner` goes to each new state as its last constructor argument.
 */
#include "simulations/simulation_states.h"

#include "scoring_screen/scoring_screen_launch.h"
#include "simulations/championship_sim/championship_result_state.h"
#include "simulations/championship_sim/championship_sim_setup_state.h"
#include "simulations/rank_me/rank_me_result_state.h"
#include "simulations/rank_me/rank_me_setup_state.h"
#include "simulations/shadow_match/shadow_match_result_state.h"
#include "simulations/shadow_match/shadow_match_setup_state.h"
#include "simulations/tx_finals/tx_finals_result_state.h"
#include "simulations/tx_finals/tx_finals_setup_state.h"

SimulationStates::SimulationStates(Services services, QObject *parent) : QObject(parent), m_services(std::move(services)) {}

// True only for a player whose current event is 10 m air pistol or 10 m air rifle; a variant
// without a player counts as unavailable. The setup factory does not repeat this event check, so a
// caller that wants the limit has to ask here first.
bool SimulationStates::shadowMatchAvailable(const QVariant &player) const
{
    const std::optional<Player> p = playerFromVariant(player);
    if (!p)
        return false;
    const EventType event = p->currentEventType();
    return event == EventType::airPistol10m || event == EventType::airRifle10m;
}

ShadowMatchSetupState *SimulationStates::createShadowMatchSetupState(QObject *owner, const QVariant &player) const
{
    const std::optional<Player> p = playerFromVariant(player);
    if (!p)
        return nullptr;
    // Besides the recorded data this setup takes the random source, which the other three setups
    // do without.
    return new ShadowMatchSetupState(m_services.data, m_services.random, *p, owner);
}

ShadowMatchResultState *SimulationStates::createShadowMatchResultState(QObject *owner, const QVariant &result) const
{
    // Without this check a foreign variant would give a default-constructed result from value(),
    // and the screen would open on empty figures instead of not at all.
    if (!result.canConvert<ShadowMatchResult>())
        return nullptr;
    return new ShadowMatchResultState(result.value<ShadowMatchResult>(), m_services.pdfSaver, m_services.today, owner);
}

TXFinalsSetupState *SimulationStates::createTXFinalsSetupState(QObject *owner, const QVariant &player) const
{
    const std::optional<Player> p = playerFromVariant(player);
    // The optional is dereferenced only in the branch where a player was found.
    return p ? new TXFinalsSetupState(m_services.data, *p, owner) : nullptr;
}

TXFinalsResultState *SimulationStates::createTXFinalsResultState(QObject *owner, const QVariant &result) const
{
    if (!result.canConvert<TXFinalsResult>())
        return nullptr;
    return new TXFinalsResultState(result.value<TXFinalsResult>(), m_services.pdfSaver, m_services.today, owner);
}

RankMeSetupState *SimulationStates::createRankMeSetupState(QObject *owner, const QVariant &player) const
{
    const std::optional<Player> p = playerFromVariant(player);
    return p ? new RankMeSetupState(m_services.data, *p, owner) : nullptr;
}

RankMeResultState *SimulationStates::createRankMeResultState(QObject *owner, const QVariant &result) const
{
    // Each result factory accepts its own record type alone, so a result has to go to the factory
    // of the simulation that produced it.
    if (!result.canConvert<RankMeResult>())
        return nullptr;
    return new RankMeResultState(result.value<RankMeResult>(), m_services.pdfSaver, m_services.today, owner);
}

ChampionshipSimSetupState *SimulationStates::createChampionshipSimSetupState(QObject *owner, const QVariant &player) const
{
    const std::optional<Player> p = playerFromVariant(player);
    return p ? new ChampionshipSimSetupState(m_services.data, *p, owner) : nullptr;
}

ChampionshipResultState *SimulationStates::createChampionshipResultState(QObject *owner, const QVariant &result) const
{
    if (!result.canConvert<ChampSimResult>())
        return nullptr;
    // The state receives its own copy of the record out of the variant, along with the save step
    // and the `today` service for the report.
    return new ChampionshipResultState(result.value<ChampSimResult>(), m_services.pdfSaver, m_services.today, owner);
}

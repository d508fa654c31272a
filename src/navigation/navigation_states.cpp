#include "navigation/navigation_states.h"

#include "data/player_variant.h"
#include "players/player_photos.h"
#include "scoring_screen/scoring_screen_launch.h"

#include <QJSEngine>

NavigationStates::NavigationStates(Services services, QObject *parent) : QObject(parent), m_services(services)
{
}

MatchSelectorState *NavigationStates::createMatchSelectorState(QObject *owner, const QVariant &player)
{
    PlayerPhotos::installProvider(owner);
    auto *state = new MatchSelectorState(
        {.directory = m_services.directory, .reviews = m_services.reviews, .analysis = m_services.analysis},
        playerFromVariant(player), owner);
    // The state belongs to its view, not to the script that asked for it.
    if (owner)
        QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
    return state;
}

QVariant NavigationStates::txTrainerLaunch(const QVariant &player) const
{
    const std::optional<Player> chosen = playerFromVariant(player);
    if (!chosen)
        return {};
    return ScoringScreenLaunch{MatchConfig::fromMode(MatchMode::txAcademy, chosen), std::nullopt}.toVariant();
}

/*
 * Builds the state objects behind two screens from the services given at construction. Both
 * factories turn the script's loose player value into a typed one, tie the state to the view
 * passed as owner, and then settle who may delete it.
 */
#include "navigation/navigation_states.h"

#include "data/player_variant.h"
#include "players/player_photos.h"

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

AcademyHubState *NavigationStates::createAcademyHubState(QObject *owner, const QVariant &player)
{
    auto *state = new AcademyHubState(playerFromVariant(player), m_services.programmes, owner);
    // With a null owner the default ownership rules stay in force, so the QML engine may
    // garbage-collect the state once script drops it.
    if (owner)
        QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
    return state;
}

#pragma once

#include "navigation/academy_hub_state.h"
#include "navigation/match_selector_state.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class AnalysisStates;
class PlayerDirectory;
class ReviewStates;

// The factories of the places screens are opened from, over the composition root's services: the
// match selector and the academy hub. A state made for `owner` (the view that shows it) lives as
// long as the view.
class NavigationStates : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the composition root")

public:
    struct Services
    {
        PlayerDirectory *directory = nullptr;
        // What the match selector opens on top of itself (none: those buttons do nothing).
        ReviewStates *reviews = nullptr;
        AnalysisStates *analysis = nullptr;
        // The programmes' registered screens and academy cards (none: the hub shows no card).
        const ProgrammeScreens *programmes = nullptr;
    };

    explicit NavigationStates(Services services, QObject *parent = nullptr);

    // The match selector for `player` (a player value the views carry; invalid: the most recently
    // active player is shown).
    Q_INVOKABLE MatchSelectorState *createMatchSelectorState(QObject *owner, const QVariant &player);
    // The academy hub for `player` (a player value the views carry).
    Q_INVOKABLE AcademyHubState *createAcademyHubState(QObject *owner, const QVariant &player);

private:
    Services m_services;
};

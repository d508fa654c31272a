#pragma once

#include "data/player.h"

#include <optional>

// Where the scoring screen goes when the shooter changes the mode: the match selection for the
// session's player (none lets it pick the most recently active player), as the only screen left.
// The application's is ScoringScreenStates, which hands the request to the window; the default
// goes nowhere.
class MatchSelectorNavigation
{
public:
    virtual ~MatchSelectorNavigation() = default;

    virtual void showMatchSelector(const std::optional<Player> &player) { (void)player; }
    // The scoring screen goes and uncovers the screen it was opened over (a programme's hub);
    // with none beneath, the match selection takes its place.
    virtual void closeScoringScreen(const std::optional<Player> &player) { showMatchSelector(player); }
    // Where a programme's result leads: the academy for the session's player, as the only screen
    // left.
    virtual void showAcademy(const std::optional<Player> &player) { (void)player; }

    static MatchSelectorNavigation &none();
};

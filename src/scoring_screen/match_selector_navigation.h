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
    // The way out of a programme's match: the scoring screen goes and uncovers the screen it was
    // opened over (the academy hub, as the programmes' and simulations' screens put the scoring
    // screen in their own place); with none beneath (a match opened at start), the academy of the
    // session's player takes its place.
    virtual void closeScoringScreen(const std::optional<Player> &player) { showMatchSelector(player); }

    static MatchSelectorNavigation &none();
};

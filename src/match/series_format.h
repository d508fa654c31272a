#pragma once

#include "data/enums.h"

#include <optional>

// How many match shots fill a series of a session, by the rules' match formats. Shot filing and
// resume both read it, so a resumed session continues in the series a live one would be in.
struct SeriesFormat
{
    MatchMode mode = MatchMode::practice;
    std::optional<EventType> event; // the session's event (the preset's, else the player's)
    bool is25mSession = false;
    std::optional<int> customSeriesShots; // a custom 25 m series

    // The rules' count for the series of that index (a custom 25 m series its own count).
    int shotsPerSeries(int seriesIndex) const;

    // The series a 25 m match runs: 12 for the 60-shot match, 6 for the shorter one, 12 in a
    // rapid-fire final and 999 in practice.
    int totalSeriesFor25mMatch() const;
};

bool isFinalsMode(MatchMode mode);

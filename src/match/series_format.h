#pragma once

#include "data/enums.h"

#include <optional>

// How many match shots fill a series of a session. Shot filing and resume both read it, so a
// resumed session continues in the series a live one would be in.
struct SeriesFormat
{
    MatchMode mode = MatchMode::practice;
    std::optional<EventType> event; // the session's event (the preset's, else the player's)
    bool is25mSession = false;
    std::optional<int> customSeriesShots; // a custom 25 m series

    // Rapid fire 5; a custom 25 m series its own count; other 25 m sessions 5; a 10 m final 5 in
    // the first two series and 2 from the third on; every other session 10.
    int shotsPerSeries(int seriesIndex) const;

    // The series a 25 m match runs: 12 for the 60-shot match, 6 for the shorter one.
    int totalSeriesFor25mMatch() const;
};

bool isFinalsMode(MatchMode mode);

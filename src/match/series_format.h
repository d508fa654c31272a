#pragma once

#include "data/enums.h"

#include <optional>

struct MatchConfig;

// How many match shots fill a series of a session, and how many series the match has, by the
// rules' match formats. Shot filing, series completion, resume and the grid all read it, so a
// resumed session continues in the series a live one would be in and ends where it would.
struct SeriesFormat
{
    MatchMode mode = MatchMode::practice;
    std::optional<EventType> event; // the session's event (the preset's, else the player's)
    bool is25mSession = false;
    std::optional<int> customSeriesShots; // a custom 25 m series
    int totalShots = 0;                   // the match shots of the match

    // The format of a session opened with `config`: its event is the preset's, else the
    // player's current one (a resumed preset has no event).
    static SeriesFormat of(const MatchConfig &config);

    // The rules' count for the series of that index (a custom 25 m series its own count).
    int shotsPerSeries(int seriesIndex) const;

    // The series of the match (seriesCount in match_format.h); a 25 m session's flow adds its
    // series as it runs (totalSeriesFor25mMatch).
    int seriesCount() const;

    // The match takes no shot beyond its total: practice, an ISSF qualification, and a 25 m
    // course of a set number of series (a 25 m qualification, whose flow ends it after its last
    // series, and a 25 m final).
    bool refusesShotsBeyondTotal() const;

    // A 25 m session that runs a set number of series (the 30- and 60-shot matches, the finals).
    bool has25mCourse() const;

    // The series a 25 m match runs: 12 for the 60-shot match, 6 for the shorter one, 12 in a
    // rapid-fire final and 999 in practice.
    int totalSeriesFor25mMatch() const;
};

bool isFinalsMode(MatchMode mode);

#pragma once

#include "rules/sport_enums.h"

#include <optional>

// The formats of a match: its times and shots by mode and event, how many series it starts
// with, and how many match shots fill a series. Durations are whole seconds.

// The timing and shots of a match as a preset opens it.
struct MatchFormat
{
    bool includePrepTime = false;
    bool includeSightingTime = false;
    int matchDuration = 0;
    int totalShots = 0;
    int prepTime = 0;
    int sightingTime = 0;
    TimerMode timerMode = TimerMode::countDown;
    std::optional<MatchMode25m> matchMode25m; // the rapid-fire formats only
};

// The format of a mode for an event: the 25 m and 50 m events have their own tables, the 10 m
// events and "no event" follow the mode table.
MatchFormat matchFormat(MatchMode mode, std::optional<EventType> event);

// The series of a match: the series a new match starts with and, outside a 25 m session, the series
// the grid shows and the last of which ends a match that ends on its shots. A 25 m session starts
// with its mode's count (6 in the rapid-fire format, a 25 m final the 6 series of its course) and
// adds series as its flow runs; practice
// starts with 6 and grows; a final has the series its controller moves through (a three-positions
// final 5, any other 9); every other match is its shots in series of ten (a 60-shot match 6, the
// 30-shot half matches 3).
int seriesCount(MatchMode mode, std::optional<EventType> event, std::optional<MatchMode25m> format25m, int totalShots);

// The series count of a session known only by its mode (a resumed or a recovered session): the
// mode table's format without an event.
int seriesCountForMode(MatchMode mode);

// The match shots that fill the series of the given index: 5 in a 25 m event (or the shooter's
// own count of a custom 25 m series); in a three-positions final 10, 10, then 5 in each further
// series; 5 in the first two series of any other final and 2 from the third on; 10 otherwise.
int shotsPerSeries(MatchMode mode, std::optional<EventType> event, int seriesIndex,
                   std::optional<int> customSeriesShots25m = std::nullopt);

// A series is complete once it holds the match shots that fill it.
constexpr bool isSeriesComplete(int matchShots, int shotsToFill) { return matchShots >= shotsToFill; }

#pragma once

#include "rules/sport_enums.h"

#include <QString>

#include <optional>

// What each match mode decides, in one row per mode: its names, how its series grow, whether it
// is a final or an ISSF qualification, what the scoring header shows without a player, and how
// long its match time runs. Every place that asks "which mode is this?" reads the table; a new
// mode is one row.
struct ModeTraits
{
    MatchMode mode;
    // The mode's name on cards, certificates, reports and the history ("60 Shot Match").
    QString label;
    // The mode's name in the spoken welcome ("Match 60").
    QString welcomeLabel;
    // The name that opens the log line of a match filled by its last series ("Zuda Ra: Reached
    // max shots (60)"); empty where the mode's series do not grow.
    QString maxShotsLabel;
    // Series are added as shots come, and the match ends with its configured shots (practice,
    // the programmes and the simulations but VO Doridu).
    bool growsSeries;
    // A final (its controller runs the series and the time).
    bool isFinal;
    // An ISSF qualification (the range commands and the 30-second STOP pause).
    bool isIssfMatch;
    // Free practice: no timed phases and no sighting time; the clock counts the time up and runs
    // from the start, the shooter may reset the match, and the match ends only when its shots
    // are fired (a further shot is refused and completes it).
    bool freePractice;
    // The target's calibration wizard may run in a session of the mode (practice alone: a
    // calibration moves the scoring centre, which no scored match may see change).
    bool calibrates;
    // The scoring header's name when the preset has no player; empty where the header names the
    // match itself (matchLabel: "Practice", "60 Shot Match", "30 Shot Match").
    QString nameWithoutPlayer;
    // The header shows how many shots are fired of how many.
    bool headerShowsShots;
    // The header's Decimal/Integer and Totals switches.
    bool headerScoreSwitches;
    // The match shots a session of the mode requires (999 stands for practice's open end).
    int requiredShots;
    // The series a new match starts with where its shots do not set them (seriesCount in
    // match_format.h): practice, a final, a 25 m session.
    int seriesCount;
    // The series the grid shows for a 25 m event.
    int seriesCount25m;
    // The review's series pages of a full match; 0: one page per two series of the session.
    int reviewPages;
    // The mode whose history the review's "Performance History" opens with (the programmes and
    // simulations without a history of their own open the academy's).
    MatchMode historyMode;
};

// The row of `mode`.
const ModeTraits &modeTraits(MatchMode mode);

// The name of a match of `mode` for `event`: the mode's label, but the shorter match (match40) of
// a 25 m or 50 m event bears its own: "Half Match" for the 50 m rifle three positions, "30 Shot
// Match" for the 50 m free pistol and the 25 m events (the 50 m prone keeps "40 Shot Match"). The
// match selector's card and the certificate both name the match by it.
QString matchLabel(MatchMode mode, std::optional<EventType> event);

// The name of a match of `mode` for `event` in the spoken welcome: the mode's welcome label
// ("Match 40"), but a match the event names itself (matchLabel: "Half Match", "30 Shot Match")
// is welcomed by that name, so the welcome never names a 40-shot match for a 30-shot one.
QString welcomeLabel(MatchMode mode, std::optional<EventType> event);

// The series the grid shows: practice's as many as were shot (at least 6, at most
// `maxPracticeSeries`), a 25 m final's own course (totalSeriesFor25mMatch), the mode's 25 m series
// for a 25 m event, and else the match's own series (`matchSeriesCount`, seriesCount in
// match_format.h).
int gridSeriesCount(MatchMode mode, std::optional<EventType> event, int seriesShot, int maxPracticeSeries,
                    int matchSeriesCount);

// Whether scores show with their decimal: never for the 50 m free pistol and, outside the finals,
// never for the 50 m rifle three positions; for an air-pistol shooter only in the finals;
// otherwise always. `presetEvent` is the preset's event, `playerEvent` the player's current one;
// an air-pistol shooter is one whose preset event is the 10 m air pistol, or without a preset
// event whose current event is, or whose record says so.
bool decimalScoresShown(MatchMode mode, std::optional<EventType> sessionEvent, std::optional<EventType> presetEvent,
                        std::optional<EventType> playerEvent, bool playerShootsAirPistol);

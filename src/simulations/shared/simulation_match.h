#pragma once

#include "data/match_config.h"
#include "data/series.h"
#include "match/programme.h"

#include <QList>
#include <QString>

#include <cmath>
#include <optional>

// What the four simulations share about the match they run in: the 10 m event an event code is
// shot in, the match preset, and the shooter's totals at the end.

// The 10 m event of a code: air rifle for "ARM" and "ARW", air pistol for every other code.
EventType simulationEvent(const QString &code);
// The code a player meets: the rifle codes for a 10 m air rifle shooter, the pistol codes for
// every other event; "...M" for a male player, "...W" otherwise.
QString simulationEventCode(const Player &player);

// The preset of a simulation match for the 10 m event of `code`, whatever event the player shoots
// otherwise: a simulation is always a 10 m match (a 60-shot qualification, or the 10 m final's
// 24 shots in series of 5, 5, then 2 for VO Doridu), and its series must fit that layout.
MatchConfig simulationMatchConfig(MatchMode mode, const std::optional<Player> &player, const QString &code);

// The match-complete view of every simulation: its result screen takes the place of the overlay,
// and no certificate follows.
MatchCompleteView simulationMatchCompleteView();

// The shooter's result over the match shots of a match: a shot counts its integer score under
// integer scoring (10 m air pistol), its decimal score otherwise.
struct ShooterTotals
{
    // One total per series that holds match shots, in series order; a series of misses keeps its
    // 0, so later series stay in their columns. Series without match shots are left out.
    QList<double> seriesTotals;
    double total = 0.0;
    int innerTens = 0;
};
ShooterTotals shooterTotals(const QList<Series> &series, bool integerScoring);

// A total in whole tenths, rounded: totals of one-decimal scores compare equal by it whatever
// remainder their summing left.
inline long long tenths(double total) { return std::llround(total * 10.0); }

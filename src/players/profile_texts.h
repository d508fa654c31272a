#pragma once

#include "data/enums.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

struct Player;
struct PlayerEvent;

// The texts the profile screens build from a player's data.
namespace ProfileTexts {

// "Not set", the word for a value that is absent or empty.
QString notSet();
// "3/7/2001" (day/month/year without leading zeros), or "Not set".
QString dateOfBirth(const std::optional<QDate> &dob);
// "2026-03-01 09:15:02": four-digit year, two-digit fields, no fraction of a second.
QString sessionTime(const QDateTime &time);
// A score as the shortest text of the real number, a whole value keeping its point: "587.0".
QString score(double value);
// One decimal when above zero, "-" otherwise.
QString oneDecimalOrDash(double value);
// Whether the figures of `event` are written in whole rings: as its matches' screens show their
// totals (decimalScoresShown over a match of the event; its finals aside).
bool inWholeRings(EventType event);
// "3 sessions | PB: 587.0 | Avg: -"; for an event in whole rings "3 sessions | PB: 552 | Avg:
// 548.3" from its whole-ring totals.
QString eventFigures(const PlayerEvent &event);
// The player's best total in the scoring of the current event: in whole rings the best whole-ring
// total of the player's events ("522"), else (and for a player whose events count no session)
// the stored best as `decimalText` writes it.
QString bestScore(const Player &player, QString (*decimalText)(double));
// The player's mean total in the same scoring: in whole rings the mean of the events' whole-ring
// totals, else the stored mean; one decimal.
QString averageScore(const Player &player);
// The present, non-empty ones of state and country joined by ", "; "Not set" when neither.
QString location(const std::optional<QString> &state, const std::optional<QString> &country);
// The text, or "Not set" when it is absent or empty.
QString orNotSet(const std::optional<QString> &text);
// "17 (U18)"
QString age(const Player &player, const QDate &today);
// "PRACTICE", "MATCH60", "TXACADEMY": the mode's value name in upper case.
QString modeHeader(MatchMode mode);

} // namespace ProfileTexts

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
// "3 sessions | PB: 587.0 | Avg: -"
QString eventFigures(const PlayerEvent &event);
// The present, non-empty ones of state and country joined by ", "; "Not set" when neither.
QString location(const std::optional<QString> &state, const std::optional<QString> &country);
// The text, or "Not set" when it is absent or empty.
QString orNotSet(const std::optional<QString> &text);
// "17 (U18)"
QString age(const Player &player, const QDate &today);
// "PRACTICE", "MATCH60", "TXACADEMY": the mode's value name in upper case.
QString modeHeader(MatchMode mode);

} // namespace ProfileTexts

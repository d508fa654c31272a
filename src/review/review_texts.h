#pragma once

#include "data/enums.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <optional>

struct Session;

// The time, date, score and colour texts of the session list and the session review.
namespace ReviewTexts {

// A remaining match time as hours, minutes and seconds, two digits each at least: "01:05:09".
QString remainingTime(int seconds);
// A session's start on its card: "05 Mar 2025, 09:07" (local time, English month names).
QString cardDateTime(const QDateTime &time);
// A duration on the review: "0h 15m 0s", "1h 2m 3s" (no leading zeros; negative reads as 0).
QString duration(qint64 seconds);
// The review's date and time of day: "5/3/2025" and "09:05".
QString date(const QDateTime &time);
QString timeOfDay(const QDateTime &time);

// The score of a session on its card: the decimal total with one decimal for an air rifle
// session and for an air pistol final, else the integer total rounded.
QString sessionScore(const Session &session);
// Whether the review shows a session of `mode` in decimal form, from the player's current event.
bool useDecimalForSession(std::optional<EventType> event, MatchMode mode);

// The colour of a focus level on the review: grey without one, green from 70, amber from 50,
// orange from 30, red below.
QColor focusColor(std::optional<double> level);

} // namespace ReviewTexts

#pragma once

#include "rules/sport_enums.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// The shared enumerations; those the rules of the sport are written in come from
// rules/sport_enums.h. Value order is fixed: tables and decisions look values up by position and
// user lists follow it. Each value has a value name ("practice") and a text form made of the
// enumeration's name, a point and the value name ("MatchMode.practice"). Readers compare the whole
// text exactly, case included.

enum class MatchPhase { preparation, sighting, match, complete };

enum class ShotType { sighting, match };

enum class TargetType { airPistol, airRifle, smallbore, custom };

// The kind of focus alert, stored by value name.
enum class FocusAlertMode { voice, tone, vibrate };

// Every value of an enumeration in value order.
const std::array<EventType, kEventTypeCount> &allEventTypes();
const std::array<MatchMode, kMatchModeCount> &allMatchModes();

// Value names.
QString valueName(EventType value);
QString valueName(MatchMode value);
QString valueName(MatchPhase value);
QString valueName(ShotType value);
QString valueName(TargetType value);
QString valueName(TimerMode value);
QString valueName(LegacyTargetType value);
QString valueName(MatchMode25m value);
QString valueName(FocusAlertMode value);

// Text forms ("MatchMode.practice"; "TargetType.airRifle" for LegacyTargetType too).
QString textForm(EventType value);
QString textForm(MatchMode value);
QString textForm(MatchPhase value);
QString textForm(ShotType value);
QString textForm(TargetType value);
QString textForm(TimerMode value);
QString textForm(LegacyTargetType value);
QString textForm(MatchMode25m value);
QString textForm(FocusAlertMode value);

// The stored form: EventType is stored by value name alone, the others by text form.
inline QString storedForm(EventType value) { return valueName(value); }
inline QString storedForm(MatchMode value) { return textForm(value); }
inline QString storedForm(MatchPhase value) { return textForm(value); }
inline QString storedForm(ShotType value) { return textForm(value); }
inline QString storedForm(TargetType value) { return textForm(value); }
inline QString storedForm(FocusAlertMode value) { return valueName(value); }

// Exact readers: the value whose value name equals the text, or nullopt.
std::optional<EventType> eventTypeFromName(QStringView name);
std::optional<FocusAlertMode> focusAlertModeFromName(QStringView name);

// Tolerant readers of the stored text forms. A null QString stands for a missing text.
// No match or missing: practice.
MatchMode matchModeFromText(const QString &text);
// Missing is read as "TargetType.airPistol"; no match gives airPistol.
TargetType targetTypeFromText(const QString &text);
// Missing is read as "MatchPhase.preparation"; no match gives preparation.
MatchPhase matchPhaseFromText(const QString &text);
// "ShotType.sighting" gives sighting; anything else match.
ShotType shotTypeFromText(const QString &text);

// Exact readers of the text forms, nullopt when no value matches.
std::optional<MatchMode> parseMatchMode(QStringView text);
std::optional<TargetType> parseTargetType(QStringView text);
std::optional<MatchPhase> parseMatchPhase(QStringView text);

// The name of a mode shown to the user: "Practice", "60 Shot Match", "Tarvex Academy", ...
QString modeLabel(MatchMode value);

// Event texts shown to the user: "AP 10m" and "10m Air Pistol".
QString shortName(EventType value);
QString displayName(EventType value);

// The target face family of an event: airPistol, airRifle, smallbore (the 50 m rifles) or custom
// (the 25 m events and 50 m free pistol).
TargetType targetFamily(EventType value);

#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// The shared enumerations. Value order is fixed: tables and decisions look values up by position
// and user lists follow it. Each value has a value name ("practice") and a text form made of the
// enumeration's name, a point and the value name ("MatchMode.practice"). Readers compare the whole
// text exactly, case included.

enum class EventType {
    airPistol10m,
    airRifle10m,
    sportsPistol25m,
    standardPistol25m,
    centreFire25m,
    rapidFire25m,
    rifleProne50m,
    rifle3P50m,
    freePistol50m,
};

enum class MatchMode {
    practice,
    match60,
    match40,
    finals,
    txAcademy,
    catchMe,
    txSpread,
    shadowMatch,
    championshipSim,
    txFinalsComp,
    rankMe,
};

enum class MatchPhase { preparation, sighting, match, complete };

enum class ShotType { sighting, match };

enum class TargetType { airPistol, airRifle, smallbore, custom };

enum class TimerMode { countUp, countDown };

// The two-valued target kind of the scorer settings. Its text form uses the word "TargetType".
enum class LegacyTargetType { airPistol, airRifle };

// The 25 m match-format tag a preset carries; the rapid-fire presets are the only ones that set it.
enum class MatchMode25m { rapidFire };

// The kind of focus alert, stored by value name.
enum class FocusAlertMode { voice, tone, vibrate };

inline constexpr int kEventTypeCount = 9;
inline constexpr int kMatchModeCount = 11;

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

// Event texts shown to the user: "AP 10m" and "10m Air Pistol".
QString shortName(EventType value);
QString displayName(EventType value);

// Event groups by position: 0-1 the 10 m events, 2-5 the 25 m pistol events, 6-8 the 50 m events.
bool is10mEvent(EventType value);
bool is25mEvent(EventType value);
bool is50mEvent(EventType value);

// The target face family of an event: airPistol, airRifle, smallbore (the 50 m rifles) or custom
// (the 25 m events and 50 m free pistol).
TargetType targetFamily(EventType value);

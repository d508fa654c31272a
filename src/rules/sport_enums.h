#pragma once

// The enumerations the rules of the sport are written in. Value order is fixed: tables and
// decisions look values up by position and user lists follow it. Their text forms and readers
// live with the records (data/enums.h).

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

enum class TimerMode { countUp, countDown };

// The two-valued target kind of the scorer settings. Its text form uses the word "TargetType".
enum class LegacyTargetType { airPistol, airRifle };

// The 25 m match-format tag a preset carries; the rapid-fire presets are the only ones that set it.
enum class MatchMode25m { rapidFire };

inline constexpr int kEventTypeCount = 9;
inline constexpr int kMatchModeCount = 11;

// Event groups by position: 0-1 the 10 m events, 2-5 the 25 m pistol events, 6-8 the 50 m events.
constexpr bool is10mEvent(EventType value) { return int(value) <= 1; }
constexpr bool is25mEvent(EventType value) { return int(value) >= 2 && int(value) <= 5; }
constexpr bool is50mEvent(EventType value) { return int(value) >= 6; }

#pragma once

#include "rules/mode_table.h"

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

// One value per row of the mode table, in its order.
#define TARVEX_MATCH_MODE_VALUE(value, ...) value,
enum class MatchMode { TARVEX_MATCH_MODES(TARVEX_MATCH_MODE_VALUE) };
#undef TARVEX_MATCH_MODE_VALUE

enum class TimerMode { countUp, countDown };

// The two-valued target kind of the scorer settings. Its text form uses the word "TargetType".
enum class LegacyTargetType { airPistol, airRifle };

// The 25 m match-format tag a preset carries; the rapid-fire presets are the only ones that set it.
enum class MatchMode25m { rapidFire };

inline constexpr int kEventTypeCount = 9;
#define TARVEX_MATCH_MODE_ONE(value, ...) +1
inline constexpr int kMatchModeCount = 0 TARVEX_MATCH_MODES(TARVEX_MATCH_MODE_ONE);
#undef TARVEX_MATCH_MODE_ONE

// Event groups by position: 0-1 the 10 m events, 2-5 the 25 m pistol events, 6-8 the 50 m events.
constexpr bool is10mEvent(EventType value) { return int(value) <= 1; }
constexpr bool is25mEvent(EventType value) { return int(value) >= 2 && int(value) <= 5; }
constexpr bool is50mEvent(EventType value) { return int(value) >= 6; }

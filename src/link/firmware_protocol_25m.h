#pragma once

#include "rules/sport_enums.h"
#include "rules/stage_25m.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The 25 m message vocabulary of the target: the commands that run its event sequencing, the
// tests that recognise its messages, and the ring scores of its hit positions (its hit messages
// carry no score). Stateless; every builder returns compact JSON text and sends nothing.
namespace FirmwareProtocol25m {

inline constexpr int kLoadSeconds = 60;

// --- Tokens ---------------------------------------------------------------------------------------
// "SPORTS_25M", "CENTREFIRE_25M", "RAPIDFIRE_25M", and "STANDARD_25M" for every other event or none.
QString eventToken(std::optional<EventType> event);
// "PRACTICE", "MATCH30", "MATCH60".
QString modeToken(MatchMode25mStandard format);
// The stage's wire token: "SIGHTING", "150SEC", ..., and "300SEC" for the 240-second precision
// stage (the time itself always travels apart from it).
QString stageToken(StageType25m stage);
// The stage of a token, compared after upper-casing; none outside the table.
std::optional<StageType25m> stageFromToken(const QString &token);

// --- Commands -------------------------------------------------------------------------------------
// {"EVENT":e,"MODE":m}
QString generateEventCommand(MatchMode25mStandard format, std::optional<EventType> event);
// {"START_SERIES":true,"SERIES_NUM":n,"RED_TIME":7,"GREEN_TIME":g,"MODE":m}; m is "SERIES" or "CYCLE".
QString generateStartSeriesCommand(int greenTimeSeconds, const QString &mode, int seriesNumber);
// {"START_SIGHTING":true,"TIME":t,"RED_TIME":7}
QString generateStartSightingCommand(int timeSeconds);
// {"LOAD":60}
QString generateLoadCommand();
// {"STOP":true}
QString generateStopCommand();
// {"COURSE_CHANGE":c}; c is "RAPID" or "PRECISION".
QString generateCourseChangeCommand(const QString &course);
// {"STAGE_CHANGE":s}
QString generateStageChangeCommand(StageType25m stage);

// --- Classifiers (exact, case-sensitive keys) -------------------------------------------------------
// A state message: "STATE" present.
bool isStateMessage(const nlohmann::ordered_json &message);
// A hit: "S", "X" and "Y" all present (upper case only).
bool isShotMessage(const nlohmann::ordered_json &message);
// True for a 25 m protocol message: "STATE"; "S" with "T"; "STAGE"; "COURSE"; or "name" with
// "time" where the name, as text, is one digit from 1 to 5 (the rapid-fire turning target).
bool is25mProtocol(const nlohmann::ordered_json &message);

// --- Ring scores ----------------------------------------------------------------------------------
// The decimal score (0.0 to 10.9, cut down to tenths) of a hit x, y mm from the centre. Within its
// ring a hit scores the ring number plus 0.9 times how far it lies from the ring's outer line
// towards its inner one; beyond the 500 mm circle it scores 0.0.
// The precision face: rings 1 to 10 on diameters 500, 450, ..., 50 and the inner ten at 25.
double calculateScore(double x, double y);
// The rapid-fire face: rings 5 to 10 on diameters 500, 420, 340, 260, 180, 100 and 50.
double calculateRapidFireScore(double x, double y);

using RingScorer = double (*)(double x, double y);

} // namespace FirmwareProtocol25m

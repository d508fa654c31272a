#pragma once

#include "data/shot.h"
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

// --- Decoded messages -------------------------------------------------------------------------------
// A state message: each key it carried. A key that is null counts as absent, except "SIGHTING",
// whose null is false.
struct State25m
{
    // "STATE", compared after upper-casing: LOAD, READY, RED, GREEN, COMPLETE (seriesComplete),
    // STAGE_COMPLETE, MATCH_COMPLETE, STOPPED; any other text is idle.
    std::optional<CompetitionPhase25m> phase;
    std::optional<int> countdown; // "C", whole seconds
    std::optional<int> series;    // "SERIES"
    std::optional<int> shots;     // "SHOTS"
    std::optional<bool> sighting; // "SIGHTING"
    // "STAGE" by the stage tokens; a token outside them is absent.
    std::optional<StageType25m> stage;
};

// A hit: its position in millimetres from the centre as sent (no change of sign) and its timing
// keys. Hits carry no score: the link scores them (link/hit_scoring.h) on the face drawn for the
// session's event and stage.
struct Hit25m
{
    double x = 0.0; // "X", else "x"; 0 when both are absent
    double y = 0.0; // "Y", else "y"
    std::optional<double> t;    // "T"
    std::optional<double> time; // "time"
    // "shot" beside "T": in the rapid-fire event this form's "T" numbers the turning target hit.
    bool turningTargetForm = false;

    struct Timing
    {
        std::optional<double> shotTime; // seconds
        std::optional<int> targetNumber; // 1 to 5
    };
    // In the rapid-fire event's turning-target form, "T" (whole part) is the target and "time" the
    // shot time; otherwise "T", else "time", is the shot time and there is no target number.
    Timing timing(bool rapidFireEvent) const;
};

// One 25 m message as the link hands it on (on25mMessage).
struct Message25m
{
    enum class Kind {
        state,     // a state message ("STATE")
        hit,       // a hit ("S", "X" and "Y")
        other,     // a 25 m message with nothing to apply: only "COURSE" or "STAGE", "S" and "T"
                   // without a position, a turning target's "name" and "time"
        malformed, // not a JSON object, or a key holding a value of the wrong kind
    };
    Kind kind = Kind::other;
    State25m state;
    Hit25m hit;
    // A hit as the link scored it (scoreMessage25m): what the session files. decodeMessage leaves
    // it empty.
    Shot shot;
    // What made it malformed ("\"C\" is not a number").
    QString error;
    // The message as received.
    QString text;
};

// Decodes one message that is25mProtocol recognised. Every key is read before the result is
// given: a message with one key of the wrong kind is malformed as a whole.
Message25m decodeMessage(const nlohmann::ordered_json &message, const QString &text);
// The same from the message's text (a text that is no JSON object is malformed).
Message25m decodeMessage(const QString &text);

// --- Ring scores ----------------------------------------------------------------------------------
// The decimal score (0.0 to 10.9, cut down to tenths) of a hit x, y mm from the centre, by the
// 25 m rule of the rules' scorer (score25mHit), which is where the rings are.
// The precision face: rings 1 to 10 on diameters 500, 450, ..., 50 and the inner ten at 25.
double calculateScore(double x, double y);
// The rapid-fire face: rings 5 to 10 on diameters 500, 420, 340, 260, 180, 100 and 50.
double calculateRapidFireScore(double x, double y);

using RingScorer = double (*)(double x, double y);

} // namespace FirmwareProtocol25m

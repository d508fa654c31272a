#pragma once

#include "data/enums.h"
#include "rules/shot_intake.h"
#include "rules/target_scorer.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <stdexcept>

// A target shot object that cannot be read ("x" or "y" missing or not a number, an "index" that
// is not an integer, coordinates that are not finite).
class ShotFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The score of one hit by the scoring rule of the older shot message.
using ShotScore = ScoredDistance;

// The hit scored on the face of the two-valued kind: the air pistol's face for airPistol, the air
// rifle's for any other kind, by the same rules as every scorer.
ShotScore scoreByRadius(double radius, LegacyTargetType kind);

// The miss rule applied to a target's shot object (either shot form): the key that makes it a
// miss, or MissKey::none. Shot::fromJson applies the same rule.
MissKey shotMissKey(const nlohmann::ordered_json &object);

// Direction of a hit in degrees, counter-clockwise from the right-hand horizontal with y upward:
// -90..90 for x >= 0, 90..270 for x < 0; 0 at the centre.
double shotAngle(double x, double yUp, double radius);

// One hit on the target. Millimetres from the centre, +x right, +y downward. A value: a changed
// shot is a new record.
struct Shot
{
    double x = 0.0;
    double y = 0.0;
    int score = 0;
    double decimalScore = 0.0;
    bool isInnerTen = false;
    QDateTime timestamp;
    ShotType type = ShotType::match;
    int shotIndex = 0;
    double radius = 0.0;
    double angle = 0.0;
    bool miss = false;
    bool wasUndone = false;
    std::optional<QDateTime> undoTimestamp;
    std::optional<QString> undoReason;
    std::optional<int> originalScore;
    std::optional<double> time;       // shot time of a 25 m shot message, seconds
    std::optional<int> t;             // rapid-fire target number 1..5 of a 25 m shot message
    std::optional<double> focusLevel; // focus value at the moment of the shot
    bool eyeBlinkDetected = false;

    // Scores the target's shot object (y upward, "sighter" for sighting shots, misses by the rule
    // of shotMissKey) into a new shot stamped with the current local time. Throws
    // ShotFormatError for an object that cannot be read.
    static Shot fromJson(const nlohmann::json &object, LegacyTargetType kind);
    static Shot fromJson(const nlohmann::ordered_json &object, LegacyTargetType kind);
    static Shot fromJson(const QJsonObject &object, LegacyTargetType kind);

    // The system's JSON form: x, y, score, decimalScore, isInnerTen (1/0), timestamp (ms since the
    // epoch), type ("ShotType.match"), index, radius, angle, miss (true/false), was_undone (0),
    // undo_timestamp (null), undo_reason, original_score.
    nlohmann::ordered_json toJson() const;
    // The same as compact JSON text.
    QString toJsonText() const;
};

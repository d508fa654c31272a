#pragma once

#include <optional>

// The rules by which a shot message from the target becomes a scored shot, shared by both shot
// forms (the current one and the legacy {"shot": {...}} one) and by the shot record's reader.

// One flag of a shot message as the intake reads it, whatever holds the message.
struct ShotFlag
{
    bool present = false;
    std::optional<double> number; // the value when it is a number
    bool isTrue = false;          // the value is the boolean true
};

// The key that makes a shot a miss.
enum class MissKey {
    none,    // not a miss
    miss,    // "miss": a number of at least 1, or true
    Miss,    // no "miss" key, and "Miss": a number of at least 1 (a boolean does not count there)
};

// The miss rule, one for both shot forms: "miss" decides when the message has it; only without
// it does "Miss" count. A miss scores 0 whatever the target sent.
MissKey missKeyOf(const ShotFlag &miss, const ShotFlag &capitalMiss);

// What the intake does with the score a target sent for a hit.
enum class TargetScoreUse {
    accept,            // the target's score, decimal score and inner-ten flag stand
    rescoreNoScore,    // neither score is given (both 0): scored from the position
    rescoreOutOfRange, // a score no target can give (a corrupt reading): scored from the position
};

// sentScore is the integer score as sent, truncated toward zero; sentDecimal the decimal score.
// A score stands when it is 0 to 10 and its decimal 0 to 10.9, not both 0.
TargetScoreUse targetScoreUse(double sentScore, double sentDecimal);

// Whether the position a target reported for a shot can be filed. A shot whose position is not a
// pair of finite numbers within reach of a face is refused: it is never scored, drawn or saved.
enum class ShotPositionFault {
    none,
    notNumbers,  // x or y is not a number (a text, null, an array, a boolean)
    notFinite,   // a number beyond the range of a real (1e999 reads as infinite)
    beyondFaces, // further out than any face reaches (a corrupt reading such as 1e308)
};

// How far (mm) from the centre a reported coordinate may lie: four times the radius of the
// largest face (the 25 m faces, 250 mm), so every hit and every miss on the target's frame fits.
inline constexpr double kMaxShotCoordinateMm = 1000.0;

// x and y as read from the message: nullopt when the value is not a number.
ShotPositionFault shotPositionFault(std::optional<double> x, std::optional<double> y);

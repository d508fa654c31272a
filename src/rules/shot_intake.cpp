/*
 * Sorts the raw values of a shot message into verdicts on miss, score and position, leaving the
 * caller to act on them.
 */
#include "rules/shot_intake.h"

#include <cmath>

MissKey missKeyOf(const ShotFlag &miss, const ShotFlag &capitalMiss)
{
    // A present "miss" ends the matter even when it is 0 or a text, so "miss": 0 with "Miss": 1 is
    // a hit.
    if (miss.present)
        return (miss.number && *miss.number >= 1.0) || miss.isTrue ? MissKey::miss : MissKey::none;
    if (capitalMiss.present && capitalMiss.number && *capitalMiss.number >= 1.0)
        return MissKey::Miss;
    return MissKey::none;
}

TargetScoreUse targetScoreUse(double sentScore, double sentDecimal)
{
    // Tested first because two zeros would also pass the range check below.
    if (sentScore == 0.0 && sentDecimal == 0.0)
        return TargetScoreUse::rescoreNoScore;
    const bool inRange = std::isfinite(sentScore) && sentScore >= 0.0 && sentScore <= 10.0 && std::isfinite(sentDecimal)
                         && sentDecimal >= 0.0 && sentDecimal <= 10.9;
    return inRange ? TargetScoreUse::accept : TargetScoreUse::rescoreOutOfRange;
}

ShotPositionFault shotPositionFault(std::optional<double> x, std::optional<double> y)
{
    if (!x || !y)
        return ShotPositionFault::notNumbers;
    // Must precede the distance test: NaN compares false with the limit and would pass as a valid
    // position.
    if (!std::isfinite(*x) || !std::isfinite(*y))
        return ShotPositionFault::notFinite;
    if (std::abs(*x) > kMaxShotCoordinateMm || std::abs(*y) > kMaxShotCoordinateMm)
        return ShotPositionFault::beyondFaces;
    return ShotPositionFault::none;
}

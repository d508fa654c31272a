#pragma once

#include <cmath>

// The one rule for cutting a decimal score down to tenths, used by every scorer.
//
// floor(s * 10) / 10 loses a tenth on exact boundaries because s * 10 lands a hair below the
// whole number in binary (air pistol at 63.2 mm computes 3.0999999 instead of 3.1). A tolerance of
// 1e-6 tenths, far below any measurable distance, puts those values back on their boundary.
inline double truncateToTenths(double score)
{
    constexpr double kTolerance = 1e-6;
    return std::floor(score * 10.0 + kTolerance) / 10.0;
}

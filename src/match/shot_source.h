#pragma once

#include <optional>

// Where a shot comes from, beyond the target: Rediz Id's virtual shots, the developer shot
// simulator, and the zero shots a final files for the unfired shots of a series that timed out.
struct ShotSource
{
    bool isVirtualShot = false;
    bool isDevToolShot = false;
    // A final's zero shot, with the index of the series it belongs to.
    std::optional<int> finalsZeroShotSeries;
    // A 25 m hit: true in a sighting series, false in a match series. The target's series decide
    // the shot's type, not the match clock's phase.
    std::optional<bool> sightingSeries25m;
};

#pragma once

#include "data/enums.h"
#include "target/stage_type_25m.h"

#include <optional>

// The five target faces that pictures are drawn on.
enum class TargetFace {
    airPistol,       // 10 m air pistol
    airRifle,        // 10 m air rifle
    standardPistol,  // 25 m precision face, 50 m pistol face
    rapidFirePistol, // 25 m rapid-fire face
    rifle50m,        // 50 m rifle face
};

// Zoom as every face applies it: clamped to 0.1..10.0.
double clampTargetZoom(double zoom);

// Pixels per millimetre of a face drawn on a canvas of the given width at the given zoom (the
// zoom is clamped as the faces clamp it). Depends on the width only, so a non-square canvas keeps
// the face round.
double targetFacePixelsPerMm(TargetFace face, double canvasWidth, double zoom);

// The face drawn for an event; the sport pistol's rapid3s stage uses the rapid-fire face.
TargetFace targetFaceForEvent(EventType event, std::optional<StageType25m> stage = std::nullopt);

// The face drawn for callers that only know the session's target kind.
TargetFace targetFaceForTargetType(TargetType type);

/*
 * Chooses the face for an event or a target kind, and works out the scale that face is drawn at.
 * Each face divides the canvas width by a span in millimetres, and some then multiply by a fixed
 * factor, so one zoom gives a different scale per face. The return after each switch serves a
 * value outside the enum.
 */
#include "target/target_face.h"

#include "rules/target_scorer.h"

#include <algorithm>

double clampTargetZoom(double zoom) { return std::clamp(zoom, 0.1, 10.0); }

double targetFacePixelsPerMm(TargetFace face, double canvasWidth, double zoom)
{
    const double z = clampTargetZoom(zoom);
    switch (face) {
    case TargetFace::airPistol:
        // At zoom 1 a canvas 408 px wide gives 408 / 204 * 1.25 = 2.5 px per mm.
        return canvasWidth / 204.0 * 1.25 * z;
    case TargetFace::airRifle:
        return canvasWidth / 96.0 * 2.0 * z;
    case TargetFace::standardPistol:
        return canvasWidth / 522.5 * z;
    case TargetFace::rapidFirePistol:
        return canvasWidth / 550.0 * 0.9 * z;
    case TargetFace::rifle50m:
        return canvasWidth / 300.0 * 1.8 * z;
    }
    return canvasWidth / 204.0 * 1.25 * z;
}

TargetFace targetFaceForEvent(EventType event, std::optional<StageType25m> stage)
{
    switch (event) {
    case EventType::airPistol10m:
        return TargetFace::airPistol;
    case EventType::airRifle10m:
        return TargetFace::airRifle;
    case EventType::sportsPistol25m:
        // The stage matters for this event alone. Asking faceForEvent() keeps the drawn face in
        // step with the face the rules pick.
        return faceForEvent(event, stage) == ScoringFace::rapidFirePistol25m ? TargetFace::rapidFirePistol
                                                                            : TargetFace::standardPistol;
    case EventType::standardPistol25m:
    case EventType::centreFire25m:
    case EventType::freePistol50m:
        return TargetFace::standardPistol;
    case EventType::rapidFire25m:
        return TargetFace::rapidFirePistol;
    case EventType::rifleProne50m:
    case EventType::rifle3P50m:
        return TargetFace::rifle50m;
    }
    return TargetFace::airPistol;
}

TargetFace targetFaceForTargetType(TargetType type)
{
    switch (type) {
    case TargetType::airPistol:
        return TargetFace::airPistol;
    case TargetType::airRifle:
        return TargetFace::airRifle;
    case TargetType::smallbore:
        return TargetFace::rifle50m;
    case TargetType::custom:
        return TargetFace::standardPistol;
    }
    return TargetFace::standardPistol;
}

/*
 * Turns an event or a target kind into the painter of the matching face. Both public functions
 * gather their options into one TenMetreOverlays, map their key to a TargetFace and pass
 * everything to create, where a face is paired with its painter class. The shot list is moved at
 * each step, so its shared data reaches the painter without another reference being taken.
 */
#include "target/target_painter_factory.h"

#include "target/rapid_fire_pistol_target_painter.h"
#include "target/rifle50m_target_painter.h"
#include "target/standard_pistol_target_painter.h"

namespace {

// The overlays reach only the two 10 m painters; for the other faces they are dropped here, so
// callers may fill them in without checking the face first.
std::unique_ptr<TargetPainter> create(TargetFace face, QList<Shot> shots, double zoom, bool isConnected,
                                      bool isSightingTarget, TenMetreOverlays overlays)
{
    switch (face) {
    case TargetFace::airPistol:
        return std::make_unique<AirPistolTargetPainter>(std::move(shots), zoom, isConnected, isSightingTarget,
                                                        std::move(overlays));
    case TargetFace::airRifle:
        return std::make_unique<AirRifleTargetPainter>(std::move(shots), zoom, isConnected, isSightingTarget,
                                                       std::move(overlays));
    case TargetFace::standardPistol:
        return std::make_unique<StandardPistolTargetPainter>(std::move(shots), zoom, isConnected, isSightingTarget);
    case TargetFace::rapidFirePistol:
        return std::make_unique<RapidFirePistolTargetPainter>(std::move(shots), zoom, isConnected, isSightingTarget);
    case TargetFace::rifle50m:
        return std::make_unique<Rifle50mTargetPainter>(std::move(shots), zoom, isConnected, isSightingTarget);
    }
    // Reached only when face holds a value that no case names, since every case returns.
    return std::make_unique<StandardPistolTargetPainter>(std::move(shots), zoom, isConnected, isSightingTarget);
}

} // namespace

std::unique_ptr<TargetPainter> TargetPainterFactory::createPainter(EventType event, QList<Shot> shots, double zoom,
                                                                   const TargetPainterOptions &o)
{
    // The values are matched by position, so their order must follow the declaration of
    // TenMetreOverlays. Four neighbours share the type std::optional<double>, and swapping two of
    // them would still compile.
    TenMetreOverlays overlays{o.showRings,   o.spreadCircleRadius, o.spreadThreshold,        o.previousMecX,
                              o.previousMecY, o.spreadShots,        o.opponentShots,          o.opponentBreathingValue,
                              o.shotColorOverride};
    return create(targetFaceForEvent(event, o.stageType25m), std::move(shots), zoom, o.isConnected,
                  o.isSightingTarget, std::move(overlays));
}

std::unique_ptr<TargetPainter> TargetPainterFactory::createLegacyPainterFromMatchEnums(
    bool isConnected, QList<Shot> shots, TargetType targetType, double zoom, const LegacyTargetPainterOptions &o)
{
    // The opponent's shots and the colour override stay absent, so on a 10 m face nothing is drawn
    // under the shots.
    TenMetreOverlays overlays;
    overlays.showRings = o.showRings;
    overlays.spreadCircleRadius = o.spreadCircleRadius;
    overlays.spreadThreshold = o.spreadThreshold;
    overlays.previousMecX = o.previousMecX;
    overlays.previousMecY = o.previousMecY;
    overlays.spreadShots = o.spreadShots;
    return create(targetFaceForTargetType(targetType), std::move(shots), zoom, isConnected, o.isSightingTarget,
                  std::move(overlays));
}

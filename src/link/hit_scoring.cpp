/*
 * Turns the position of a hit into a score in two steps: faceForHit picks the scoring face, then
 * the scorer measures the position on that face's geometry. The 10 m and 25 m paths share the
 * choice of face and differ in the scoring rule they call.
 */
#include "link/hit_scoring.h"

#include "link/firmware_protocol_25m.h"

LegacyTargetType legacyKindForTarget(std::optional<TargetType> targetType)
{
    // An empty optional compares unequal to airPistol, so a missing target type reads as air
    // rifle.
    return targetType == TargetType::airPistol ? LegacyTargetType::airPistol : LegacyTargetType::airRifle;
}

ScoringFace faceForHit(const HitFace &face)
{
    // A set event wins; targetType is not looked at then.
    if (face.event)
        return faceForEvent(*face.event, face.stage25m);
    return faceForLegacyKind(legacyKindForTarget(face.targetType));
}

ScoredDistance scoreShotPosition(const HitFace &face, double x, double y)
{
    return scorePositionOnFace(scoringGeometry(faceForHit(face)), x, y);
}

Shot scoreHit25m(const FirmwareProtocol25m::Hit25m &hit, const HitFace &face)
{
    const ScoredDistance scored = score25mHit(scoringGeometry(faceForHit(face)), hit.x, hit.y);
    const FirmwareProtocol25m::Hit25m::Timing timing = hit.timing(face.event == EventType::rapidFire25m);
    Shot shot;
    shot.x = hit.x;
    shot.y = hit.y;
    shot.score = scored.score;
    shot.decimalScore = scored.decimalScore;
    shot.isInnerTen = scored.isInnerTen;
    shot.time = timing.shotTime;
    shot.t = timing.targetNumber;
    return shot;
}

void scoreMessage25m(FirmwareProtocol25m::Message25m &message, const HitFace &face)
{
    if (message.kind == FirmwareProtocol25m::Message25m::Kind::hit)
        message.shot = scoreHit25m(message.hit, face);
}

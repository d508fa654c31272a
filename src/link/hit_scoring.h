#pragma once

#include "data/enums.h"
#include "data/shot.h"
#include "rules/sport_enums.h"
#include "rules/stage_25m.h"
#include "rules/target_scorer.h"

#include <optional>

namespace FirmwareProtocol25m {
struct Hit25m;
struct Message25m;
} // namespace FirmwareProtocol25m

// Where a hit the target reports gets its score, for 10 m and 25 m alike. The receive path of the
// link calls it for both shot messages and 25 m hits, so whoever listens to the link (the shot road,
// the 25 m events) receives shots that are scored already.

// What picks the face a hit is scored on: the event, at 25 m its stage (the sport pistol's rapid3s
// stage is shot on the rapid-fire face), and without an event the kind of target.
struct HitFace
{
    std::optional<EventType> event;
    std::optional<StageType25m> stage25m;
    std::optional<TargetType> targetType;
};

// The two-valued kind of a target type: the air pistol's for an air pistol target, else the air
// rifle's (the face of a shot without an event, and of the legacy shot form).
LegacyTargetType legacyKindForTarget(std::optional<TargetType> targetType);

ScoringFace faceForHit(const HitFace &face);

// A 10 m shot's position scored by the general rule of its face (for a shot whose target sent no
// usable score).
ScoredDistance scoreShotPosition(const HitFace &face, double x, double y);

// A 25 m hit as a shot: its position as sent (no change of sign), scored by the 25 m rule on the
// face of `face`, with its shot time and, in the rapid-fire event's turning-target form, the
// target it hit. The timestamp and the type (match or sighting) are left to the session that files it.
Shot scoreHit25m(const FirmwareProtocol25m::Hit25m &hit, const HitFace &face);

// A decoded 25 m message as the link hands it on: a hit gets its scored shot; any other kind is
// left as it is.
void scoreMessage25m(FirmwareProtocol25m::Message25m &message, const HitFace &face);

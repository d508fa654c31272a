#pragma once

#include "rules/sport_enums.h"
#include "rules/stage_25m.h"

#include <memory>
#include <optional>
#include <span>

// Scoring of a shot's distance from the centre of one target face.
//
// Every boundary of scoring (the outer edge of the face, the inner-ten line and each tenth of a
// ring) is decided by one rule on one grid: the distance is taken to the nearest whole nanometre
// (ScoringGrid below) and the line test is made in whole numbers on that grid. A position that
// lies exactly on a line therefore counts as on it however its distance was computed (from
// x and y through sqrt or hypot, or given directly), where a floating-point comparison would put
// it one step outside.
//
// Distances are in millimetres, r = sqrt(x^2 + y^2) of the shot position.

// The geometry one face is scored by.
struct ScoringGeometry
{
    enum class Rule {
        linear,    // 11 - r / ringStep, capped at 10.9
        ringTable, // rings from a table of diameters
    };
    Rule rule = Rule::linear;
    double outerRadius = 0.0;    // scoring radius (mm) of the lowest ring
    double innerTenRadius = 0.0; // a shot within it (inclusive) is an inner ten
    double ringStep = 0.0;       // linear faces: mm per ring
    // Ring-table faces: diameters (mm), outermost first. Entry k (k >= 1) is the inner edge of ring
    // firstRing + k - 1; a shot on a line belongs to the higher ring.
    std::span<const double> ringDiameters;
    int firstRing = 1;
};

// The faces a shot can be scored on.
enum class ScoringFace { airPistol10m, airRifle10m, standardPistol, rapidFirePistol25m, rifle50m };

const ScoringGeometry &scoringGeometry(ScoringFace face);
ScoringFace faceForEvent(EventType event);
// The face drawn and scored at a 25 m stage: the sport pistol's rapid3s stage is shot on the
// rapid-fire face; every other case is the event's own face.
ScoringFace faceForEvent(EventType event, std::optional<StageType25m> stage);
// The face of the two-valued kind: the air pistol's for airPistol, else the air rifle's.
ScoringFace faceForLegacyKind(LegacyTargetType kind);

// The one resolution at which scoring decides its boundaries.
namespace ScoringGrid {
// Grid steps per millimetre: one nanometre, far below anything a target measures and far above
// the rounding error of a distance computed in double precision.
inline constexpr double kStepsPerMm = 1e6;
} // namespace ScoringGrid

// The scores of one shot, derived from the face: the decimal score is the value cut to tenths
// (never rounded), the integer score is its whole part, and the shot is an inner ten when its
// distance is at most the inner-ten radius. A distance that is not a number scores nothing.
struct ScoredDistance
{
    int score = 0;
    double decimalScore = 0.0;
    bool isInnerTen = false;
};

ScoredDistance scoreOnFace(const ScoringGeometry &face, double r);
// The same from a position (x, y in mm; the direction of y does not matter).
ScoredDistance scorePositionOnFace(const ScoringGeometry &face, double x, double y);
// A 25 m hit scored by the 25 m target's own rule on a ring-table face (its messages carry a
// position and no score): within its ring a hit scores the ring number plus 0.9 times how far it
// lies from the ring's outer line towards its inner one, cut down to tenths, so a hit on the outer
// line scores ring.0 and one at the inner line ring.9; within the last line it scores 10.9, beyond
// the face 0.0. The general rule of the same face gives the tenths over the whole ring (10.4 where
// this one gives 10.3). The hit is an inner ten from 10.5 on. The lines are decided on the scoring
// grid as above. A face without a ring table is scored by its own rule.
ScoredDistance score25mHit(const ScoringGeometry &face, double x, double y);

// The decimal value of the face at distance r, before it is cut to tenths: 0.0 outside the face,
// otherwise between 1.0 and 10.9 inclusive. Its outer edge is decided on the grid as above.
double faceValue(const ScoringGeometry &face, double r);

// The scorer of one face, as the link, the simulator and the programmes pick it by event.
class TargetScorer
{
public:
    virtual ~TargetScorer() = default;

    // Decimal value of a shot at distance r (mm, >= 0): 0.0 outside the face, otherwise a value
    // between 1.0 and 10.9 inclusive.
    virtual double getScore(double r) const { return faceValue(geometry(), r); }
    // Radius (mm) within which a shot is an inner ten; the test is inclusive.
    virtual double getInnerTenRadius() const { return geometry().innerTenRadius; }
    // Scoring radius (mm) of the lowest ring.
    virtual double getOuterRadius() const { return geometry().outerRadius; }
    // The geometry the three values above and scoreDistance() come from.
    virtual const ScoringGeometry &geometry() const = 0;
};

// 10 m air pistol: linear, 8 mm per ring, scoring to 77.75 mm, inner ten within 4.75 mm.
class AirPistol10mScorer : public TargetScorer
{
public:
    const ScoringGeometry &geometry() const override { return scoringGeometry(ScoringFace::airPistol10m); }
};

// 10 m air rifle: linear, 2.5 mm per ring, scoring to 22.75 mm, inner ten within 2.0 mm.
class AirRifle10mScorer : public TargetScorer
{
public:
    const ScoringGeometry &geometry() const override { return scoringGeometry(ScoringFace::airRifle10m); }
};

// The 25 m precision face, also used for the 50 m pistol: rings 1 to 10 from a diameter table,
// scoring to 250 mm, inner ten within 12.5 mm.
class StandardPistolScorer : public TargetScorer
{
public:
    const ScoringGeometry &geometry() const override { return scoringGeometry(ScoringFace::standardPistol); }
};

// The 25 m rapid-fire face: rings 5 to 10 from its own diameter table, inner ten within 25 mm;
// the outer radius is the standard face's.
class RapidFirePistol25mScorer : public StandardPistolScorer
{
public:
    const ScoringGeometry &geometry() const override { return scoringGeometry(ScoringFace::rapidFirePistol25m); }
};

// 50 m rifle: linear, 8 mm per ring, scoring to 80.0 mm, inner ten within 5.3 mm.
class Rifle50mScorer : public TargetScorer
{
public:
    const ScoringGeometry &geometry() const override { return scoringGeometry(ScoringFace::rifle50m); }
};

// Picks the scorer of a face. Never fails: every event has one.
class TargetScorerFactory
{
public:
    static std::unique_ptr<TargetScorer> createScorer(EventType event);
    // For callers that only know the two-valued target kind.
    static std::unique_ptr<TargetScorer> createLegacyScorer(LegacyTargetType kind);
};

// The scores of one shot as every caller derives them from a scorer.
inline ScoredDistance scoreDistance(const TargetScorer &scorer, double r) { return scoreOnFace(scorer.geometry(), r); }

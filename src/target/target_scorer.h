#pragma once

#include "data/enums.h"

#include <memory>

// Scoring of a shot's distance from the centre of one target face.
//
// A scorer only computes the decimal value. Every caller derives the shot from it the same way,
// and scoreDistance() below is that derivation: the decimal score is the value cut to tenths by
// the shared rule (never rounded), the integer score is the whole part of that decimal, and the
// shot is an inner ten when its distance is at most the inner-ten radius.
//
// Distances are in millimetres, r = sqrt(x^2 + y^2) of the shot position.
class TargetScorer
{
public:
    virtual ~TargetScorer() = default;

    // Decimal value of a shot at distance r (mm, >= 0): 0.0 outside the face, otherwise a value
    // between 1.0 and 10.9 inclusive.
    virtual double getScore(double r) const = 0;
    // Radius (mm) within which a shot is an inner ten; the test is inclusive.
    virtual double getInnerTenRadius() const = 0;
    // Scoring radius (mm) of the lowest ring.
    virtual double getOuterRadius() const = 0;
};

// 10 m air pistol: linear, 8 mm per ring, scoring to 77.75 mm, inner ten within 4.75 mm.
class AirPistol10mScorer : public TargetScorer
{
public:
    double getScore(double r) const override;
    double getInnerTenRadius() const override { return 4.75; }
    double getOuterRadius() const override { return 77.75; }
};

// 10 m air rifle: linear, 2.5 mm per ring, scoring to 22.75 mm, inner ten within 2.0 mm.
class AirRifle10mScorer : public TargetScorer
{
public:
    double getScore(double r) const override;
    double getInnerTenRadius() const override { return 2.0; }
    double getOuterRadius() const override { return 22.75; }
};

// The 25 m precision face, also used for the 50 m pistol: rings 1 to 10 from a diameter table.
class StandardPistolScorer : public TargetScorer
{
public:
    double getScore(double r) const override;
    double getInnerTenRadius() const override { return 12.5; }
    double getOuterRadius() const override { return 250.0; }
};

// The 25 m rapid-fire face: rings 5 to 10 from its own diameter table; the outer radius is the
// standard face's.
class RapidFirePistol25mScorer : public StandardPistolScorer
{
public:
    double getScore(double r) const override;
    double getInnerTenRadius() const override { return 25.0; }
};

// 50 m rifle: linear, 8 mm per ring, scoring to 80.0 mm, inner ten within 5.3 mm.
class Rifle50mScorer : public TargetScorer
{
public:
    double getScore(double r) const override;
    double getInnerTenRadius() const override { return 5.3; }
    double getOuterRadius() const override { return 80.0; }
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
struct ScoredDistance {
    int score = 0;             // whole part of decimalScore
    double decimalScore = 0.0; // the value cut to tenths
    bool isInnerTen = false;   // r <= the inner-ten radius
};

ScoredDistance scoreDistance(const TargetScorer &scorer, double r);

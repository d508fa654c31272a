#include "rules/target_scorer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

constexpr long long kCapTenths = 109;   // 10.9
constexpr long long kLowestTenths = 10; // a value below 1.0 scores nothing
constexpr long long kInnerTen25mTenths = 105; // a 25 m hit scoring 10.5 or more

// Beyond every face; distances further out are all alike and kept from overflowing the grid.
constexpr double kFarMm = 1e6;

// Ring diameters (mm), outermost first.
constexpr std::array<double, 11> kStandardDiameters{500.0, 450.0, 400.0, 350.0, 300.0, 250.0,
                                                    200.0, 150.0, 100.0, 50.0,  25.0};
constexpr std::array<double, 7> kRapidFireDiameters{500.0, 420.0, 340.0, 260.0, 180.0, 100.0, 50.0};

ScoringGeometry linearFace(double step, double outer, double innerTen)
{
    ScoringGeometry g;
    g.rule = ScoringGeometry::Rule::linear;
    g.ringStep = step;
    g.outerRadius = outer;
    g.innerTenRadius = innerTen;
    return g;
}

ScoringGeometry ringFace(std::span<const double> diameters, int firstRing, double innerTen)
{
    ScoringGeometry g;
    g.rule = ScoringGeometry::Rule::ringTable;
    g.ringDiameters = diameters;
    g.firstRing = firstRing;
    g.outerRadius = diameters.front() / 2.0;
    g.innerTenRadius = innerTen;
    return g;
}

// A length on the scoring grid: whole nanometres.
long long onGrid(double mm) { return std::llround(mm * ScoringGrid::kStepsPerMm); }

// The distance on the grid, or nothing for a distance that is not a number. A distance has no
// sign; one beyond every face stays beyond it.
std::optional<long long> gridDistance(double r)
{
    if (std::isnan(r))
        return std::nullopt;
    return onGrid(std::min(std::fabs(r), kFarMm));
}

long long ceilDiv(long long a, long long b) { return (a + b - 1) / b; }

// The ring a diameter d (on the grid) lies in: the index i of the table step whose inner line d
// passes, or nothing when d is at or inside the last line. Assumes d is within the face.
std::optional<std::size_t> ringStepOf(const ScoringGeometry &face, long long d)
{
    const auto &t = face.ringDiameters;
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        if (d > onGrid(t[i + 1]))
            return i;
    }
    return std::nullopt;
}

// The value at grid distance n in whole tenths, cut (never rounded), worked out in integers.
long long tenthsAt(const ScoringGeometry &face, long long n)
{
    long long tenths = 0;
    if (face.rule == ScoringGeometry::Rule::linear) {
        if (n > onGrid(face.outerRadius))
            return 0;
        // floor(10 (11 - n / w)) = 110 - ceil(10 n / w)
        tenths = 110 - ceilDiv(10 * n, onGrid(face.ringStep));
    } else {
        const long long d = 2 * n;
        if (d > onGrid(face.ringDiameters.front()))
            return 0;
        const auto step = ringStepOf(face, d);
        if (!step)
            return kCapTenths;
        const long long inner = onGrid(face.ringDiameters[*step + 1]);
        const long long width = onGrid(face.ringDiameters[*step]) - inner;
        const long long ring = face.firstRing + static_cast<long long>(*step);
        // floor(10 (ring + 1 - (d - inner) / width))
        tenths = 10 * (ring + 1) - ceilDiv(10 * (d - inner), width);
    }
    tenths = std::min(tenths, kCapTenths);
    return tenths < kLowestTenths ? 0 : tenths;
}

} // namespace

const ScoringGeometry &scoringGeometry(ScoringFace face)
{
    static const ScoringGeometry airPistol = linearFace(8.0, 77.75, 4.75);
    static const ScoringGeometry airRifle = linearFace(2.5, 22.75, 2.0);
    static const ScoringGeometry standard = ringFace(kStandardDiameters, 1, 12.5);
    static const ScoringGeometry rapidFire = ringFace(kRapidFireDiameters, 5, 25.0);
    static const ScoringGeometry rifle50m = linearFace(8.0, 80.0, 5.3);
    switch (face) {
    case ScoringFace::airPistol10m:
        return airPistol;
    case ScoringFace::airRifle10m:
        return airRifle;
    case ScoringFace::standardPistol:
        return standard;
    case ScoringFace::rapidFirePistol25m:
        return rapidFire;
    case ScoringFace::rifle50m:
        return rifle50m;
    }
    return airPistol;
}

ScoringFace faceForEvent(EventType event, std::optional<StageType25m> stage)
{
    if (event == EventType::sportsPistol25m && stage == StageType25m::rapid3s)
        return ScoringFace::rapidFirePistol25m;
    return faceForEvent(event);
}

ScoringFace faceForEvent(EventType event)
{
    switch (event) {
    case EventType::airPistol10m:
        return ScoringFace::airPistol10m;
    case EventType::airRifle10m:
        return ScoringFace::airRifle10m;
    case EventType::sportsPistol25m:
    case EventType::standardPistol25m:
    case EventType::centreFire25m:
    case EventType::freePistol50m:
        return ScoringFace::standardPistol;
    case EventType::rapidFire25m:
        return ScoringFace::rapidFirePistol25m;
    case EventType::rifleProne50m:
    case EventType::rifle3P50m:
        return ScoringFace::rifle50m;
    }
    // Out-of-range values cannot come from the stored forms; score them like an air pistol
    // rather than fail.
    return ScoringFace::airPistol10m;
}

ScoringFace faceForLegacyKind(LegacyTargetType kind)
{
    return kind == LegacyTargetType::airPistol ? ScoringFace::airPistol10m : ScoringFace::airRifle10m;
}

ScoredDistance scoreOnFace(const ScoringGeometry &face, double r)
{
    ScoredDistance result;
    const auto n = gridDistance(r);
    if (!n)
        return result; // no position, no score
    const long long tenths = tenthsAt(face, *n);
    result.decimalScore = double(tenths) / 10.0;
    result.score = int(tenths / 10);
    result.isInnerTen = *n <= onGrid(face.innerTenRadius);
    return result;
}

ScoredDistance scorePositionOnFace(const ScoringGeometry &face, double x, double y)
{
    return scoreOnFace(face, std::hypot(x, y));
}

ScoredDistance score25mHit(const ScoringGeometry &face, double x, double y)
{
    if (face.rule != ScoringGeometry::Rule::ringTable)
        return scorePositionOnFace(face, x, y);
    ScoredDistance result;
    const auto n = gridDistance(std::hypot(x, y));
    if (!n)
        return result; // no position, no score
    const long long d = 2 * *n;
    long long tenths = 0;
    if (d <= onGrid(face.ringDiameters.front())) {
        if (const auto step = ringStepOf(face, d)) {
            const long long outer = onGrid(face.ringDiameters[*step]);
            const long long width = outer - onGrid(face.ringDiameters[*step + 1]);
            const long long ring = face.firstRing + static_cast<long long>(*step);
            // floor(10 (ring + 0.9 (outer - d) / width)), with 0 <= outer - d < width
            tenths = std::min(10 * ring + 9 * (outer - d) / width, kCapTenths);
        } else {
            tenths = kCapTenths;
        }
    }
    result.decimalScore = double(tenths) / 10.0;
    result.score = int(tenths / 10);
    result.isInnerTen = tenths >= kInnerTen25mTenths;
    return result;
}

double faceValue(const ScoringGeometry &face, double r)
{
    const auto n = gridDistance(r);
    if (!n)
        return 0.0;
    const double onLine = double(*n) / ScoringGrid::kStepsPerMm;
    double s = 0.0;
    if (face.rule == ScoringGeometry::Rule::linear) {
        if (*n > onGrid(face.outerRadius))
            return 0.0;
        s = 11.0 - onLine / face.ringStep;
    } else {
        const long long d = 2 * *n;
        if (d > onGrid(face.ringDiameters.front()))
            return 0.0;
        const auto step = ringStepOf(face, d);
        if (!step)
            return double(kCapTenths) / 10.0;
        const double outer = face.ringDiameters[*step];
        const double inner = face.ringDiameters[*step + 1];
        s = face.firstRing + double(*step) + 1.0 - (2.0 * onLine - inner) / (outer - inner);
    }
    s = std::min(s, double(kCapTenths) / 10.0);
    return s < 1.0 ? 0.0 : s;
}

std::unique_ptr<TargetScorer> TargetScorerFactory::createScorer(EventType event)
{
    switch (faceForEvent(event)) {
    case ScoringFace::airPistol10m:
        return std::make_unique<AirPistol10mScorer>();
    case ScoringFace::airRifle10m:
        return std::make_unique<AirRifle10mScorer>();
    case ScoringFace::standardPistol:
        return std::make_unique<StandardPistolScorer>();
    case ScoringFace::rapidFirePistol25m:
        return std::make_unique<RapidFirePistol25mScorer>();
    case ScoringFace::rifle50m:
        return std::make_unique<Rifle50mScorer>();
    }
    return std::make_unique<AirPistol10mScorer>();
}

std::unique_ptr<TargetScorer> TargetScorerFactory::createLegacyScorer(LegacyTargetType kind)
{
    if (kind == LegacyTargetType::airPistol)
        return std::make_unique<AirPistol10mScorer>();
    return std::make_unique<AirRifle10mScorer>();
}

#include "target/target_scorer.h"

#include "core/score_rounding.h"

#include <array>
#include <cmath>

namespace {

constexpr double kCap = 10.9;

// Linear faces: 11 - r / step, capped at 10.9; nothing beyond the outer radius or below 1.0.
double linearScore(double r, double step, double outerRadius)
{
    if (std::isnan(r))
        return 0.0; // no position, no score (the comparisons below would let NaN through)
    double s = 11.0 - r / step;
    if (s > kCap)
        s = kCap;
    if (r > outerRadius)
        return 0.0;
    return s < 1.0 ? 0.0 : s;
}

// Ring diameters (mm), outermost first. Entry k (k >= 1) is the inner edge of ring
// firstRing + k - 1; the last entry is the inner-ten diameter.
constexpr std::array<double, 11> kStandardDiameters{500.0, 450.0, 400.0, 350.0, 300.0, 250.0,
                                                    200.0, 150.0, 100.0, 50.0,  25.0};
constexpr std::array<double, 7> kRapidFireDiameters{500.0, 420.0, 340.0, 260.0, 180.0, 100.0, 50.0};

// A shot on a ring line (d equal to an entry) belongs to the higher ring and scores its whole
// number; the value rises linearly across the ring to just below the next number.
template <std::size_t N>
double ringTableScore(double r, const std::array<double, N> &table, int firstRing)
{
    const double d = 2.0 * r;
    if (std::isnan(d))
        return 0.0; // no position, no score (it would fall through every ring to 10.9)
    if (d > table[0])
        return 0.0;
    for (std::size_t i = 0; i + 1 < N; ++i) {
        const double outer = table[i];
        const double inner = table[i + 1];
        if (d > inner) {
            const int ring = firstRing + int(i);
            const double s = ring + 1 - (d - inner) / (outer - inner);
            return s > kCap ? kCap : s;
        }
    }
    return kCap;
}

} // namespace

double AirPistol10mScorer::getScore(double r) const { return linearScore(r, 8.0, 77.75); }

double AirRifle10mScorer::getScore(double r) const { return linearScore(r, 2.5, 22.75); }

double StandardPistolScorer::getScore(double r) const { return ringTableScore(r, kStandardDiameters, 1); }

double RapidFirePistol25mScorer::getScore(double r) const
{
    return ringTableScore(r, kRapidFireDiameters, 5);
}

double Rifle50mScorer::getScore(double r) const { return linearScore(r, 8.0, 80.0); }

std::unique_ptr<TargetScorer> TargetScorerFactory::createScorer(EventType event)
{
    switch (event) {
    case EventType::airPistol10m:
        return std::make_unique<AirPistol10mScorer>();
    case EventType::airRifle10m:
        return std::make_unique<AirRifle10mScorer>();
    case EventType::sportsPistol25m:
    case EventType::standardPistol25m:
    case EventType::centreFire25m:
    case EventType::freePistol50m:
        return std::make_unique<StandardPistolScorer>();
    case EventType::rapidFire25m:
        return std::make_unique<RapidFirePistol25mScorer>();
    case EventType::rifleProne50m:
    case EventType::rifle3P50m:
        return std::make_unique<Rifle50mScorer>();
    }
    // Out-of-range values cannot come from the stored forms; score them like an air pistol
    // rather than fail.
    return std::make_unique<AirPistol10mScorer>();
}

std::unique_ptr<TargetScorer> TargetScorerFactory::createLegacyScorer(LegacyTargetType kind)
{
    if (kind == LegacyTargetType::airPistol)
        return std::make_unique<AirPistol10mScorer>();
    return std::make_unique<AirRifle10mScorer>();
}

ScoredDistance scoreDistance(const TargetScorer &scorer, double r)
{
    ScoredDistance result;
    result.decimalScore = truncateToTenths(scorer.getScore(r));
    result.score = int(std::floor(result.decimalScore));
    result.isInnerTen = r <= scorer.getInnerTenRadius();
    return result;
}

/*
 * Derives each shot from its index alone and totals match shots with the application's scorer.
 */
#include "fake_shot_series.h"

#include "rules/target_scorer.h"

#include <cmath>

namespace FakeShotSeries {

QPointF sightingShot(int i)
{
    return {4.0 + (i % 3), -3.0 - 0.5 * (i % 2)};
}

QPointF matchShot(int i)
{
    // Shot 0 is (-1.85, -1.16), shot 1 (0.74, -0.29); the pattern repeats after 33 shots.
    return {((i * 7) % 11 - 5) * 0.37, ((i * 3) % 9 - 4) * 0.29};
}

QPointF demoShot(int i)
{
    constexpr double kGoldenAngle = 2.399963229728653;
    const double spread = std::fmod(i * 0.6180339887, 1.0);
    // Squaring crowds shots inward: spread 0.5 gives 4.3 mm, while the limit is 14.8 mm.
    const double radius = 0.8 + 14.0 * spread * spread;
    return {radius * std::cos(i * kGoldenAngle), radius * std::sin(i * kGoldenAngle)};
}

Totals matchTotals(EventType event, int count)
{
    const auto scorer = TargetScorerFactory::createScorer(event);
    Totals totals;
    for (int i = 0; i < count; ++i) {
        const QPointF p = matchShot(i);
        const ScoredDistance scored = scoreDistance(*scorer, std::hypot(p.x(), p.y()));
        totals.total += scored.score;
        totals.decimalTotal += scored.decimalScore;
    }
    return totals;
}

} // namespace FakeShotSeries

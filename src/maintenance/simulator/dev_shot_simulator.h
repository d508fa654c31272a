#pragma once

#include "data/enums.h"
#include "data/shot.h"
#include "core/random_source.h"
#include "maintenance/operator_tool.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class TargetScorer;

// Planned whole-ring scores for `count` shots that add up to `target` (rounded half away from
// zero) using only `rings`, greedily from the highest ring, in a random order; none when the plan
// cannot meet the total exactly.
std::optional<QList<double>> buildScoreDistribution(int count, QList<int> rings, double target, RandomSource &dice);

// One simulated shot in the band [low, high] on the event's face: up to ten tries, the last one
// kept when none lands in the band. `index` is its place in the run.
Shot makeDevToolShot(const TargetScorer &scorer, EventType event, double low, double high, int index, RandomSource &dice);

// Fires simulated shots into the scoring screen where the target's shots arrive, one every
// `delayMs`, while it is shown, the firing flag holds, the match is not complete and shots
// remain. Its target-score runs follow a planned score per shot.
class DevShotSimulator
{
public:
    struct Run
    {
        int count = 0;
        int delayMs = 1000;
        double minScore = 0.0;
        double maxScore = 10.9;
        std::optional<QList<double>> plannedScores;
    };

    DevShotSimulator(SimulatorHost &host, RandomSource &dice) : m_host(host), m_dice(dice) {}

    // Completes when the run ends. A run still waiting when the simulator (and with it the
    // scoring screen) is gone ends at its next step without touching either.
    QCoro::Task<> fire(Run run);

private:
    SimulatorHost &m_host;
    RandomSource &m_dice;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

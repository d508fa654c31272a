/*
 * Produces simulated shots and fires them one by one into the scoring screen. A run uses either a
 * planned list of ring scores, which can be built to add up to a target total, or one score range
 * for all its shots. For each score a radius is aimed, then scored by the event's own scorer, and
 * the shot is handed to the host. The run is a coroutine that may resume after the screen or the
 * simulator has gone, so it checks both as it goes. The host's firing flag is up during the run,
 * and lowering it from outside stops the run.
 */
#include "maintenance/simulator/dev_shot_simulator.h"

#include "core/clock.h"
#include "maintenance/log_category.h"
#include "rules/target_scorer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// How far from the centre one ring takes a simulated shot before it is scored on the event's
// face: 2.5 mm on the air rifle's face, 8 mm on every other. The aim only; the score is the face's.
double aimRingStep(EventType event)
{
    return event == EventType::airRifle10m ? 2.5 : 8.0;
}

} // namespace

// Picks `count` rings whose sum is `target` rounded to a whole number, in random order; none when
// there are no rings or shots, or no such plan is found.
std::optional<QList<double>> buildScoreDistribution(int count, QList<int> rings, double target, RandomSource &dice)
{
    if (rings.isEmpty() || count <= 0)
        return std::nullopt;
    // Highest first: the bounds below and the search both rely on this order.
    std::sort(rings.begin(), rings.end(), std::greater<int>());
    const long long total = std::llround(target);
    const int lowest = rings.last();
    // The products are taken in 64 bits so that a large count cannot overflow.
    if (total > qint64(count) * rings.first() || total < qint64(count) * lowest)
        return std::nullopt;

    QList<double> plan;
    int left = count;
    long long remaining = total;
    for (qsizetype j = 0; j + 1 < rings.size(); ++j) {
        const int ring = rings[j];
        const int next = rings[j + 1];
        int take = 0;
        // Takes as many of this ring as leave a rest the lower rings could cover, between all
        // shots on the lowest and all on the next. For 3 shots, rings 10, 9, 8 and target 28:
        // three tens overshoot, two leave 8 for one shot, which fits. No nine fits after that, so
        // the last shot is filled with 8.
        for (int q = left; q >= 0; --q) {
            const long long rest = remaining - qint64(ring) * q;
            const int after = left - q;
            const bool fits = rest >= 0
                              && ((after == 0 && rest == 0)
                                  || (after > 0 && qint64(lowest) * after <= rest && rest <= qint64(next) * after));
            if (fits) {
                take = q;
                break;
            }
        }
        for (int i = 0; i < take; ++i)
            plan << ring;
        left -= take;
        remaining -= qint64(ring) * take;
    }
    for (int i = 0; i < left; ++i)
        plan << lowest;
    long long sum = 0;
    for (double score : std::as_const(plan))
        sum += std::llround(score);
    // The bounds alone do not prove a plan when rings have gaps: 2 shots on rings 10 and 5 with
    // target 17 pass the first check, but the fill gives 5 and 5, so the result is none.
    if (sum != total || plan.size() != count)
        return std::nullopt;
    // The plan was built from high to low; shuffling spreads the scores over the run.
    dice.shuffle(plan);
    return plan;
}

// Aims at a random score between `low` and `high` and tries up to ten times until the face's score
// falls in that range. If none does, the last attempt is returned as it is.
Shot makeDevToolShot(const TargetScorer &scorer, EventType event, double low, double high, int index, RandomSource &dice)
{
    const double ringStep = aimRingStep(event);
    Shot shot;
    for (int attempt = 0; attempt < 10; ++attempt) {
        // Separate statements fix the order of the draws, which arguments of one call would not.
        const double u1 = dice.uniform();
        const double u2 = dice.uniform();
        const double u3 = dice.uniform();
        const double score = std::clamp(std::floor((low + u1 * (high - low)) * 10.0) / 10.0, 0.0, 10.9);
        // Turns the score into a distance, with a small shift from `u2`. From 9.0 to 9.9, a `u1`
        // of 0.5 gives 9.45, cut to 9.4; with a ring step of 8 that is 1.6 * 8 = 12.8 mm, moved by
        // at most 0.4 either way.
        const double r = std::clamp((11.0 - score) * ringStep + (u2 - 0.5) * ringStep * 0.1, 0.0, scorer.getOuterRadius());
        const double angle = u3 * 2.0 * std::numbers::pi;
        shot = Shot{};
        shot.x = r * std::cos(angle);
        shot.y = r * std::sin(angle);
        // Cut, not rounded, to one decimal, so 9.47 counts as 9.4 and the whole score below is 9.
        shot.decimalScore = std::floor(scorer.getScore(r) * 10.0) / 10.0;
        shot.score = int(std::floor(shot.decimalScore));
        shot.isInnerTen = r <= scorer.getInnerTenRadius();
        shot.radius = r;
        if (low <= shot.decimalScore && shot.decimalScore <= high)
            break;
    }
    shot.timestamp = Clock::instance().now();
    shot.type = ShotType::match;
    shot.shotIndex = index;
    shot.angle = 0.0;
    shot.miss = false;
    return shot;
}

QCoro::Task<> DevShotSimulator::fire(Run run)
{
    // A local weak reference can be tested after an await without touching the simulator, which
    // may be destroyed by then.
    const std::weak_ptr<int> alive = m_alive;
    const EventType event = m_host.event().value_or(EventType::airPistol10m);
    const std::unique_ptr<TargetScorer> scorer = TargetScorerFactory::createScorer(event);
    const int length = run.plannedScores ? int(run.plannedScores->size()) : run.count;
    // Raised before the first shot, so that the gate already holds back other shots.
    m_host.setFiring(true);
    m_host.pauseClock();
    const QString eventName = valueName(event);
    if (run.plannedScores) {
        double planned = 0.0;
        for (double score : std::as_const(*run.plannedScores))
            planned += score;
        qCDebug(lcMaintenance).noquote() << QStringLiteral("[DevTool] Starting Target Score: %1 shots, planned total=%2, delay %3ms, event=%4")
                                                .arg(length).arg(planned).arg(run.delayMs).arg(eventName);
    } else {
        qCDebug(lcMaintenance).noquote() << QStringLiteral("[DevTool] Starting Manual: %1 shots, score %2-%3, delay %4ms, event=%5")
                                                .arg(run.count).arg(run.minScore).arg(run.maxScore).arg(run.delayMs).arg(eventName);
    }

    for (int i = 0; i < length; ++i) {
        // Checked before every shot, since the screen, the flag and the match can all change
        // during the awaits.
        if (!m_host.isShown() || !m_host.isFiring() || m_host.phase() == MatchPhase::complete
            || m_host.shotsRemaining() < 1) {
            qCDebug(lcMaintenance).noquote() << QStringLiteral("[DevTool] Stopped at shot %1/%2 (mounted=%3, firing=%4, remaining=%5)")
                                                    .arg(i + 1).arg(length).arg(m_host.isShown()).arg(m_host.isFiring())
                                                    .arg(m_host.shotsRemaining());
            break;
        }
        const double low = run.plannedScores ? (*run.plannedScores)[i] : run.minScore;
        // A planned ring of 9 allows 9.0 to 9.9, so any decimal in the range still counts as the
        // planned whole ring.
        const double high = run.plannedScores ? low + 0.9 : run.maxScore;
        co_await m_host.handleDevToolShot(makeDevToolShot(*scorer, event, low, high, i, m_dice));
        // Returns at once, without lowering the flag, because `m_host` is a member of the
        // simulator that has gone.
        if (alive.expired())
            co_return;
        if (m_host.isShown()) {
            const int lowered = m_host.remainingTime() - m_dice.between(50, 75);
            // With 40 left and 60 drawn the result is -20, so the clock is set to 300; exactly 0
            // stays 0.
            m_host.setRemainingTime(lowered < 0 ? 300 : lowered);
        }
        if (m_host.phase() != MatchPhase::complete && m_host.shotsRemaining() > 0) {
            // No pause after the last shot, so the flag drops without delay.
            if (i < length - 1)
                co_await Clock::instance().sleep(run.delayMs);
            if (alive.expired())
                co_return;
            continue;
        }
        qCDebug(lcMaintenance).noquote() << QStringLiteral("[DevTool] Match completed at shot %1/%2, stopping").arg(i + 1).arg(length);
        break;
    }
    m_host.setFiring(false);
    qCDebug(lcMaintenance).noquote() << QStringLiteral("[DevTool] Firing complete");
}

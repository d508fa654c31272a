// The developer shot simulator: the plan of ring scores for a target total, the shots it makes on
// each face, its run against the screen's match (stops, clock, firing flag) and the sheet's checks.

#include "maintenance/simulator/dev_shot_simulator.h"
#include "maintenance/simulator/dev_tool_sheet_state.h"

#include "core/clock.h"
#include "core/guarded_zone.h"
#include "rules/target_scorer.h"
#include "test_environment.h"
#include "wait.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A request for a plan and the number of shots expected on each ring.
struct PlanCase
{
    const char *name;
    int count;
    QList<int> rings;
    double target;
    std::optional<QList<int>> counts; // how many of each ring, in the rings' order; none: no plan
};

void PrintTo(const PlanCase &c, std::ostream *out)
{
    *out << c.name;
}

class ScorePlan : public ::testing::TestWithParam<PlanCase>
{};

TEST_P(ScorePlan, MeetsTheTotalExactlyWithTheEnabledRingsOrGivesNone)
{
    const PlanCase &c = GetParam();
    // The seed affects only the order. With at most two rings in a case, the shot count and the
    // total leave one possible split, so the counts can be fixed in the table.
    RandomSource dice(7);
    const std::optional<QList<double>> plan = buildScoreDistribution(c.count, c.rings, c.target, dice);
    ASSERT_EQ(plan.has_value(), c.counts.has_value());
    if (!plan)
        return;
    ASSERT_EQ(plan->size(), c.count);
    // Comparing doubles exactly is sound here because whole ring values have an exact
    // representation.
    for (qsizetype i = 0; i < c.rings.size(); ++i)
        EXPECT_EQ(plan->count(double(c.rings[i])), (*c.counts)[i]) << "ring " << c.rings[i];
}

// For 587 the split is 47 x 10 + 13 x 9 = 470 + 117, and 586.5 is rounded to the same total. The
// rings 7 and 10 give 24 as 7 + 7 + 10, with the counts in the order the rings were passed. Two
// shots on 10 and 8 make 16, 18 or 20 but not 19, and 60 tens make only 600, so 590 has no plan.
INSTANTIATE_TEST_SUITE_P(
    Plans, ScorePlan,
    ::testing::Values(PlanCase{"FortySevenTensThirteenNines", 60, {10, 9}, 587, QList<int>{47, 13}},
                      PlanCase{"HalfRoundsAwayFromZero", 60, {10, 9}, 586.5, QList<int>{47, 13}},
                      PlanCase{"RingsInAnyOrder", 3, {7, 10}, 24, QList<int>{2, 1}},
                      PlanCase{"ATotalTheRingsCannotMake", 2, {10, 8}, 19, std::nullopt},
                      PlanCase{"AboveTheRange", 60, {10}, 590, std::nullopt},
                      PlanCase{"NoRings", 60, {}, 500, std::nullopt},
                      PlanCase{"NoShots", 0, {10}, 0, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ScorePlanOrder, IsShuffledDifferentlyBySeedButAlwaysAddsUp)
{
    RandomSource a(1);
    RandomSource b(2);
    const QList<double> first = *buildScoreDistribution(60, {10, 9}, 587, a);
    const QList<double> second = *buildScoreDistribution(60, {10, 9}, 587, b);
    // Both plans hold 47 tens and 13 nines, so they can differ only in their order.
    EXPECT_NE(first, second);
    double sum = 0;
    for (double s : first)
        sum += s;
    EXPECT_EQ(sum, 587);
}

TEST(SimulatedShots, LandInTheirBandOnEveryFaceWithTheRingStepOfTheEvent)
{
    RandomSource dice(11);
    for (EventType event : {EventType::airPistol10m, EventType::airRifle10m, EventType::rifleProne50m}) {
        const std::unique_ptr<TargetScorer> scorer = TargetScorerFactory::createScorer(event);
        // The distance between rings that the radius checks use; the 50 m rifle face shares the
        // 8.0 of the air pistol.
        const double step = event == EventType::airRifle10m ? 2.5 : 8.0;
        // Many draws for each face, so that the edges of the band are likely to be met as well as
        // its middle.
        for (int i = 0; i < 200; ++i) {
            const Shot shot = makeDevToolShot(*scorer, event, 9.0, 9.9, i, dice);
            EXPECT_GE(shot.decimalScore, 9.0) << valueName(event).toStdString();
            EXPECT_LE(shot.decimalScore, 9.9);
            EXPECT_EQ(shot.score, int(std::floor(shot.decimalScore)));
            EXPECT_NEAR(std::hypot(shot.x, shot.y), shot.radius, 1e-9);
            // A score s lies (11 - s) ring steps out, give or take a twentieth of a step.
            EXPECT_LE(shot.radius, (11.0 - 9.0) * step + 0.05 * step + 1e-9);
            // With a step of 8.0 the band runs from 1.1 x 8 - 0.4 = 8.4 to 2 x 8 + 0.4 = 16.4;
            // with 2.5 it runs from 2.625 to 5.125. The last term only absorbs rounding.
            EXPECT_GE(shot.radius, (11.0 - 9.9) * step - 0.05 * step - 1e-9);
            EXPECT_EQ(shot.shotIndex, i);
            EXPECT_EQ(shot.type, ShotType::match);
            EXPECT_FALSE(shot.miss);
        }
    }
}

// The screen's match as the simulator sees it: every shot it is handed is filed and takes one
// from the shots that remain, until none do.
class FakeHost : public SimulatorHost
{
public:
    std::optional<EventType> event() const override { return EventType::airPistol10m; }
    MatchPhase phase() const override { return currentPhase; }
    int shotsRemaining() const override { return remaining; }
    int remainingTime() const override { return time; }
    void setRemainingTime(int seconds) override { time = seconds; }
    void pauseClock() override { paused = true; }
    bool isFiring() const override { return firing; }
    void setFiring(bool on) override { firing = on; }
    bool isShown() const override { return shown; }
    // Finishes without suspending, so the simulator's wait between shots is the only time that
    // passes in a run.
    QCoro::Task<> handleDevToolShot(Shot shot) override
    {
        shots << shot;
        // Read from the global clock, so the gaps between shots can be checked in virtual time.
        firedAt << Clock::instance().nowMs();
        // The match is complete at the step from 1 to 0, so a test has to start with at least one
        // shot remaining.
        if (--remaining == 0)
            currentPhase = MatchPhase::complete;
        co_return;
    }

    MatchPhase currentPhase = MatchPhase::match;
    int remaining = 60;
    int time = 4500;
    bool paused = false;
    bool firing = false;
    bool shown = true;
    QList<Shot> shots;
    QList<qint64> firedAt;
};

class SimulatorRun : public TempHomeTest
{
protected:
    // Starts the run and moves the virtual clock on until it ends.
    void runToEnd(DevShotSimulator::Run run)
    {
        bool ended = false;
        // The lambda captures nothing and gets everything as parameters: those live in the
        // coroutine's frame, while captures would be gone with the temporary lambda at the first
        // suspension. What is passed by reference has to outlive the run.
        GuardedZone::spawn([](DevShotSimulator &simulator, DevShotSimulator::Run run, bool &ended) -> QCoro::Task<> {
            co_await simulator.fire(std::move(run));
            ended = true;
        }(simulator, std::move(run), ended));
        // The limit makes a run that never ends fail instead of hanging: 100000 steps of 100 ms
        // are 10000 s of virtual time, far more than the runs here need.
        for (int i = 0; i < 100000 && !ended; ++i) {
            // Lets the run reach its next wait before time moves. The step of 100 ms divides the
            // delays of 500 and 2000, so their ends are met exactly.
            QCoreApplication::processEvents();
            clock.clock().advance(100);
        }
        ASSERT_TRUE(ended);
    }

    // Declared first, so the virtual clock is in place before the simulator is built and stays
    // until it is destroyed. The host and the dice also have to precede the simulator, which is
    // constructed from them.
    ScopedVirtualClock clock;
    FakeHost host;
    RandomSource dice{3};
    DevShotSimulator simulator{host, dice};
};

TEST_F(SimulatorRun, AManualRunFiresEveryDelayHoldsTheClockAndEndsWhenTheMatchIsFull)
{
    // Fewer than the eight shots asked for, so the match and not the count ends the run.
    host.remaining = 5;
    host.time = 40;
    runToEnd({.count = 8, .delayMs = 2000, .minScore = 9.5, .maxScore = 9.5, .plannedScores = std::nullopt});
    ASSERT_EQ(host.shots.size(), 5) << "ended when no shots remained";
    EXPECT_TRUE(host.paused);
    EXPECT_FALSE(host.firing) << "the flag is cleared at the end";
    for (qsizetype i = 1; i < host.firedAt.size(); ++i)
        EXPECT_EQ(host.firedAt[i] - host.firedAt[i - 1], 2000);
    // Both limits are 9.5, but a shot may lie a twentieth of a ring step further out. That makes
    // 9.45, which reads as 9.4 in whole tenths.
    for (const Shot &shot : host.shots)
        EXPECT_TRUE(shot.decimalScore == 9.5 || shot.decimalScore == 9.4) << shot.decimalScore;
    // 40 s less 50..75 s would be negative: the clock shows 300 s instead, then goes down again.
    EXPECT_GE(host.time, 300 - 4 * 75);
    // The first of the five shots brings the clock to 300 and the other four take 50 to 75 s each,
    // so it ends between 0 and 100.
    EXPECT_LE(host.time, 300 - 4 * 50);
}

TEST_F(SimulatorRun, ATargetScoreRunFollowsItsPlanAndStopsWhenTheFlagIsCleared)
{
    RandomSource planDice(5);
    const QList<double> plan = *buildScoreDistribution(60, {10, 9}, 587, planDice);
    // The score limits cover the whole face, so the shots can match the plan only if the planned
    // scores are what is used.
    runToEnd({.count = 60, .delayMs = 500, .minScore = 0, .maxScore = 10.9, .plannedScores = plan});
    ASSERT_EQ(host.shots.size(), 60);
    int total = 0;
    for (qsizetype i = 0; i < 60; ++i) {
        EXPECT_EQ(host.shots[i].score, int(plan[i])) << "shot " << i;
        total += host.shots[i].score;
    }
    EXPECT_EQ(total, 587);

    // A tap on the LED icon clears the flag: the run stops at its next shot.
    host.shots.clear();
    // The first run used up the shots and completed the match; without this the second would have
    // nothing to fire at.
    host.remaining = 60;
    host.currentPhase = MatchPhase::match;
    bool ended = false;
    // Started by hand and not through runToEnd(), because the flag has to be cleared between two
    // shots.
    GuardedZone::spawn([](DevShotSimulator &simulator, bool &ended) -> QCoro::Task<> {
        co_await simulator.fire({.count = 10, .delayMs = 1000, .minScore = 8, .maxScore = 10, .plannedScores = std::nullopt});
        ended = true;
    }(simulator, ended));
    // The first shot falls at once and the second after 1000 ms. The flag is then cleared, so when
    // the next delay ends the run stops without a third.
    QCoreApplication::processEvents();
    clock.clock().advance(1000);
    QCoreApplication::processEvents();
    host.firing = false;
    clock.clock().advance(1000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ended);
    EXPECT_EQ(host.shots.size(), 2);
}

TEST(SimulatorSheet, ChecksItsInputAndHandsOnlyAValidRunToTheSimulator)
{
    DevToolSheetState practice(999);
    EXPECT_EQ(practice.property("shotsText").toString(), QStringLiteral("999"));
    // The plan for a target score is kept to 60 shots even though the sheet was opened with 999.
    EXPECT_EQ(practice.targetShotCount(), 60);

    DevToolSheetState sheet(60);
    RandomSource dice(9);
    sheet.setDice(&dice);
    // Collects each run the sheet hands out, so its size shows that refused input emitted nothing.
    QList<DevShotSimulator::Run> fired;
    QObject::connect(&sheet, &DevToolSheetState::fired, [&](const DevShotSimulator::Run &run) { fired << run; });
    sheet.setMode(DevToolSheetState::targetScore);
    // The text "inf" does parse as a number, and "0" and "-5" do too, so a successful conversion
    // is not enough: the total has to be finite and above zero.
    for (const char *bad : {"0", "-5", "abc", "inf", ""}) {
        sheet.setProperty("targetText", QString::fromLatin1(bad));
        sheet.fire();
        EXPECT_EQ(sheet.errorText(), QStringLiteral("Enter a valid target score")) << bad;
    }
    sheet.setProperty("targetText", QStringLiteral("590"));
    // Rings 9 and 10 are on at the start, so this leaves the ten alone and 60 shots can make only
    // 600, the single value of the range in the message.
    sheet.toggleRing(9);
    sheet.fire();
    EXPECT_EQ(sheet.errorText(), QStringLiteral("Impossible! Range: 600\u2013600 with selected scores"));
    sheet.toggleRing(10);
    sheet.fire();
    EXPECT_EQ(sheet.errorText(), QStringLiteral("Enable at least one score"));
    // Both rings are switched on again, which makes 587 reachable for the run below.
    sheet.toggleRing(10);
    sheet.toggleRing(9);
    EXPECT_EQ(sheet.errorText(), QString()) << "a toggle clears the error";
    sheet.setProperty("targetText", QStringLiteral("587"));
    // The first entry of the delay choices stands for 500 ms, as the run handed out shows.
    sheet.setProperty("delayIndex", 0);
    sheet.fire();
    ASSERT_EQ(fired.size(), 1);
    const DevShotSimulator::Run &run = fired[0];
    EXPECT_EQ(run.delayMs, 500);
    ASSERT_TRUE(run.plannedScores.has_value());
    EXPECT_EQ(run.plannedScores->size(), 60);

    sheet.setMode(DevToolSheetState::manual);
    sheet.setProperty("shotsText", QStringLiteral("x"));
    sheet.fire();
    EXPECT_EQ(sheet.errorText(), QStringLiteral("Shot count must be \u2265 1"));
    sheet.setProperty("shotsText", QStringLiteral("5"));
    // Only the order of the two limits is wrong here; the shot count has just been corrected, so
    // its check no longer hides this one.
    sheet.setProperty("minText", QStringLiteral("9.8"));
    sheet.setProperty("maxText", QStringLiteral("9.7"));
    sheet.fire();
    EXPECT_EQ(sheet.errorText(), QStringLiteral("Min score must be \u2264 Max score"));
    // Still the one run from the target score: neither refusal in manual mode handed anything on.
    EXPECT_EQ(fired.size(), 1);
}

} // namespace

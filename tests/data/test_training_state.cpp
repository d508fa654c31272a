/*
 * Checks two value types. Session training states are copied with one setting changed, and a
 * stamina progression is stepped from hold to hold. Two helpers keep the stamina cases short: one
 * builds a config from its limits, step and shape, the other starts at the initial state and
 * replaces it with its own advance, collecting the holds. The later tests build states in the
 * middle of a run, to look at direction, count and the command sent to the target.
 */
#include "data/training_state.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The starting hold comes first, so the list has one value more than there are advances.
QList<int> holds(const StaminaProgressionConfig &config, int advances)
{
    QList<int> values;
    StaminaProgressionState s = StaminaProgressionState::initial(config);
    values << s.currentHoldTime;
    for (int i = 0; i < advances; ++i) {
        s = s.advance();
        values << s.currentHoldTime;
    }
    return values;
}

StaminaProgressionConfig drill(int minimum, int maximum, int step, bool pyramid)
{
    return {minimum, maximum, step, pyramid, 2, 20, 6};
}

} // namespace

TEST(SessionTrainingStateCopies, FollowTheTable)
{
    const SessionTrainingState neutral;
    const SessionTrainingState follow = neutral.withFollowThrough(true);
    EXPECT_EQ(follow, (SessionTrainingState{true, false, StaminaMode::off}));
    // Switching off what is already off returns an equal state, while switching a mode on clears
    // the other two.
    EXPECT_EQ(follow.withRhythm(false), follow);
    EXPECT_EQ(follow.withStamina(StaminaMode::off), follow);
    EXPECT_EQ(follow.withRhythm(true), (SessionTrainingState{false, true, StaminaMode::off}));
    EXPECT_EQ(follow.withStamina(StaminaMode::pyramid), (SessionTrainingState{false, false, StaminaMode::pyramid}));

    const SessionTrainingState odd{true, true, StaminaMode::focused}; // not reachable through the copies
    // Switching a setting off clears only that setting, even from this mixed state; switching one
    // on still resets the rest.
    EXPECT_EQ(odd.withFollowThrough(false), (SessionTrainingState{false, true, StaminaMode::focused}));
    EXPECT_EQ(odd.withRhythm(false), (SessionTrainingState{true, false, StaminaMode::focused}));
    EXPECT_EQ(odd.withStamina(StaminaMode::off), (SessionTrainingState{true, true, StaminaMode::off}));
    EXPECT_EQ(odd.withFollowThrough(true), (SessionTrainingState{true, false, StaminaMode::off}));
    EXPECT_EQ(textForm(StaminaMode::progressive), QStringLiteral("StaminaMode.progressive"));
}

TEST(StaminaProgression, WorkedSequences)
{
    EXPECT_EQ(holds(drill(10, 30, 5, false), 6), (QList<int>{10, 15, 20, 25, 30, 10, 15}));
    // 24 + 7 = 31 passes the maximum, so the run restarts at 10 and 30 is never held.
    EXPECT_EQ(holds(drill(10, 30, 7, false), 4), (QList<int>{10, 17, 24, 10, 17}));
    EXPECT_EQ(holds(drill(10, 30, 5, true), 9), (QList<int>{10, 15, 20, 25, 30, 25, 20, 15, 10, 15}));
    // A pyramid clamps at both ends instead: 31 becomes 30, and on the way down 16 - 7 = 9 becomes
    // 10.
    EXPECT_EQ(holds(drill(10, 30, 7, true), 7), (QList<int>{10, 17, 24, 30, 23, 16, 10, 17}));
    EXPECT_EQ(holds(drill(12, 12, 1, true), 3), (QList<int>{12, 12, 12, 12}));
    EXPECT_EQ(holds(drill(12, 12, 1, false), 3), (QList<int>{12, 12, 12, 12}));

    // Limits at the top of int: the sums must not wrap into negative holds.
    constexpr int top = std::numeric_limits<int>::max();
    // 1 + (top - 1) lands exactly on the maximum and is held; the next sum would overflow and
    // restarts at 1.
    EXPECT_EQ(holds(drill(1, top, top - 1, false), 3), (QList<int>{1, top, 1, top}));
    EXPECT_EQ(holds(drill(1, top, top - 1, true), 3), (QList<int>{1, top, 1, top}));
    EXPECT_EQ(holds(drill(2, top, top, false), 2), (QList<int>{2, 2, 2}));
}

TEST(StaminaProgression, DirectionCountAndCommands)
{
    const StaminaProgressionConfig pyramid = drill(10, 30, 5, true);
    // 25 + 5 reaches the maximum, so the direction turns in the same advance and not in the one
    // after.
    const StaminaProgressionState up{pyramid, 25, true, 3};
    const StaminaProgressionState top = up.advance();
    EXPECT_EQ(top.currentHoldTime, 30);
    EXPECT_FALSE(top.isAscending);
    EXPECT_EQ(top.cycleCount, 4);
    EXPECT_EQ(up.currentHoldTime, 25); // the receiver is unchanged
    const StaminaProgressionState bottom = StaminaProgressionState{pyramid, 15, false, 0}.advance();
    EXPECT_EQ(bottom.currentHoldTime, 10);
    EXPECT_TRUE(bottom.isAscending);
    EXPECT_EQ(bottom.cycleCount, 1);

    // A progressive run restarts at the minimum and keeps ascending.
    const StaminaProgressionState progressive = StaminaProgressionState{drill(10, 30, 5, false), 30, true, 0}.advance();
    EXPECT_EQ(progressive.currentHoldTime, 10);
    EXPECT_TRUE(progressive.isAscending);

    const StaminaProgressionState start = StaminaProgressionState::initial(pyramid);
    EXPECT_EQ(start.cycleCount, 0);
    EXPECT_TRUE(start.isAscending);
    EXPECT_EQ(start.buildCommand(), pyramid.buildInitialCommand());
    // Compared as text, so the order of the keys counts as well as their values.
    EXPECT_EQ(targetSettingsJson(pyramid.buildInitialCommand()),
              QStringLiteral(R"({"STAMINA_HOLD_TIME":10,"TABATA_WARN_ON":2,"TABATA_WARN_OFF":0,"TABATA_ON":6,"TABATA_REST":20,"STAMINA_ENABLE":1})"));
    EXPECT_EQ(top.buildCommand().first(), (std::pair<QString, int>(QStringLiteral("STAMINA_HOLD_TIME"), 30)));
}

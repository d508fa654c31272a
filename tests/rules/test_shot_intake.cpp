// The shot intake rules: the miss rule and the use of the target's own score.

#include "rules/shot_intake.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Tests the rules applied to a shot as it comes in: whether its flags mark a miss, whether the
// target's own score may stand, and whether its position is usable. The small helpers build the
// flag forms a shot can carry, namely absent, number, boolean or text, and the tables combine them
// with the result expected. The three rules are called independently and share no state.
ShotFlag absent() { return {}; }
ShotFlag number(double v) { return {true, v, false}; }
ShotFlag boolean(bool v) { return {true, std::nullopt, v}; }
// A flag that is there but holds no number and is not true, which makes it equal to
// boolean(false); neither marks a miss.
ShotFlag text() { return {true, std::nullopt, false}; }

TEST(ShotIntakeRules, MissRuleOfBothShotForms)
{
    struct Case {
        const char *name;
        ShotFlag miss;
        ShotFlag capitalMiss;
        MissKey key;
    };
    // The number 1 marks a miss and 0.5 does not. The capital key counts as a number but not as a
    // boolean, and is consulted just when the lower-case key is absent, so a 0 there settles the
    // matter.
    const Case cases[] = {
        {"miss 1", number(1), absent(), MissKey::miss},
        {"miss 2.5", number(2.5), absent(), MissKey::miss},
        {"miss true", boolean(true), absent(), MissKey::miss},
        {"miss 0.5", number(0.5), absent(), MissKey::none},
        {"miss false", boolean(false), absent(), MissKey::none},
        {"miss as text", text(), absent(), MissKey::none},
        {"Miss 2", absent(), number(2), MissKey::Miss},
        {"Miss true", absent(), boolean(true), MissKey::none},
        {"miss 0 decides over Miss 1", number(0), number(1), MissKey::none},
        {"neither", absent(), absent(), MissKey::none},
    };
    for (const Case &c : cases)
        EXPECT_EQ(missKeyOf(c.miss, c.capitalMiss), c.key) << c.name;
}

TEST(ShotIntakeRules, TargetScoreStandsOnlyWhenGivenAndInRange)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double score;
        double decimal;
        TargetScoreUse use;
    };
    // Two zeros mean that no score was given, yet 0 with 0.5 is a score. Either value out of range
    // is enough to reject the pair, as 11 with 9.0 shows.
    const Case cases[] = {
        {0, 0, TargetScoreUse::rescoreNoScore},
        {9, 9.6, TargetScoreUse::accept},
        {0, 0.5, TargetScoreUse::accept},
        {10, 10.9, TargetScoreUse::accept},
        {10, 11.5, TargetScoreUse::rescoreOutOfRange},
        {11, 9.0, TargetScoreUse::rescoreOutOfRange},
        {-1, 0, TargetScoreUse::rescoreOutOfRange},
        {9, inf, TargetScoreUse::rescoreOutOfRange},
        {std::nan(""), 9.0, TargetScoreUse::rescoreOutOfRange},
    };
    for (const Case &c : cases)
        EXPECT_EQ(targetScoreUse(c.score, c.decimal), c.use) << c.score << " / " << c.decimal;
}

TEST(ShotIntakeRules, PositionIsAPairOfFiniteNumbersWithinReachOfAFace)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::optional<double> x;
        std::optional<double> y;
        ShotPositionFault fault;
    };
    // The limit of 1000 is inclusive on both sides. Infinity reports notFinite, not beyondFaces,
    // while a huge finite number such as -1e308 is beyondFaces.
    const Case cases[] = {
        {0.0, 0.0, ShotPositionFault::none},
        {-1000.0, 1000.0, ShotPositionFault::none},
        {std::nullopt, 2.0, ShotPositionFault::notNumbers},
        {2.0, std::nullopt, ShotPositionFault::notNumbers},
        {inf, 2.0, ShotPositionFault::notFinite},
        {2.0, std::nan(""), ShotPositionFault::notFinite},
        {1000.5, 0.0, ShotPositionFault::beyondFaces},
        {0.0, -1e308, ShotPositionFault::beyondFaces},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shotPositionFault(c.x, c.y), c.fault) << c.x.value_or(-0.5) << ", " << c.y.value_or(-0.5);
}

} // namespace

// What the three-positions elements show: the progress bar's segments and text, the compact chip.

#include "scoring_screen/position_elements.h"

#include <gtest/gtest.h>

namespace {

using P = RiflePosition;

// inPosition counts the shots in the current position, total those of the whole match so far, and
// n is the number of shots per position. Opening marks the sighting before the first position.
struct SegmentCase
{
    const char *name;
    P current;
    int inPosition, total;
    bool opening;
    int n;
    QList<PositionSegment> expected;
};

} // namespace

TEST(PositionProgressBar, SegmentsCountDoneAndActiveByPosition)
{
    // The two flags of a segment are done and active. Earlier positions show n shots each:
    // standing with 3 of 23 and n = 10 gives 10, 10 and 3. During the opening sighting none is
    // active, and once all 60 are fired the last segment is both done and active.
    const SegmentCase cases[] = {
        {"prone current, 25 of 60", P::prone, 5, 25, false, 20,
         {{P::kneeling, 20, true, false}, {P::prone, 5, false, true}, {P::standing, 0, false, false}}},
        {"kneeling just completed", P::prone, 0, 10, false, 10,
         {{P::kneeling, 10, true, false}, {P::prone, 0, false, true}, {P::standing, 0, false, false}}},
        {"opening sighting", P::kneeling, 0, 0, true, 20,
         {{P::kneeling, 0, false, false}, {P::prone, 0, false, false}, {P::standing, 0, false, false}}},
        {"kneeling under way", P::kneeling, 7, 7, false, 10,
         {{P::kneeling, 7, false, true}, {P::prone, 0, false, false}, {P::standing, 0, false, false}}},
        {"standing under way", P::standing, 3, 23, false, 10,
         {{P::kneeling, 10, true, false}, {P::prone, 10, true, false}, {P::standing, 3, false, true}}},
        {"all done", P::standing, 20, 60, false, 20,
         {{P::kneeling, 20, true, false}, {P::prone, 20, true, false}, {P::standing, 20, true, true}}},
    };
    for (const SegmentCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(positionSegments(c.current, c.inPosition, c.total, c.opening, c.n), c.expected);
    }
    // The total is three positions of 20, hence 60.
    EXPECT_EQ(positionProgressText(25, 20), QStringLiteral("25 / 60 shots"));
}

TEST(PositionIndicator3PCompact, LabelColourAndCountByPhase)
{
    // The opening flag overrides position and phase: a neutral label, grey, and no count, even
    // with the match phase passed in.
    EXPECT_EQ(compactPositionLabel(P::kneeling, Position3PPhase::sighting, true), QStringLiteral("SIGHT"));
    EXPECT_EQ(compactPositionColor(P::kneeling, true), QStringLiteral("#6B7280"));
    EXPECT_FALSE(compactPositionShowsCount(Position3PPhase::sighting, true));
    EXPECT_FALSE(compactPositionShowsCount(Position3PPhase::match, true));

    // Otherwise the label joins the position's initial with S for sighting or M for match, and a
    // count appears in the match phase alone.
    EXPECT_EQ(compactPositionLabel(P::prone, Position3PPhase::sighting, false), QStringLiteral("P-S"));
    EXPECT_FALSE(compactPositionShowsCount(Position3PPhase::sighting, false));
    EXPECT_EQ(compactPositionLabel(P::standing, Position3PPhase::match, false), QStringLiteral("S-M"));
    EXPECT_EQ(compactPositionColor(P::standing, false), QStringLiteral("#B91C1C"));
    EXPECT_TRUE(compactPositionShowsCount(Position3PPhase::match, false));
}

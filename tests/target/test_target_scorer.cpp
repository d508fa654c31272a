// The five scorers, their factory and the shared derivation of a shot's scores.

#include "target/target_scorer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct ScoreCase {
    const char *face;
    EventType event;
    double r;
    double value;   // getScore(r)
    double decimal; // cut to tenths
    int score;
};

// Named in test output by face and distance, not by its bytes.
void PrintTo(const ScoreCase &c, std::ostream *out)
{
    *out << c.face << " r=" << c.r;
}

class ScorerTable : public ::testing::TestWithParam<ScoreCase>
{
};

TEST_P(ScorerTable, GivesTheValueAndItsTruncatedScores)
{
    const ScoreCase c = GetParam();
    const auto scorer = TargetScorerFactory::createScorer(c.event);
    EXPECT_NEAR(scorer->getScore(c.r), c.value, 1e-9) << c.face << " r=" << c.r;
    const ScoredDistance scored = scoreDistance(*scorer, c.r);
    EXPECT_DOUBLE_EQ(scored.decimalScore, c.decimal) << c.face << " r=" << c.r;
    EXPECT_EQ(scored.score, c.score) << c.face << " r=" << c.r;
}

INSTANTIATE_TEST_SUITE_P(
    WorkedValues, ScorerTable,
    ::testing::Values(
        // Air pistol: linear 8 mm per ring to 77.75 mm.
        ScoreCase{"AP", EventType::airPistol10m, 0.0, 10.9, 10.9, 10},
        ScoreCase{"AP", EventType::airPistol10m, 5.75, 10.28125, 10.2, 10},
        ScoreCase{"AP", EventType::airPistol10m, 8.0, 10.0, 10.0, 10},
        ScoreCase{"AP", EventType::airPistol10m, 40.0, 6.0, 6.0, 6},
        ScoreCase{"AP", EventType::airPistol10m, 77.75, 1.28125, 1.2, 1},
        ScoreCase{"AP", EventType::airPistol10m, 77.76, 0.0, 0.0, 0},
        // Tenth boundary that plain floor(10 v) / 10 gets wrong.
        ScoreCase{"AP", EventType::airPistol10m, 63.2, 3.1, 3.1, 3},
        // Air rifle: linear 2.5 mm per ring to 22.75 mm.
        ScoreCase{"AR", EventType::airRifle10m, 0.25, 10.9, 10.9, 10},
        ScoreCase{"AR", EventType::airRifle10m, 2.5, 10.0, 10.0, 10},
        ScoreCase{"AR", EventType::airRifle10m, 12.5, 6.0, 6.0, 6},
        ScoreCase{"AR", EventType::airRifle10m, 22.75, 1.9, 1.9, 1},
        ScoreCase{"AR", EventType::airRifle10m, 22.76, 0.0, 0.0, 0},
        ScoreCase{"AR", EventType::airRifle10m, 22.0, 2.2, 2.2, 2},
        ScoreCase{"AR", EventType::airRifle10m, 19.75, 3.1, 3.1, 3},
        // 50 m rifle: linear 8 mm per ring to 80 mm.
        ScoreCase{"R50", EventType::rifleProne50m, 5.2, 10.35, 10.3, 10},
        ScoreCase{"R50", EventType::rifle3P50m, 80.0, 1.0, 1.0, 1},
        ScoreCase{"R50", EventType::rifle3P50m, 80.01, 0.0, 0.0, 0},
        // Standard 25 m face: ring table, lines belong to the higher ring.
        ScoreCase{"STD", EventType::standardPistol25m, 12.5, 10.9, 10.9, 10},
        ScoreCase{"STD", EventType::standardPistol25m, 20.0, 10.4, 10.4, 10},
        ScoreCase{"STD", EventType::centreFire25m, 25.0, 10.0, 10.0, 10},
        ScoreCase{"STD", EventType::sportsPistol25m, 50.0, 9.0, 9.0, 9},
        ScoreCase{"STD", EventType::freePistol50m, 225.0, 2.0, 2.0, 2},
        ScoreCase{"STD", EventType::standardPistol25m, 250.0, 1.0, 1.0, 1},
        ScoreCase{"STD", EventType::standardPistol25m, 250.01, 0.0, 0.0, 0},
        ScoreCase{"STD", EventType::standardPistol25m, 13.75, 10.9, 10.9, 10},
        // Rapid-fire face: rings 5 to 10.
        ScoreCase{"RF", EventType::rapidFire25m, 27.5, 10.9, 10.9, 10},
        ScoreCase{"RF", EventType::rapidFire25m, 40.0, 10.4, 10.4, 10},
        ScoreCase{"RF", EventType::rapidFire25m, 50.0, 10.0, 10.0, 10},
        ScoreCase{"RF", EventType::rapidFire25m, 90.0, 9.0, 9.0, 9},
        ScoreCase{"RF", EventType::rapidFire25m, 210.0, 6.0, 6.0, 6},
        ScoreCase{"RF", EventType::rapidFire25m, 250.0, 5.0, 5.0, 5},
        ScoreCase{"RF", EventType::rapidFire25m, 250.01, 0.0, 0.0, 0}));

// Every tenth boundary of the linear faces lands on its tenth: the distance where the value is
// exactly k / 10 must give k / 10, never one tenth less.
TEST(TargetScorer, LinearFacesKeepEveryTenthBoundary)
{
    struct Face {
        EventType event;
        double step;
    };
    for (const Face face : {Face{EventType::airPistol10m, 8.0}, Face{EventType::airRifle10m, 2.5},
                            Face{EventType::rifleProne50m, 8.0}}) {
        const auto scorer = TargetScorerFactory::createScorer(face.event);
        for (int tenths = 20; tenths <= 100; ++tenths) {
            // The distances as a target reports them: whole hundredths of a millimetre.
            const double r = std::round((110 - tenths) * face.step) / 10.0;
            const double exact = 11.0 - r / face.step;
            const double expected = std::floor(exact * 10.0 + 1e-9) / 10.0;
            EXPECT_DOUBLE_EQ(scoreDistance(*scorer, r).decimalScore, expected)
                << "event " << int(face.event) << " r=" << r;
        }
    }
}

TEST(TargetScorer, InnerTenEdgeIsInclusive)
{
    struct Edge {
        EventType event;
        double radius;
    };
    for (const Edge edge : {Edge{EventType::airPistol10m, 4.75}, Edge{EventType::airRifle10m, 2.0},
                            Edge{EventType::rifle3P50m, 5.3}, Edge{EventType::standardPistol25m, 12.5},
                            Edge{EventType::rapidFire25m, 25.0}}) {
        const auto scorer = TargetScorerFactory::createScorer(edge.event);
        EXPECT_DOUBLE_EQ(scorer->getInnerTenRadius(), edge.radius);
        EXPECT_TRUE(scoreDistance(*scorer, edge.radius).isInnerTen) << int(edge.event);
        EXPECT_FALSE(scoreDistance(*scorer, edge.radius + 0.01).isInnerTen) << int(edge.event);
    }
}

TEST(TargetScorer, RapidFireFaceHasNoScoreBelowFive)
{
    RapidFirePistol25mScorer scorer;
    for (double r = 0.0; r <= 260.0; r += 0.5) {
        const double value = scorer.getScore(r);
        EXPECT_TRUE(value == 0.0 || (value >= 5.0 && value <= 10.9)) << "r=" << r << " value=" << value;
    }
}

TEST(TargetScorerFactory, PicksTheFaceOfEachEvent)
{
    struct Pick {
        EventType event;
        double outer;
        double innerTen;
        double probe; // a distance where the faces differ
        double probeValue;
    };
    // Outer and inner-ten radii tell the classes apart; the probe tells the standard face from the
    // rapid-fire face, which share the outer radius.
    const Pick picks[] = {
        {EventType::airPistol10m, 77.75, 4.75, 40.0, 6.0},
        {EventType::airRifle10m, 22.75, 2.0, 12.5, 6.0},
        {EventType::sportsPistol25m, 250.0, 12.5, 40.0, 9.4},
        {EventType::standardPistol25m, 250.0, 12.5, 40.0, 9.4},
        {EventType::centreFire25m, 250.0, 12.5, 40.0, 9.4},
        {EventType::rapidFire25m, 250.0, 25.0, 40.0, 10.4},
        {EventType::rifleProne50m, 80.0, 5.3, 80.0, 1.0},
        {EventType::rifle3P50m, 80.0, 5.3, 80.0, 1.0},
        {EventType::freePistol50m, 250.0, 12.5, 40.0, 9.4},
    };
    for (const Pick &p : picks) {
        const auto scorer = TargetScorerFactory::createScorer(p.event);
        EXPECT_DOUBLE_EQ(scorer->getOuterRadius(), p.outer) << int(p.event);
        EXPECT_DOUBLE_EQ(scorer->getInnerTenRadius(), p.innerTen) << int(p.event);
        EXPECT_NEAR(scorer->getScore(p.probe), p.probeValue, 1e-9) << int(p.event);
    }
    EXPECT_NE(dynamic_cast<RapidFirePistol25mScorer *>(TargetScorerFactory::createScorer(EventType::rapidFire25m).get()),
              nullptr);
}

// A distance that is not a number (a corrupt position) scores nothing on every face; the ring
// tables would otherwise fall through every ring to 10.9.
TEST(TargetScorer, NotANumberScoresZero)
{
    for (EventType event : allEventTypes()) {
        const auto scorer = TargetScorerFactory::createScorer(event);
        const ScoredDistance scored = scoreDistance(*scorer, std::nan(""));
        EXPECT_EQ(scorer->getScore(std::nan("")), 0.0) << int(event);
        EXPECT_EQ(scored.score, 0) << int(event);
        EXPECT_EQ(scored.decimalScore, 0.0) << int(event);
        EXPECT_FALSE(scored.isInnerTen) << int(event);
    }
}

TEST(TargetScorerFactory, LegacyKindPicksATenMetreFace)
{
    const auto pistol = TargetScorerFactory::createLegacyScorer(LegacyTargetType::airPistol);
    const auto rifle = TargetScorerFactory::createLegacyScorer(LegacyTargetType::airRifle);
    EXPECT_DOUBLE_EQ(pistol->getOuterRadius(), 77.75);
    EXPECT_DOUBLE_EQ(pistol->getScore(40.0), 6.0);
    EXPECT_DOUBLE_EQ(rifle->getOuterRadius(), 22.75);
    EXPECT_DOUBLE_EQ(rifle->getScore(12.5), 6.0);
}

} // namespace

// The five scorers, their factory and the shared derivation of a shot's scores.

#include "target/target_scorer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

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

// The value of a distance of h hundredths of a millimetre in whole tenths, worked out in
// integers from the face's rule, so the floating-point result has an exact answer to meet.
// Linear faces: ten times (11 - r / step). Ring faces: ten times (ring + 1 - (d - inner) /
// (outer - inner)) with d = 2r, the ring being the first whose inner line d passes; 109 (the
// 10.9 cap) inside the last line, nothing beyond the outer edge or below 1.0.
struct ExactFace {
    const char *name;
    EventType event;
    long long maxHundredths;        // the search runs a little past the outer edge
    long long stepHundredths;       // linear faces: ring step; 0 for the ring-table faces
    long long outerHundredths;      // linear faces: scoring radius
    std::vector<long long> diameters; // ring faces: table in mm, outermost first
    int firstRing;
};

long long exactTenths(const ExactFace &face, long long h)
{
    if (face.stepHundredths > 0) {
        if (h > face.outerHundredths)
            return 0;
        // 10 (11 - h / step) = (110 step - 10 h) / step, all in hundredths; floor of a
        // non-negative fraction, or negative (below 1.0) which scores nothing.
        const long long numerator = 110 * face.stepHundredths - 10 * h;
        if (numerator < 10 * face.stepHundredths)
            return 0;
        return std::min<long long>(109, numerator / face.stepHundredths);
    }
    // d = 2 h / 100 mm = h / 50 mm.
    const auto &t = face.diameters;
    if (h > 50 * t[0])
        return 0;
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        if (h > 50 * t[i + 1]) {
            const long long ring = face.firstRing + static_cast<long long>(i);
            const long long width = 50 * (t[i] - t[i + 1]); // ring width in fiftieths of a mm
            const long long numerator = 10 * (ring + 1) * width - 10 * (h - 50 * t[i + 1]);
            return std::min<long long>(109, numerator / width);
        }
    }
    return 109;
}

// Every distance a target can report (whole hundredths of a millimetre) cuts to its exact
// tenth on every face: tenth boundaries never lose a tenth to binary rounding, ring lines belong
// to the higher ring, the outer edges and the 10.9 cap hold.
TEST(TargetScorer, EveryHundredthOfAMillimetreCutsToItsExactTenth)
{
    const std::vector<long long> tableA{500, 450, 400, 350, 300, 250, 200, 150, 100, 50, 25};
    const std::vector<long long> tableB{500, 420, 340, 260, 180, 100, 50};
    const ExactFace faces[] = {
        {"air pistol", EventType::airPistol10m, 8000, 800, 7775, {}, 0},
        {"air rifle", EventType::airRifle10m, 2500, 250, 2275, {}, 0},
        {"50 m rifle", EventType::rifleProne50m, 8200, 800, 8000, {}, 0},
        {"standard", EventType::standardPistol25m, 25100, 0, 0, tableA, 1},
        {"rapid fire", EventType::rapidFire25m, 25100, 0, 0, tableB, 5},
    };
    for (const ExactFace &face : faces) {
        const auto scorer = TargetScorerFactory::createScorer(face.event);
        int wrong = 0;
        for (long long h = 0; h <= face.maxHundredths && wrong < 5; ++h) {
            const long long tenths = exactTenths(face, h);
            const ScoredDistance scored = scoreDistance(*scorer, double(h) / 100.0);
            if (scored.decimalScore != double(tenths) / 10.0 || scored.score != tenths / 10) {
                ++wrong;
                ADD_FAILURE() << face.name << " r=" << double(h) / 100.0 << " gives " << scored.decimalScore << " ("
                              << scored.score << "), expected " << double(tenths) / 10.0;
            }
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

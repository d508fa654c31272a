// The five scorers, their factory and the shared derivation of a shot's scores.

#include "rules/target_scorer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <utility>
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
const std::vector<ExactFace> &exactFaces()
{
    static const std::vector<long long> tableA{500, 450, 400, 350, 300, 250, 200, 150, 100, 50, 25};
    static const std::vector<long long> tableB{500, 420, 340, 260, 180, 100, 50};
    static const std::vector<ExactFace> faces{
        {"air pistol", EventType::airPistol10m, 8000, 800, 7775, {}, 0},
        {"air rifle", EventType::airRifle10m, 2500, 250, 2275, {}, 0},
        {"50 m rifle", EventType::rifleProne50m, 8200, 800, 8000, {}, 0},
        {"standard", EventType::standardPistol25m, 25100, 0, 0, tableA, 1},
        {"rapid fire", EventType::rapidFire25m, 25100, 0, 0, tableB, 5},
    };
    return faces;
}

TEST(TargetScorer, EveryHundredthOfAMillimetreCutsToItsExactTenth)
{
    for (const ExactFace &face : exactFaces()) {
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

// Every line of a face in hundredths of a millimetre of radius: the outer edge, the inner-ten
// line, each ring line and each tenth line inside a ring.
std::vector<long long> linesOf(const ExactFace &face, long long innerTenHundredths)
{
    std::vector<long long> lines{innerTenHundredths};
    if (face.stepHundredths > 0) {
        lines.push_back(face.outerHundredths);
        for (long long h = face.stepHundredths / 10; h <= face.outerHundredths; h += face.stepHundredths / 10)
            lines.push_back(h);
        return lines;
    }
    const auto &t = face.diameters;
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        // radius in hundredths: 50 d; tenths of a ring of width 50 (outer - inner) / 10
        for (long long j = 0; j < 10; ++j)
            lines.push_back(50 * t[i + 1] + j * 5 * (t[i] - t[i + 1]));
    }
    lines.push_back(50 * t.front());
    return lines;
}

// A position written as the target writes it: a decimal number read from JSON text, here made
// exactly from hundredths of a millimetre so that the position lies exactly on its line.
double decimalFromText(long long units, int decimals)
{
    const bool negative = units < 0;
    const long long a = negative ? -units : units;
    long long scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    char text[64];
    std::snprintf(text, sizeof text, "%s%lld.%0*lld", negative ? "-" : "", a / scale, decimals, a % scale);
    return std::strtod(text, nullptr);
}

// Positions that lie exactly on a line, off the axes, score as on the line: the outer edge
// still scores, the inner-ten line is an inner ten, a tenth line keeps its tenth. The distance
// from x and y lands a hair off the line in binary (22.750000000000004 for 11.55, 19.6), which a
// floating-point comparison would score as outside.
TEST(TargetScorer, PositionsExactlyOnEveryLineScoreOnTheLine)
{
    // Right triangles a, b, c with c a divisor of 10^6, so that x = r a / c and y = r b / c are
    // exact decimals; (33, 56, 65) is the triangle of the position 11.55, 19.6.
    struct Triangle {
        long long a, b, c;
    };
    const Triangle triangles[] = {{3, 4, 5}, {7, 24, 25}, {44, 117, 125}, {336, 527, 625}};
    const std::map<EventType, long long> innerTen{{EventType::airPistol10m, 475},
                                                  {EventType::airRifle10m, 200},
                                                  {EventType::rifleProne50m, 530},
                                                  {EventType::standardPistol25m, 1250},
                                                  {EventType::rapidFire25m, 2500}};
    int checked = 0;
    for (const ExactFace &face : exactFaces()) {
        const auto scorer = TargetScorerFactory::createScorer(face.event);
        const long long innerTenHundredths = innerTen.at(face.event);
        int wrong = 0;
        for (const long long h : linesOf(face, innerTenHundredths)) {
            const long long tenths = exactTenths(face, h);
            for (const Triangle &t : triangles) {
                // x and y in units of 10^-8 mm.
                const long long x = h * t.a * (1000000 / t.c);
                const long long y = -h * t.b * (1000000 / t.c);
                const double xs = decimalFromText(x, 8);
                const double ys = decimalFromText(y, 8);
                const ScoredDistance byPosition = scorePositionOnFace(scorer->geometry(), xs, ys);
                const ScoredDistance bySqrt = scoreDistance(*scorer, std::sqrt(xs * xs + ys * ys));
                for (const ScoredDistance &scored : {byPosition, bySqrt}) {
                    ++checked;
                    if (scored.decimalScore != double(tenths) / 10.0 || scored.score != tenths / 10
                        || scored.isInnerTen != (h <= innerTenHundredths)) {
                        if (++wrong <= 5)
                            ADD_FAILURE() << face.name << " x=" << xs << " y=" << ys << " (r=" << double(h) / 100.0
                                          << ") gives " << scored.decimalScore << (scored.isInnerTen ? "*" : "")
                                          << ", expected " << double(tenths) / 10.0;
                    }
                }
            }
        }
    }
    EXPECT_GT(checked, 1000);
}

// The positions a target sends, each exactly on a line.
TEST(TargetScorer, WorkedPositionsOnLines)
{
    struct Case {
        EventType event;
        double x, y;
        double decimal;
        bool innerTen;
    };
    const Case cases[] = {
        {EventType::airRifle10m, 11.55, 19.6, 1.9, false},           // r = 22.75, the outer edge
        {EventType::standardPistol25m, 210.8, 134.4, 1.0, false},    // r = 250
        {EventType::rapidFire25m, 210.8, 134.4, 5.0, false},         // r = 250
        {EventType::rifle3P50m, 3.18, 4.24, 10.3, true},             // r = 5.3, the inner-ten line
        {EventType::airPistol10m, -2.85, 3.8, 10.4, true},           // r = 4.75
        {EventType::standardPistol25m, 7.5, -10.0, 10.9, true},      // r = 12.5
    };
    for (const Case &c : cases) {
        const ScoredDistance scored = scorePositionOnFace(TargetScorerFactory::createScorer(c.event)->geometry(), c.x, c.y);
        EXPECT_DOUBLE_EQ(scored.decimalScore, c.decimal) << int(c.event) << " x=" << c.x << " y=" << c.y;
        EXPECT_EQ(scored.isInnerTen, c.innerTen) << int(c.event) << " x=" << c.x << " y=" << c.y;
    }
}

// Distances that are not on the face or not distances at all.
TEST(TargetScorer, OddDistancesScoreNothingOrTheirMagnitude)
{
    for (int i = 0; i < kEventTypeCount; ++i) {
        const auto scorer = TargetScorerFactory::createScorer(EventType(i));
        for (const double r : {std::numeric_limits<double>::infinity(), 1e300, std::numeric_limits<double>::max()}) {
            const ScoredDistance scored = scoreDistance(*scorer, r);
            EXPECT_EQ(scored.decimalScore, 0.0) << i << " r=" << r;
            EXPECT_FALSE(scored.isInnerTen) << i << " r=" << r;
            EXPECT_EQ(scorer->getScore(r), 0.0) << i << " r=" << r;
        }
        // A distance has no sign.
        const ScoredDistance negative = scoreDistance(*scorer, -40.0);
        const ScoredDistance positive = scoreDistance(*scorer, 40.0);
        EXPECT_EQ(negative.decimalScore, positive.decimalScore) << i;
        EXPECT_EQ(negative.isInnerTen, positive.isInnerTen) << i;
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

// The 25 m target's own rule on the two 25 m faces: ring.0 on a ring's outer line, ring.9 at its
// inner one, 10.9 within the last line, an inner ten from 10.5.
TEST(Score25mHit, ScoresHitsByThe25mRuleOnBothFaces)
{
    struct Case
    {
        ScoringFace face;
        double distance;
        double decimal;
        bool innerTen;
    };
    const Case cases[] = {
        {ScoringFace::standardPistol, 0.0, 10.9, true},
        {ScoringFace::standardPistol, 12.5, 10.9, true},
        {ScoringFace::standardPistol, 13.0, 10.8, true},
        {ScoringFace::standardPistol, 20.0, 10.3, false},
        {ScoringFace::standardPistol, 25.0, 10.0, false},
        {ScoringFace::standardPistol, 40.0, 9.3, false},
        {ScoringFace::standardPistol, 100.0, 7.0, false},
        {ScoringFace::standardPistol, 230.0, 1.7, false},
        {ScoringFace::standardPistol, 250.0, 1.0, false},
        {ScoringFace::standardPistol, 250.1, 0.0, false},
        {ScoringFace::standardPistol, 1e9, 0.0, false},
        {ScoringFace::rapidFirePistol25m, 0.0, 10.9, true},
        {ScoringFace::rapidFirePistol25m, 25.0, 10.9, true},
        {ScoringFace::rapidFirePistol25m, 30.0, 10.7, true},
        {ScoringFace::rapidFirePistol25m, 40.0, 10.3, false},
        {ScoringFace::rapidFirePistol25m, 100.0, 8.6, false},
        {ScoringFace::rapidFirePistol25m, 200.0, 6.2, false},
        {ScoringFace::rapidFirePistol25m, 250.0, 5.0, false},
        {ScoringFace::rapidFirePistol25m, 250.1, 0.0, false},
    };
    for (const Case &c : cases) {
        const ScoringGeometry &face = scoringGeometry(c.face);
        // Straight up and on a 3-4-5 slant: the direction and the signs do not matter.
        for (const auto &[x, y] : {std::pair{0.0, c.distance}, std::pair{-0.6 * c.distance, -0.8 * c.distance}}) {
            const ScoredDistance scored = score25mHit(face, x, y);
            EXPECT_DOUBLE_EQ(scored.decimalScore, c.decimal) << int(c.face) << " at " << x << ", " << y;
            EXPECT_EQ(scored.score, int(c.decimal)) << int(c.face) << " at " << x << ", " << y;
            EXPECT_EQ(scored.isInnerTen, c.innerTen) << int(c.face) << " at " << x << ", " << y;
        }
    }
    EXPECT_EQ(score25mHit(scoringGeometry(ScoringFace::standardPistol), std::nan(""), 0.0).decimalScore, 0.0);
}

// The same face scored by its general rule and by the 25 m rule: the 25 m rule stays its own.
TEST(Score25mHit, DiffersFromTheGeneralRuleOfTheSameFaceWithinARing)
{
    const ScoringGeometry &precision = scoringGeometry(ScoringFace::standardPistol);
    EXPECT_DOUBLE_EQ(scorePositionOnFace(precision, 0.0, 20.0).decimalScore, 10.4);
    EXPECT_DOUBLE_EQ(score25mHit(precision, 0.0, 20.0).decimalScore, 10.3);
    // On a ring's outer line both give the ring.
    EXPECT_DOUBLE_EQ(scorePositionOnFace(precision, 0.0, 100.0).decimalScore, 7.0);
    EXPECT_DOUBLE_EQ(score25mHit(precision, 0.0, 100.0).decimalScore, 7.0);
    // A face without a ring table keeps its own rule.
    const ScoringGeometry &airPistol = scoringGeometry(ScoringFace::airPistol10m);
    EXPECT_DOUBLE_EQ(score25mHit(airPistol, 3.0, 4.0).decimalScore, scorePositionOnFace(airPistol, 3.0, 4.0).decimalScore);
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
    for (int i = 0; i < kEventTypeCount; ++i) {
        const auto event = EventType(i);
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

/*
 * Checks how the distance from the centre becomes a whole score, a decimal score and an inner-ten
 * flag, and how a shot is read from and written to JSON. The scoring tests pass radii straight to
 * scoreByRadius, while the fromJson tests start from coordinates and so also cover the radius, the
 * angle and the miss rule that can override the score. Reading and writing are pinned separately
 * because they use different conventions for y and for the shot type. Tests that look at
 * diagnostic lines create a DebugCapture before the parse they watch.
 */
#include "data/shot.h"

#include "debug_capture.h"

#include <nlohmann/json.hpp>

#include <QJsonDocument>
#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using nlohmann::json;

namespace {

Shot pistol(const json &m) { return Shot::fromJson(m, LegacyTargetType::airPistol); }

// Taking doubles lets a test build NaN and infinity, which JSON text has no way to write.
json at(double x, double y) { return json{{"x", x}, {"y", y}}; }

} // namespace

TEST(ShotScoring, WorkedValuesByRadius)
{
    // The rows follow s = 11 - r / 8 for the pistol and s = 11 - r / 2.5 for the rifle, cut down
    // to a tenth and capped at 10.9. Pistol r = 8.01 gives 9.99875, so 9.9 and a whole score of 9,
    // not a rounded 10.0. Beyond the outer edge the score drops straight to 0: rifle r = 22.75
    // still earns 1.9, but 22.76 earns nothing although the formula would give about 1.896.
    const struct {
        LegacyTargetType kind;
        double r;
        int score;
        double decimal;
        bool innerTen;
    } cases[] = {
        {LegacyTargetType::airPistol, 0.0, 10, 10.9, true},
        {LegacyTargetType::airPistol, 4.75, 10, 10.4, true},
        {LegacyTargetType::airPistol, 4.76, 10, 10.4, false},
        {LegacyTargetType::airPistol, 5.0, 10, 10.3, false},
        {LegacyTargetType::airPistol, 8.0, 10, 10.0, false},
        {LegacyTargetType::airPistol, 8.01, 9, 9.9, false},
        {LegacyTargetType::airPistol, 77.75, 1, 1.2, false},
        {LegacyTargetType::airPistol, 77.76, 0, 0.0, false},
        {LegacyTargetType::airRifle, 0.0, 10, 10.9, true},
        {LegacyTargetType::airRifle, 2.0, 10, 10.2, true},
        {LegacyTargetType::airRifle, 2.5, 10, 10.0, false},
        {LegacyTargetType::airRifle, 22.75, 1, 1.9, false},
        {LegacyTargetType::airRifle, 22.76, 0, 0.0, false},
        // Tenth boundaries where s * 10 falls a hair short of the whole number in binary.
        {LegacyTargetType::airPistol, 63.2, 3, 3.1, false},
        {LegacyTargetType::airRifle, 19.75, 3, 3.1, false},
        {LegacyTargetType::airRifle, 22.0, 2, 2.2, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << textForm(c.kind).toStdString() << " r=" << c.r);
        const ShotScore s = scoreByRadius(c.r, c.kind);
        EXPECT_EQ(s.score, c.score);
        EXPECT_DOUBLE_EQ(s.decimalScore, c.decimal);
        // The inner ten has its own limit, separate from the decimals: pistol radii 4.75 and 4.76
        // both score 10.4, yet just the first is an inner ten.
        EXPECT_EQ(s.isInnerTen, c.innerTen);
    }
}

TEST(ShotScoring, EveryTenthBoundaryKeepsItsTenth)
{
    // Radii that put the score exactly on a tenth, s = 11 - k/10: pistol r = 0.8 k, rifle r = 0.25 k.
    for (int k = 0; k <= 97; ++k) {
        // 0.8 has no exact binary form, so many of these radii sit a hair off the true boundary,
        // and plain truncation could lose a tenth. The last one, k = 97, is r = 77.6; the next
        // step, 78.4, would lie outside the 77.75 edge.
        const double r = 0.8 * k;
        // The cap acts at k = 0, where 11.0 becomes 10.9, the same value that k = 1 reaches by the
        // formula.
        const double expected = std::min(110 - k, 109) / 10.0;
        if (r > 77.75)
            break;
        EXPECT_DOUBLE_EQ(scoreByRadius(r, LegacyTargetType::airPistol).decimalScore, expected) << "pistol k=" << k;
    }
    for (int k = 0; k <= 91; ++k) {
        // k = 91 lands exactly on the outer edge, 22.75, and must still score 1.9.
        const double r = 0.25 * k;
        const double expected = std::min(110 - k, 109) / 10.0;
        EXPECT_DOUBLE_EQ(scoreByRadius(r, LegacyTargetType::airRifle).decimalScore, expected) << "rifle k=" << k;
    }
}

// The shot record scores with the scorers' own rule: one answer for every distance, odd ones
// included.
TEST(ShotScoring, AgreesWithTheScorersForEveryDistance)
{
    // The last three finite values are the next doubles above the rifle edge, the pistol edge and
    // the pistol inner-ten line. Both sides must treat such a tiny excess alike, whether they
    // forgive it or not.
    std::vector<double> distances{std::nan(""), -0.0, -5.0, std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(), 1e300, 22.750000000000004,
                                  77.75000000000001, 4.750000000000001};
    // Steps of 0.01 up to 80.00 run past the outer edge of both faces, so the zero zone is
    // compared too.
    for (int h = 0; h <= 8000; ++h)
        distances.push_back(h / 100.0);
    for (const LegacyTargetType kind : {LegacyTargetType::airPistol, LegacyTargetType::airRifle}) {
        const auto scorer = TargetScorerFactory::createLegacyScorer(kind);
        for (const double r : distances) {
            const ShotScore byRecord = scoreByRadius(r, kind);
            const ScoredDistance byScorer = scoreDistance(*scorer, r);
            // ASSERT stops at the first disagreement instead of printing thousands of them.
            ASSERT_EQ(byRecord.score, byScorer.score) << textForm(kind).toStdString() << " r=" << r;
            // Exact equality is intended here, without the small tolerance of EXPECT_DOUBLE_EQ. It
            // also means that a NaN distance must not yield a NaN score, since NaN never equals
            // itself.
            ASSERT_EQ(byRecord.decimalScore, byScorer.decimalScore) << textForm(kind).toStdString() << " r=" << r;
            ASSERT_EQ(byRecord.isInnerTen, byScorer.isInnerTen) << textForm(kind).toStdString() << " r=" << r;
        }
    }
}

// Positions as the target writes them, exactly on a line of the face; the distance computed from
// them lands a hair beyond the line.
TEST(ShotFromJson, PositionsOnALineScoreOnIt)
{
    // The squares add up exactly on paper: 11.55² + 19.6² = 517.5625 = 22.75². In doubles the sum
    // can land just above, and a strict comparison would then turn the 1.9 at the outer edge into
    // 0 or take away an inner ten.
    const struct {
        LegacyTargetType kind;
        const char *text;
        int score;
        double decimal;
        bool innerTen;
    } cases[] = {
        {LegacyTargetType::airRifle, R"({"x":11.55,"y":19.6})", 1, 1.9, false},   // r = 22.75, the outer edge
        {LegacyTargetType::airPistol, R"({"x":46.65,"y":62.2})", 1, 1.2, false},  // r = 77.75
        {LegacyTargetType::airPistol, R"({"x":-2.85,"y":3.8})", 10, 10.4, true},  // r = 4.75, the inner-ten line
        {LegacyTargetType::airRifle, R"({"x":1.2,"y":-1.6})", 10, 10.2, true},    // r = 2.0
    };
    for (const auto &c : cases) {
        // Parsing from text keeps the decimal-to-binary conversion of the coordinates in the test,
        // as with real input.
        const Shot shot = Shot::fromJson(json::parse(c.text), c.kind);
        EXPECT_EQ(shot.score, c.score) << c.text;
        EXPECT_DOUBLE_EQ(shot.decimalScore, c.decimal) << c.text;
        EXPECT_EQ(shot.isInnerTen, c.innerTen) << c.text;
    }
}

TEST(ShotFromJson, ScoresPositionsAndAngles)
{
    const Shot centre = pistol(json{{"x", 0}, {"y", 0}});
    EXPECT_EQ(centre.score, 10);
    EXPECT_DOUBLE_EQ(centre.decimalScore, 10.9);
    EXPECT_TRUE(centre.isInnerTen);
    EXPECT_EQ(centre.radius, 0.0);
    EXPECT_EQ(centre.angle, 0.0);

    // A 3-4-5 triangle gives radius 5, just past the 4.75 inner-ten line, and 11 - 5 / 8 = 10.375,
    // cut to 10.3.
    const Shot s = pistol(json{{"x", 3}, {"y", 4}});
    EXPECT_DOUBLE_EQ(s.radius, 5.0);
    EXPECT_FALSE(s.isInnerTen);
    EXPECT_EQ(s.score, 10);
    EXPECT_DOUBLE_EQ(s.decimalScore, 10.3);
    EXPECT_EQ(s.x, 3.0);
    // Reading flips the sign of y, but the angle below is +53.13, so it is taken from the y in the
    // input and not from the stored one.
    EXPECT_EQ(s.y, -4.0);
    EXPECT_NEAR(s.angle, 53.13, 0.005);
    EXPECT_FALSE(s.miss);
    EXPECT_EQ(s.type, ShotType::match);
    EXPECT_EQ(s.shotIndex, 0);
    // The input carries no timestamp, so the shot gets the current time; five seconds leave room
    // for a slow run.
    EXPECT_LE(std::abs(s.timestamp.msecsTo(QDateTime::currentDateTime())), 5000);

    // Angles run on through the left half instead of wrapping at 180: (-3, -4) gives 53.13 + 180 =
    // 233.13, where a plain atan2 would give -126.87. On the right, below the axis, they are
    // negative, so code that uses them can't assume a range of 0 to 360 or -180 to 180.
    EXPECT_NEAR(pistol(at(-3, 4)).angle, 126.87, 0.005);
    EXPECT_NEAR(pistol(at(-3, -4)).angle, 233.13, 0.005);
    EXPECT_NEAR(pistol(at(3, -4)).angle, -53.13, 0.005);
    EXPECT_NEAR(pistol(at(0, -10)).angle, -90.0, 1e-9);
    EXPECT_NEAR(pistol(at(-10, 0)).angle, 180.0, 1e-9);

    const Shot rifle = Shot::fromJson(json{{"x", 1.5}, {"y", 2.0}}, LegacyTargetType::airRifle);
    EXPECT_DOUBLE_EQ(rifle.radius, 2.5);
    EXPECT_DOUBLE_EQ(rifle.decimalScore, 10.0);
    EXPECT_FALSE(rifle.isInnerTen);
}

TEST(ShotFromJson, MissFlags)
{
    // In these rows a number counts as a miss from 1 upwards, so 0.5 does not, and a string such
    // as "1" is ignored. The two spellings differ: true marks a miss under "miss" but not under
    // "Miss", which needs a number.
    const struct {
        const char *text;
        bool miss;
        const char *line; // debug line expected, or nullptr
    } cases[] = {
        {R"({"x":1,"y":1,"miss":1})", true, "(miss=1)"},
        {R"({"x":1,"y":1,"miss":2.5})", true, "(miss=2.5)"},
        {R"({"x":1,"y":1,"miss":true})", true, "(miss=true)"},
        {R"({"x":1,"y":1,"miss":0})", false, nullptr},
        {R"({"x":1,"y":1,"miss":false})", false, nullptr},
        {R"({"x":1,"y":1,"miss":0.5})", false, nullptr},
        {R"({"x":1,"y":1,"miss":"1"})", false, nullptr},
        {R"({"x":1,"y":1,"Miss":true})", false, nullptr},
        {R"({"x":1,"y":1,"Miss":2})", true, "(Miss=2)"},
        // "miss" decides alone when present, even when "Miss" says otherwise.
        {R"({"x":1,"y":1,"miss":0,"Miss":1})", false, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // A new capture for each row keeps the lines of an earlier miss from satisfying or
        // spoiling a later check.
        DebugCapture capture;
        const Shot s = pistol(json::parse(c.text));
        EXPECT_EQ(s.miss, c.miss);
        if (c.miss) {
            EXPECT_EQ(s.score, 0);
            EXPECT_EQ(s.decimalScore, 0.0);
            EXPECT_FALSE(s.isInnerTen);
            EXPECT_TRUE(capture.contains(QString::fromLatin1(c.line))) << capture.joined().toStdString();
            // The expected text shows y=1.0, the coordinate as received, not the flipped -1.0 that
            // the shot stores. Whole numbers must print with ".0" and the distance with its full
            // digits.
            EXPECT_TRUE(capture.contains(QStringLiteral(
                "CRITICAL FIX: Shot.fromJson - Miss shot forced to score 0 (coordinates: x=1.0, y=1.0, distance=1.4142135623730951)")))
                << capture.joined().toStdString();
        } else {
            EXPECT_EQ(s.score, 10);
            EXPECT_TRUE(capture.lines().isEmpty()) << capture.joined().toStdString();
        }
        // Checked for hits and misses alike: a miss loses its score but keeps its position, radius
        // and angle.
        EXPECT_DOUBLE_EQ(s.radius, std::sqrt(2.0));
        EXPECT_DOUBLE_EQ(s.angle, 45.0);
    }
}

TEST(ShotFromJson, TypeAndIndex)
{
    // "sighter" is the input word for a sighting shot. The similar "sighting", and a value that is
    // not a string, fall back to match without an error.
    EXPECT_EQ(pistol(json{{"x", 0}, {"y", 0}, {"type", "sighter"}}).type, ShotType::sighting);
    EXPECT_EQ(pistol(json{{"x", 0}, {"y", 0}, {"type", "sighting"}}).type, ShotType::match);
    EXPECT_EQ(pistol(json{{"x", 0}, {"y", 0}, {"type", 1}}).type, ShotType::match);
    EXPECT_EQ(pistol(json{{"x", 0}, {"y", 0}, {"index", 7}}).shotIndex, 7);
    // A null index counts as absent and gives 0, unlike a null coordinate, which is rejected.
    EXPECT_EQ(pistol(json{{"x", 0}, {"y", 0}, {"index", nullptr}}).shotIndex, 0);
}

TEST(ShotFromJson, RejectsUnreadableObjects)
{
    // Coordinates must be real JSON numbers, with no conversion from strings or booleans. An index
    // may be left out, but one that is present as a string or a fraction is an error rather than
    // being rounded.
    const char *bad[] = {
        R"({"y":1})",
        R"({"x":1})",
        R"({"x":"1","y":1})",
        R"({"x":1,"y":null})",
        R"({"x":true,"y":1})",
        R"({"x":1,"y":1,"index":"3"})",
        R"({"x":1,"y":1,"index":3.5})",
        R"([1,2])",
    };
    for (const char *text : bad)
        EXPECT_THROW(pistol(json::parse(text)), ShotFormatError) << text;
    EXPECT_THROW(pistol(at(std::numeric_limits<double>::quiet_NaN(), 0)), ShotFormatError);
    EXPECT_THROW(pistol(at(std::numeric_limits<double>::infinity(), 0)), ShotFormatError);
}

TEST(ShotFromJson, QtJsonObjectReadsTheSame)
{
    // The Qt overload must apply the same y flip, type word, index check and miss rule as the
    // nlohmann one, so these inputs repeat cases tested above.
    const auto doc = QJsonDocument::fromJson(R"({"x":-3,"y":4,"index":12,"type":"sighter","miss":0})");
    const Shot s = Shot::fromJson(doc.object(), LegacyTargetType::airPistol);
    EXPECT_EQ(s.y, -4.0);
    EXPECT_EQ(s.shotIndex, 12);
    EXPECT_EQ(s.type, ShotType::sighting);
    EXPECT_DOUBLE_EQ(s.decimalScore, 10.3);
    EXPECT_NEAR(s.angle, 126.87, 0.005);

    DebugCapture capture;
    EXPECT_TRUE(Shot::fromJson(QJsonDocument::fromJson(R"({"x":1,"y":1,"miss":1})").object(), LegacyTargetType::airPistol).miss);
    // The flag must print as 1, not 1.0, to match the line from the other overload.
    EXPECT_TRUE(capture.contains(QStringLiteral("(miss=1)")));
    EXPECT_THROW(Shot::fromJson(QJsonDocument::fromJson(R"({"x":1,"y":1,"index":1.5})").object(), LegacyTargetType::airPistol),
                 ShotFormatError);
    EXPECT_THROW(Shot::fromJson(QJsonDocument::fromJson(R"({"x":1})").object(), LegacyTargetType::airPistol), ShotFormatError);
}

TEST(ShotToJson, WritesTheSystemFormInKeyOrder)
{
    // The fields are set by hand and don't agree with each other: (1, -2.5) is about 2.69 from the
    // centre, not 2.0. The writer must therefore copy what it is given and not recompute it.
    Shot s;
    s.x = 1.0;
    s.y = -2.5;
    s.score = 9;
    s.decimalScore = 9.0;
    s.isInnerTen = false;
    s.timestamp = QDateTime::fromMSecsSinceEpoch(1'772'356'502'123);
    s.type = ShotType::sighting;
    s.shotIndex = 4;
    s.radius = 2.0;
    s.angle = 90.0;
    // Comparing the whole text fixes key order and number format as well as values. isInnerTen is
    // written as 0 or 1 while miss is a JSON boolean, whole doubles keep their ".0", and unset
    // undo fields appear as null instead of being left out.
    EXPECT_EQ(s.toJsonText(),
              QStringLiteral(R"({"x":1.0,"y":-2.5,"score":9,"decimalScore":9.0,"isInnerTen":0,"timestamp":1772356502123,)"
                             R"("type":"ShotType.sighting","index":4,"radius":2.0,"angle":90.0,"miss":false,)"
                             R"("was_undone":0,"undo_timestamp":null,"undo_reason":null,"original_score":null})"));

    s.isInnerTen = true;
    s.miss = true;
    s.type = ShotType::match;
    s.undoReason = QStringLiteral("slip");
    s.originalScore = 8;
    // With the optional undo fields filled, their values must replace the nulls.
    const auto j = s.toJson();
    EXPECT_EQ(j["isInnerTen"], 1);
    EXPECT_EQ(j["miss"], true);
    EXPECT_EQ(j["type"], "ShotType.match");
    EXPECT_EQ(j["undo_reason"], "slip");
    EXPECT_EQ(j["original_score"], 8);
}

TEST(ShotToJson, IsNotTheInverseOfFromJson)
{
    Shot original = pistol(json{{"x", 3}, {"y", 4}, {"type", "sighter"}});
    const json written = json::parse(original.toJsonText().toStdString());
    // Reading 4 stores -4, which is written as it is, and the second read turns it back into 4.
    // The type is lost because it is written as "ShotType.sighting", which the reader doesn't
    // know. The radius stays 5, so the score survives.
    const Shot again = pistol(written);
    EXPECT_EQ(again.y, 4.0); // y flips again
    EXPECT_EQ(again.type, ShotType::match);
    EXPECT_DOUBLE_EQ(again.decimalScore, 10.3);
}

// The diagnostic lines go through the library's logging category, so a rule silences them.
TEST(ShotFromJson, DiagnosticLinesFollowTheDataCategoryRules)
{
    DebugCapture capture;
    QLoggingCategory::setFilterRules(QStringLiteral("tarvex.data.info=false"));
    pistol(json{{"x", 1.0}, {"y", 1.0}, {"miss", true}});
    // Filter rules apply to the whole process. Clearing them lets the second half see its line,
    // and keeps other tests that expect miss lines from failing.
    QLoggingCategory::setFilterRules(QString());
    EXPECT_TRUE(capture.lines().isEmpty()) << capture.joined().toStdString();

    pistol(json{{"x", 1.0}, {"y", 1.0}, {"miss", true}});
    EXPECT_TRUE(capture.contains(QStringLiteral("Miss shot detected (miss=true)"))) << capture.joined().toStdString();
}

// The 25 m command builders, the state and hit classifiers, the stage tokens, the decoding of
// state and hit messages, and the ring scores.

#include "link/firmware_protocol_25m.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Json = nlohmann::ordered_json;
namespace P = FirmwareProtocol25m;

// Whole strings are compared, so key order and the absence of spaces are part of the contract;
// reordering keys in a builder fails here even though the JSON would mean the same.
TEST(FirmwareProtocol25mCommands, BuildTheTargetsExactTexts)
{
    // A missing event, or one without a 25 m name such as air rifle, falls back to STANDARD_25M.
    // The series arguments are green seconds, mode and series number: (3, CYCLE, 7) gives
    // GREEN_TIME 3 and SERIES_NUM 7. RED_TIME is 7 there too, but the next row, with series 1,
    // shows that it does not follow the series number.
    const std::pair<QString, const char *> cases[] = {
        {P::generateEventCommand(MatchMode25mStandard::match60, EventType::sportsPistol25m),
         R"({"EVENT":"SPORTS_25M","MODE":"MATCH60"})"},
        {P::generateEventCommand(MatchMode25mStandard::practice, EventType::standardPistol25m),
         R"({"EVENT":"STANDARD_25M","MODE":"PRACTICE"})"},
        {P::generateEventCommand(MatchMode25mStandard::match30, std::nullopt), R"({"EVENT":"STANDARD_25M","MODE":"MATCH30"})"},
        {P::generateEventCommand(MatchMode25mStandard::match30, EventType::centreFire25m),
         R"({"EVENT":"CENTREFIRE_25M","MODE":"MATCH30"})"},
        {P::generateEventCommand(MatchMode25mStandard::match60, EventType::rapidFire25m),
         R"({"EVENT":"RAPIDFIRE_25M","MODE":"MATCH60"})"},
        {P::generateEventCommand(MatchMode25mStandard::practice, EventType::airRifle10m),
         R"({"EVENT":"STANDARD_25M","MODE":"PRACTICE"})"},
        {P::generateStartSeriesCommand(3, QStringLiteral("CYCLE"), 7),
         R"({"START_SERIES":true,"SERIES_NUM":7,"RED_TIME":7,"GREEN_TIME":3,"MODE":"CYCLE"})"},
        {P::generateStartSeriesCommand(150, QStringLiteral("SERIES"), 1),
         R"({"START_SERIES":true,"SERIES_NUM":1,"RED_TIME":7,"GREEN_TIME":150,"MODE":"SERIES"})"},
        {P::generateStartSightingCommand(240), R"({"START_SIGHTING":true,"TIME":240,"RED_TIME":7})"},
        {P::generateLoadCommand(), R"({"LOAD":60})"},
        {P::generateStopCommand(), R"({"STOP":true})"},
        {P::generateCourseChangeCommand(QStringLiteral("RAPID")), R"({"COURSE_CHANGE":"RAPID"})"},
        {P::generateCourseChangeCommand(QStringLiteral("PRECISION")), R"({"COURSE_CHANGE":"PRECISION"})"},
        {P::generateStageChangeCommand(StageType25m::precision240s), R"({"STAGE_CHANGE":"300SEC"})"},
        {P::generateStageChangeCommand(StageType25m::sighting), R"({"STAGE_CHANGE":"SIGHTING"})"},
        {P::generateStageChangeCommand(StageType25m::rapid3s), R"({"STAGE_CHANGE":"3SEC"})"},
        {P::generateStageChangeCommand(StageType25m::rapidFire4s), R"({"STAGE_CHANGE":"4SEC"})"},
    };
    for (const auto &[built, expected] : cases)
        EXPECT_EQ(built.toStdString(), expected);
}

TEST(FirmwareProtocol25mCommands, StageTokensReadBothWays)
{
    // The token cannot be derived from the enumerator's name: `precision240s` travels as "300SEC".
    // Each row is checked in both directions, so a new stage needs its token in the writer and the
    // reader alike.
    const std::pair<StageType25m, const char *> table[] = {
        {StageType25m::sighting, "SIGHTING"},   {StageType25m::precision150s, "150SEC"}, {StageType25m::timed20s, "20SEC"},
        {StageType25m::rapid10s, "10SEC"},      {StageType25m::precision240s, "300SEC"}, {StageType25m::rapid3s, "3SEC"},
        {StageType25m::rapidFire8s, "8SEC"},    {StageType25m::rapidFire6s, "6SEC"},     {StageType25m::rapidFire4s, "4SEC"},
    };
    for (const auto &[stage, token] : table) {
        EXPECT_EQ(P::stageToken(stage).toStdString(), token);
        EXPECT_EQ(P::stageFromToken(QString::fromLatin1(token)), stage);
        EXPECT_EQ(P::stageFromToken(QString::fromLatin1(token).toLower()), stage) << "compared after upper-casing";
    }
    // An unknown or empty token must give no stage rather than a default, so that a caller can
    // tell it from a real one.
    EXPECT_EQ(P::stageFromToken(QStringLiteral("240SEC")), std::nullopt) << "no 240 token";
    EXPECT_EQ(P::stageFromToken(QStringLiteral("5SEC")), std::nullopt);
    EXPECT_EQ(P::stageFromToken(QString()), std::nullopt);
}

TEST(FirmwareProtocol25mClassifiers, StateAndHitMessages)
{
    struct Case {
        const char *message;
        bool state;
        bool shot;
    };
    // Classification goes by the presence of keys, not their values: a null STATE still makes a
    // state message. A hit needs "S", "X" and "Y" in upper case, while "T" is optional. This is
    // narrower than `is25mProtocol`, which accepts lower-case coordinates when "T" is there. An
    // array must give false for both without throwing.
    const Case cases[] = {
        {R"({"STATE":"GREEN","C":20})", true, false},
        {R"({"STATE":null})", true, false},
        {R"({"S":1,"X":10,"Y":-5,"T":3.2})", false, true},
        {R"({"S":1,"X":10,"Y":-5})", false, true},
        {R"({"S":1,"x":0,"y":0,"T":1})", false, false}, // lower-case coordinates are no hit
        {R"({"S":1,"X":0,"y":0})", false, false},
        {R"({"COURSE":"RAPID"})", false, false},
        {R"({"STAGE":"3SEC"})", false, false},
        {R"({"state":"GREEN"})", false, false},
        {R"([1,2])", false, false},
    };
    for (const Case &c : cases) {
        const Json message = Json::parse(c.message);
        EXPECT_EQ(P::isStateMessage(message), c.state) << c.message;
        EXPECT_EQ(P::isShotMessage(message), c.shot) << c.message;
    }
}

// Each message is decoded once, whole: state keys by their tables, hits by their keys, and a key
// of the wrong kind makes the message malformed with nothing of it taken.
TEST(FirmwareProtocol25mDecoding, StateMessagesCarryTheKeysTheyHad)
{
    using Kind = P::Message25m::Kind;
    // One message exercises the conversions together: the countdown 20.7 is cut to 20, not rounded
    // to 21, and the lower-case "green" and "300sec" still match their tables.
    P::Message25m m = P::decodeMessage(QStringLiteral(R"({"STATE":"green","C":20.7,"SERIES":3,"SHOTS":2,"SIGHTING":true,"STAGE":"300sec"})"));
    // The kind is asserted first because the state fields are meaningful only for a state message;
    // the rest would just add noise after a wrong kind.
    ASSERT_EQ(m.kind, Kind::state);
    EXPECT_EQ(m.state.phase, CompetitionPhase25m::green);
    EXPECT_EQ(m.state.countdown, 20);
    EXPECT_EQ(m.state.series, 3);
    EXPECT_EQ(m.state.shots, 2);
    EXPECT_EQ(m.state.sighting, true);
    EXPECT_EQ(m.state.stage, StageType25m::precision240s);
    // The received text is kept unchanged, including its lower-case words and the fraction that
    // the decoded countdown loses.
    EXPECT_EQ(m.text, QStringLiteral(R"({"STATE":"green","C":20.7,"SERIES":3,"SHOTS":2,"SIGHTING":true,"STAGE":"300sec"})"));

    // An unknown word such as PAUSED gives the idle phase. That differs from a null STATE, checked
    // further down, which leaves the phase empty.
    const std::pair<const char *, CompetitionPhase25m> phases[] = {
        {"LOAD", CompetitionPhase25m::load},        {"READY", CompetitionPhase25m::ready},
        {"RED", CompetitionPhase25m::red},          {"COMPLETE", CompetitionPhase25m::seriesComplete},
        {"STAGE_COMPLETE", CompetitionPhase25m::stageComplete},
        {"MATCH_COMPLETE", CompetitionPhase25m::matchComplete},
        {"stopped", CompetitionPhase25m::stopped},  {"PAUSED", CompetitionPhase25m::idle},
    };
    // Uses the overload that takes parsed JSON. The nested braces build an object, since nlohmann
    // reads a list of pairs that start with a string as keys and values. The second argument can
    // stay empty because only the phase is read.
    for (const auto &[state, phase] : phases)
        EXPECT_EQ(P::decodeMessage(Json{{"STATE", state}}, {}).state.phase, phase) << state;

    // Null keys are absent (a null SIGHTING is false); an unknown stage token leaves none.
    m = P::decodeMessage(QStringLiteral(R"({"STATE":null,"C":null,"SIGHTING":null,"STAGE":"5SEC"})"));
    ASSERT_EQ(m.kind, Kind::state);
    EXPECT_FALSE(m.state.phase);
    EXPECT_FALSE(m.state.countdown);
    EXPECT_EQ(m.state.sighting, false);
    EXPECT_FALSE(m.state.stage);
}

TEST(FirmwareProtocol25mDecoding, HitsCarryTheirPositionAndTiming)
{
    using Kind = P::Message25m::Kind;
    // Without "shot" beside it, "T" is the shot time and no target number is given.
    P::Message25m m = P::decodeMessage(QStringLiteral(R"({"S":1,"X":10,"Y":-5,"T":3.2})"));
    ASSERT_EQ(m.kind, Kind::hit);
    EXPECT_DOUBLE_EQ(m.hit.x, 10.0);
    EXPECT_DOUBLE_EQ(m.hit.y, -5.0); // no change of sign
    EXPECT_EQ(m.hit.timing(false).shotTime, 3.2);
    EXPECT_FALSE(m.hit.timing(false).targetNumber);

    // The rapid-fire form: "T" numbers the turning target in the rapid-fire event only.
    m = P::decodeMessage(QStringLiteral(R"({"S":2,"X":0,"Y":30,"shot":1,"T":4.6,"time":1.8})"));
    ASSERT_EQ(m.kind, Kind::hit);
    // The message does not say which event is being shot, so the caller passes that to `timing`,
    // and the same hit reads two ways. With true, "T" 4.6 is cut to target 4 and "time" 1.8 is the
    // shot time; with false, "T" 4.6 is the shot time and no target is reported.
    EXPECT_EQ(m.hit.timing(true).targetNumber, 4);
    EXPECT_EQ(m.hit.timing(true).shotTime, 1.8);
    EXPECT_EQ(m.hit.timing(false).shotTime, 4.6);
    EXPECT_FALSE(m.hit.timing(false).targetNumber);
    // Without "T" the shot time is "time"; a lower-case position is read when the upper is absent.
    m = P::decodeMessage(QStringLiteral(R"({"S":3,"X":null,"x":7,"Y":1,"time":5.5})"));
    // The null "X" still makes this a hit, because the classifier looks at the key, but its value
    // counts as absent and so the lower-case 7 is taken.
    ASSERT_EQ(m.kind, Kind::hit);
    EXPECT_DOUBLE_EQ(m.hit.x, 7.0);
    EXPECT_EQ(m.hit.timing(false).shotTime, 5.5);
    // A huge "T" in the rapid-fire form is no target.
    EXPECT_FALSE(P::decodeMessage(QStringLiteral(R"({"S":1,"X":0,"Y":0,"shot":1,"T":1e12})")).hit.timing(true).targetNumber);
}

TEST(FirmwareProtocol25mDecoding, OtherAndMalformedMessages)
{
    using Kind = P::Message25m::Kind;
    // These are well-formed objects that are neither state nor hit, so they must come out as
    // other, not malformed. The same kinds of message pass `is25mProtocol`, so belonging to the 25
    // m protocol does not mean that a message decodes to a state or a hit.
    for (const char *other : {R"({"S":1,"x":0,"y":0,"T":1})", R"({"COURSE":"RAPID"})", R"({"STAGE":"3SEC"})",
                              R"({"name":"3","time":4.2})"})
        EXPECT_EQ(P::decodeMessage(QString::fromLatin1(other)).kind, Kind::other) << other;

    // Decoding is strict where reading an echo reply is tolerant: the text "7" is not accepted as
    // a number. The error names the offending key. 1e12 does not fit a 32-bit int, so the series
    // is refused instead of converted. The last row contains the word STATE, but inside an array,
    // so it fails as a non-object.
    const std::pair<const char *, const char *> malformed[] = {
        {R"({"STATE":"RED","C":"7"})", R"("C" is not a number)"},
        {R"({"STATE":1})", R"("STATE" is not a text)"},
        {R"({"STATE":"RED","SIGHTING":"yes"})", R"("SIGHTING" is not true or false)"},
        {R"({"STATE":"RED","SERIES":1e12})", R"("SERIES" is out of range)"},
        {R"({"STATE":"RED","STAGE":3})", R"("STAGE" is not a text)"},
        {R"({"S":1,"X":"a","Y":0})", R"("X" is not a number)"},
        {R"({"S":1,"X":0,"Y":0,"T":"1"})", R"("T" is not a number)"},
        {R"({"S":1,"X":0,"Y":0,"time":"1"})", R"("time" is not a number)"},
        {R"(["STATE"])", "the message is not a JSON object"},
    };
    for (const auto &[text, error] : malformed) {
        const P::Message25m m = P::decodeMessage(QString::fromLatin1(text));
        EXPECT_EQ(m.kind, Kind::malformed) << text;
        EXPECT_EQ(m.error, QString::fromLatin1(error)) << text;
    }
    // For text cut off mid-object the test asks only for some error text, so it does not depend on
    // the wording.
    const P::Message25m cut = P::decodeMessage(QStringLiteral(R"({"STATE":)"));
    EXPECT_EQ(cut.kind, Kind::malformed);
    EXPECT_FALSE(cut.error.isEmpty());
}

// A hit `distance` mm from the centre, straight up and at an angle: the sign and direction do not matter.
void expectScoreAt(P::RingScorer scorer, double distance, double expected, const char *face)
{
    EXPECT_DOUBLE_EQ(scorer(0.0, distance), expected) << face << " at " << distance << " mm";
    // 0.6 and 0.8 are the sides of a right triangle with hypotenuse 1, so the point lies at the
    // same distance: 250 mm becomes (-150, 200).
    EXPECT_DOUBLE_EQ(scorer(-distance * 0.6, distance * 0.8), expected) << face << " at " << distance << " mm, oblique";
}

TEST(FirmwareProtocol25mScores, RingScoresOnBothFaces)
{
    // The values fit rings 25 mm wide whose decimal falls from .9 at the inner edge to .0 at the
    // outer, cut to one place. At 40 mm the shot is 15 mm into the nine, 0.6 of its width: 9.9 -
    // 0.54 = 9.36, giving 9.3. The ten stays at 10.9 up to 12.5 mm and then falls to 10.0 at 25
    // mm. A shot exactly on an outer edge keeps that ring, so 250 mm scores 1.0 and 250.1 scores
    // nothing.
    const std::pair<double, double> precision[] = {
        {0.0, 10.9}, {12.5, 10.9}, {20.0, 10.3}, {25.0, 10.0}, {40.0, 9.3},
        {100.0, 7.0}, {230.0, 1.7}, {250.0, 1.0}, {250.1, 0.0}, {1e6, 0.0},
    };
    for (const auto &[distance, expected] : precision)
        expectScoreAt(&P::calculateScore, distance, expected, "precision face");

    // Here the values fit a ten of 50 mm radius, flat at 10.9 up to 25 mm, followed by rings 40 mm
    // wide. At 100 mm the shot is 10 mm into the eight, which runs from 90 to 130: 8.9 - 0.225 =
    // 8.675, giving 8.6. The face ends with the five at 250 mm, so the score drops from 5.0
    // straight to zero.
    const std::pair<double, double> rapidFire[] = {
        {0.0, 10.9}, {25.0, 10.9}, {30.0, 10.7}, {40.0, 10.3}, {100.0, 8.6},
        {200.0, 6.2}, {250.0, 5.0}, {250.1, 0.0},
    };
    for (const auto &[distance, expected] : rapidFire)
        expectScoreAt(&P::calculateRapidFireScore, distance, expected, "rapid-fire face");
}

TEST(FirmwareProtocol25mScores, NeverAboveTenPointNineNorMoreThanOneDecimalAndFallingOutwards)
{
    // One running value per face, starting at the maximum so that the first step is checked as
    // well.
    double previous[2] = {10.9, 10.9};
    // 5200 steps of 0.05 mm reach 260 mm, past the 250 mm edge, so the drop to zero is covered.
    // Multiplying the counter avoids the rounding error that adding 0.05 repeatedly would build
    // up.
    for (int i = 0; i <= 5200; ++i) {
        const double distance = i * 0.05;
        int face = 0;
        for (const P::RingScorer scorer : {&P::calculateScore, &P::calculateRapidFireScore}) {
            const double score = scorer(distance, 0.0);
            // Equal scores are allowed because many steps fall within the same tenth. The
            // comparison must come before the next line, which overwrites the old value and moves
            // on to the other face.
            ASSERT_LE(score, previous[face]) << "never more further out, at " << distance;
            previous[face++] = score;
            ASSERT_GE(score, 0.0);
            ASSERT_LE(score, 10.9);
            // Tenths are not exact in binary, so ten times the score is compared with its nearest
            // whole number within a small tolerance.
            ASSERT_NEAR(score * 10.0, std::round(score * 10.0), 1e-9) << distance;
        }
    }
    // Comparisons with NaN are false, so a check such as `distance > limit` alone would let it
    // through; the expected score is zero.
    EXPECT_EQ(P::calculateScore(std::nan(""), 0.0), 0.0);
}

} // namespace

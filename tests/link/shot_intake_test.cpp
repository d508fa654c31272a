// Shot messages fed to the receive path: blocking, checks, scoring and hand-off.
#include "link_test_fixture.h"

#include "core/clock.h"

#include <QRegularExpression>

namespace {

// Feeds raw JSON shot messages to the connection handler and checks what comes out: the shots
// filed, the log lines written and the order in which the receivers are called. A test first picks
// the event or target type, confirms a model where the event needs one, then feeds messages and
// reads the recorder `rec`. Flat messages and the legacy form wrapped in "shot" go through the
// same checks, so several tests mix both. Calibration shots appear in `rec.order` after a test has
// asked to listen for them.
class ShotIntake : public LinkTest
{
protected:
    // The device information as a confirmed ECHO reply leaves it.
    void confirmModel(int model)
    {
        // Sets the model number alone and leaves the other fields at their defaults. It bypasses
        // the parsing of an ECHO reply, which BlocksLongRangeShotsUntilTheModelIsConfirmed
        // exercises with a real one.
        DeviceInfo info;
        info.modelNumber = model;
        handler->setDeviceInfoForTesting(info);
    }
};

// One message and the shot it must become. The cases below fill the fields by position, so a new
// field or a changed order must be carried through each of them.
struct ScoreCase
{
    const char *name;
    const char *message;
    EventType event;
    int score;
    double decimal;
    bool innerTen;
    bool miss;
    const char *logLine; // a line the intake must write, or nullptr
};

// Named in test output by the case's name, not by its bytes.
void PrintTo(const ScoreCase &c, std::ostream *out)
{
    *out << c.name;
}

class ShotScoring : public ShotIntake, public ::testing::WithParamInterface<ScoreCase>
{};

// Runs once per case and expects exactly one filed shot, whether its score comes from the message,
// from the position or from a miss.
TEST_P(ShotScoring, ScoresOrKeepsTheTargetsScore)
{
    const ScoreCase &c = GetParam();
    useEvent(c.event);
    // The 25 m and 50 m events are refused until a model that supports them is known, and model 1
    // is refused for rifle3P50m. Without this step those cases would file no shot.
    confirmModel(ConnectionHandler::is25mOr50mEvent(c.event) ? 2 : 1);
    feed({QString::fromUtf8(c.message)});
    // Must be an ASSERT: the next line indexes the list, so an empty one has to end the test here.
    // The recorded log is printed to show why the shot was refused.
    ASSERT_EQ(rec.shots.size(), 1) << rec.messages.join('\n').toStdString();
    const Shot &shot = rec.shots[0];
    EXPECT_EQ(shot.score, c.score);
    EXPECT_DOUBLE_EQ(shot.decimalScore, c.decimal);
    EXPECT_EQ(shot.isInnerTen, c.innerTen);
    EXPECT_EQ(shot.miss, c.miss);
    EXPECT_EQ(shot.type, ShotType::match);
    // A nullptr leaves the log unchecked; it does not claim that nothing was logged.
    if (c.logLine) {
        EXPECT_TRUE(rec.logged(QString::fromUtf8(c.logLine))) << rec.messages.join('\n').toStdString();
    }
}

// Without a usable score the position decides: (3.2, -4.1) lies 5.20 mm out, and 11 - 5.20 / 8
// gives 10.3 on the air pistol face. Score and decimal both 0 count as no score, and one value out
// of range discards both. A score in range stands even where the position disagrees, as 9.6 does
// at that same distance. A miss overrides everything with 0; "Miss" counts where "miss" is absent,
// so "miss":false wins over "Miss":1. The logged y has the opposite sign to the message's.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShotScoring,
    ::testing::Values(
        ScoreCase{"CentreShotIsValid", R"({"x":0,"y":0})", EventType::airRifle10m, 10, 10.9, true, false,
                  ">> NOTE: Valid center shot detected (0,0)"},
        ScoreCase{"NoScoreIsScoredFromPosition", R"({"x":3.2,"y":-4.1,"score":0,"decimalScore":0})",
                  EventType::airPistol10m, 10, 10.3, false, false,
                  ">> SHOT DETECTED: Score=10.3 | x=3.2, y=4.1 | distance=5.20"},
        ScoreCase{"TargetScoreStands", R"({"x":3.2,"y":4.1,"score":9,"decimalScore":9.6,"isInnerTen":false})",
                  EventType::airPistol10m, 9, 9.6, false, false, nullptr},
        ScoreCase{"RealScoreIsTruncated", R"({"x":1,"y":1,"score":9.8,"decimalScore":9.8,"isInnerTen":null})",
                  EventType::airPistol10m, 9, 9.8, false, false, nullptr},
        ScoreCase{"MissForcesZero", R"({"x":30,"y":1,"score":9,"decimalScore":9.5,"isInnerTen":true,"miss":1})",
                  EventType::airPistol10m, 0, 0.0, false, true, ">> MISS SHOT DETECTED: miss=1 -> Score=0"},
        ScoreCase{"MissZeroIsNoMiss", R"({"x":0,"y":0,"miss":0})", EventType::airPistol10m, 10, 10.9, true, false, nullptr},
        ScoreCase{"MissTrueIsAMiss", R"({"x":3,"y":4,"score":10,"decimalScore":10.3,"miss":true})",
                  EventType::airPistol10m, 0, 0.0, false, true, ">> MISS SHOT DETECTED: miss=true -> Score=0"},
        ScoreCase{"CapitalMissWithoutMissIsAMiss", R"({"x":3,"y":4,"Miss":2})", EventType::airPistol10m, 0, 0.0, false,
                  true, ">> MISS SHOT DETECTED: Miss=2 -> Score=0"},
        ScoreCase{"MissFalseIsNoMiss", R"({"x":0,"y":0,"miss":false,"Miss":1})", EventType::airPistol10m, 10, 10.9, true,
                  false, nullptr},
        ScoreCase{"MissAsTextIsNoMiss", R"({"x":0,"y":0,"miss":"1"})", EventType::airPistol10m, 10, 10.9, true, false, nullptr},
        ScoreCase{"ScoreOutOfRangeIsRescored", R"({"x":3.2,"y":-4.1,"score":1000000,"decimalScore":9.6})",
                  EventType::airPistol10m, 10, 10.3, false, false,
                  ">> WARNING: Target score out of range (score=1000000, decimal=9.6) - rescored from position"},
        ScoreCase{"DecimalOutOfRangeIsRescored", R"({"x":3.2,"y":-4.1,"score":10,"decimalScore":11.5})",
                  EventType::airPistol10m, 10, 10.3, false, false, nullptr},
        ScoreCase{"NegativeScoreIsRescored", R"({"x":3.2,"y":-4.1,"score":-1,"decimalScore":0})",
                  EventType::airPistol10m, 10, 10.3, false, false, nullptr},
        ScoreCase{"TopDecimalStands", R"({"x":0.1,"y":0,"score":10,"decimalScore":10.9,"isInnerTen":true})",
                  EventType::airRifle10m, 10, 10.9, true, false, nullptr},
        ScoreCase{"EventScorerIsUsed", R"({"x":0,"y":-30})", EventType::rifleProne50m, 7, 7.2, false, false, nullptr},
        // Positions exactly on a line, whose distance from x and y lands a hair beyond it.
        ScoreCase{"OuterLineOfTheRifleFaceScores", R"({"x":11.55,"y":19.6})", EventType::airRifle10m, 1, 1.9, false,
                  false, nullptr},
        ScoreCase{"OuterLineOfThePrecisionFaceScores", R"({"x":210.8,"y":134.4})", EventType::standardPistol25m, 1,
                  1.0, false, false, nullptr},
        ScoreCase{"OuterLineOfTheRapidFireFaceScores", R"({"x":210.8,"y":134.4})", EventType::rapidFire25m, 5, 5.0,
                  false, false, nullptr},
        ScoreCase{"InnerTenLineOfThe50mRifleFaceIsAnInnerTen", R"({"x":3.18,"y":4.24})", EventType::rifle3P50m, 10,
                  10.3, true, false, ">> SHOT DETECTED: Score=10.3* | x=3.18, y=-4.24 | distance=5.30"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ShotIntake, WithoutAnEventTheTargetTypePicksTheFace)
{
    // No event means no long-range check, so no model has to be confirmed before the shot is
    // accepted.
    useEvent(std::nullopt, TargetType::airRifle);
    feed({R"({"x":5,"y":0})"});
    ASSERT_EQ(rec.shots.size(), 1);
    EXPECT_DOUBLE_EQ(rec.shots[0].decimalScore, 9.0); // 11 - 5 / 2.5 on the rifle face
}

TEST_F(ShotIntake, FiltersInvalidShots)
{
    useEvent(EventType::airPistol10m);
    // The two messages fail differently: the first is filtered because its error flag marks (0,0)
    // as no real centre hit, the second fails in processing because isInnerTen is text. The first
    // failure doesn't keep the second message from being read.
    feed({R"({"x":0,"y":0,"error":1})", R"({"x":1,"y":1,"isInnerTen":"yes"})"});
    EXPECT_TRUE(rec.logged(">> WARNING: (0,0) coordinates with explicit error flag"));
    EXPECT_TRUE(rec.logged(">> FILTERED: Invalid shot data detected with invalid coordinates"));
    EXPECT_TRUE(rec.loggedStartingWith(">> ERROR: Processing shot failed: "));
    EXPECT_TRUE(rec.shots.isEmpty());
}

TEST_F(ShotIntake, RefusesShotsWhosePositionIsNotAPairOfFiniteNumbers)
{
    useEvent(EventType::airPistol10m);
    // Listening makes the empty `rec.order` below cover both receivers, the wizard as well as the
    // scoring side.
    listenForCalibrationShots();
    // Not numbers: once scored as a centre shot worth 10.9. Far beyond every face: once filed as
    // a hit worth 0. Misses are no exception.
    const QStringList notNumbers = {R"({"x":"1","y":2})", R"({"x":1,"y":null})", R"({"x":[],"y":2})",
                                    R"({"x":true,"y":2,"miss":1})", R"({"shot":{"x":"1","y":2}})",
                                    R"({"shot":{"x":1,"y":null,"miss":true}})"};
    // 1e308 still fits in a double, so these are finite numbers and take the range check, not the
    // corruption path that 1e999 triggers.
    const QStringList beyondFaces = {R"({"x":1e308,"y":2})", R"({"x":3,"y":-1e308,"miss":1})",
                                     R"({"shot":{"x":1e308,"y":0}})"};
    for (const QString &m : notNumbers + beyondFaces)
        feed({m});
    EXPECT_TRUE(rec.order.isEmpty()) << rec.messages.join('\n').toStdString(); // nothing filed, nothing to the wizard
    // The optional "legacy " lets one pattern count both forms. Comparing the count with the
    // list's size shows that each bad message wrote its own line: six here, three for the
    // positions beyond the faces.
    EXPECT_EQ(rec.messages.filter(QRegularExpression("^>> ERROR: Invalid (legacy )?shot data: x/y coordinates are "
                                                     "not numbers \\(x=.*\\) - shot refused$"))
                  .size(),
              notNumbers.size());
    EXPECT_EQ(rec.messages.filter(QRegularExpression("^>> ERROR: Invalid (legacy )?shot data: position beyond every "
                                                     "target face \\(x=.*\\) - shot refused$"))
                  .size(),
              beyondFaces.size());
    // The console gets each refusal too, once per message: 6 + 3 = 9 lines.
    EXPECT_EQ(console.filter("shot refused").size(), notNumbers.size() + beyondFaces.size());

    // The edge of the reach is still a shot (worth 0, far outside the face).
    feed({R"({"x":-1000,"y":1000})"});
    // This position is about 1414 mm from the centre, yet it is filed with a score of 0 instead of
    // being refused.
    ASSERT_EQ(rec.shots.size(), 1);
    EXPECT_EQ(rec.shots[0].score, 0);
}

TEST_F(ShotIntake, ReportsFirmwareCorruptionWithDetailsEveryThirdTime)
{
    useEvent(EventType::airPistol10m);
    const QString detailed = QStringLiteral(">> ⚠️  MULTIPLE CORRUPTIONS DETECTED (3 times)");
    // 1e999 is too large for a double and is read as infinity, which is reported as corruption and
    // then filtered.
    feed({R"({"x":1e999,"y":2})"});
    EXPECT_TRUE(rec.logged(">> CRITICAL: Invalid coordinate values detected (x=Infinity, y=2.0)"));
    EXPECT_TRUE(rec.logged(">> ⚠️  FIRMWARE CORRUPTION DETECTED! ⚠️"));
    EXPECT_TRUE(rec.logged(">> Raw Data: x=Infinity, y=2.0"));
    EXPECT_TRUE(rec.logged(">> FILTERED: Invalid shot data detected with invalid coordinates"));
    feed({R"({"x":1,"y":-1e999})"});
    EXPECT_EQ(rec.count(detailed), 0);
    // The third corrupt message is in the legacy form, so the detailed report appearing here shows
    // that both forms share one counter.
    feed({R"({"shot":{"x":1e999,"y":0}})"});
    EXPECT_EQ(rec.count(detailed), 1);
    // The fourth message adds a brief warning but no second detailed report, hence the counts of 1
    // and 4.
    feed({R"({"x":1e999,"y":2})"});
    EXPECT_EQ(rec.count(detailed), 1);
    EXPECT_EQ(rec.count(">> ⚠️  FIRMWARE CORRUPTION DETECTED! ⚠️"), 4);
    EXPECT_TRUE(rec.shots.isEmpty());
    // The missing first letter lets the search match "Password:" and "password:" alike.
    for (const QString &m : rec.messages)
        EXPECT_FALSE(m.contains("assword:")) << m.toStdString(); // no password is written out
}

TEST_F(ShotIntake, BlocksLongRangeShotsUntilTheModelIsConfirmed)
{
    useEvent(EventType::rifle3P50m);
    listenForCalibrationShots();
    feed({R"({"x":1,"y":1})", R"({"shot":{"x":1,"y":1}})"});
    EXPECT_EQ(rec.count(">> SHOT BLOCKED: Device compatibility not confirmed for rifle3P50m"), 2);
    // Two shots were blocked but the waiting hint appears once, so it doesn't repeat with each
    // refusal.
    EXPECT_EQ(rec.count(">> Waiting for device info... Ensure target sends ECHO response"), 1);

    // With a model known the refusal changes its reason: the device is now named as unsuitable
    // instead of unconfirmed.
    confirmModel(1);
    feed({R"({"x":1,"y":1})"});
    EXPECT_TRUE(rec.logged(">> SHOT BLOCKED: 10m Air target does not support rifle3P50m"));
    EXPECT_TRUE(rec.order.isEmpty()); // refused shots reach neither receiver

    // An ECHO reply from a model with the event opens the way.
    handler->handleSocketData(QStringLiteral(R"({"ECHO":1,"MODEL":3})"));
    feed({R"({"x":1,"y":1})"});
    // One entry each proves that the three earlier refused shots were not kept and handed on
    // later.
    EXPECT_EQ(rec.order, (QStringList{"calibration", "shot"}));
}

TEST_F(ShotIntake, HandsShotsOnAfterTheReadInArrivalOrder)
{
    useEvent(EventType::airRifle10m);
    listenForCalibrationShots();
    // Two objects in one read with nothing between them must be split into two shots. The handler
    // is called directly so that the next line can look before the event loop has run.
    handler->handleSocketData(QStringLiteral(R"({"x":1,"y":0}{"x":2,"y":0})"));
    EXPECT_TRUE(rec.order.isEmpty()); // nothing runs inside the read
    // Handed on from the event loop, the wizard's first, then both shots together.
    ASSERT_TRUE(waitUntil([&] { return rec.order.size() >= 4; }));
    EXPECT_EQ(rec.order, (QStringList{"calibration", "calibration", "shot", "shot"}));
    // Both shots arrive in a single batch of two, while the wizard was called once per shot.
    EXPECT_EQ(rec.shotBatches, QList<int>{2});
    ASSERT_EQ(rec.shots.size(), 2);
    EXPECT_DOUBLE_EQ(rec.shots[0].x, 1.0);
    EXPECT_DOUBLE_EQ(rec.shots[1].x, 2.0);

    // The wizard closing between the intake and its microtask gets nothing.
    handler->handleSocketData(QStringLiteral(R"({"x":1,"y":0})"));
    // Must come before processEvents, while the hand-off is still pending. The calibration count
    // then stays at 2, but the scoring side still gets its third shot.
    stopListeningForCalibrationShots();
    QCoreApplication::processEvents();
    EXPECT_EQ(rec.order.count("calibration"), 2);
    EXPECT_EQ(rec.shots.size(), 3);
}

TEST_F(ShotIntake, ReadsLegacyShots)
{
    useEvent(std::nullopt, TargetType::airPistol);
    // Six messages, three shots: the plain number, the missing y and the error flag are each
    // refused with a line of their own, and the shots around them keep their order.
    feed({R"({"shot":{"x":8,"y":0,"type":"sighter"}})", R"({"shot":{"x":3,"y":4,"miss":true}})",
          R"({"shot":{"x":3,"y":4,"miss":2}})", R"({"shot":5})", R"({"shot":{"x":1}})",
          R"({"shot":{"x":0,"y":0,"error":true}})"});
    ASSERT_EQ(rec.shots.size(), 3);
    EXPECT_EQ(rec.shots[0].type, ShotType::sighting);
    EXPECT_DOUBLE_EQ(rec.shots[0].decimalScore, 10.0); // 11 - 8/8 on the air pistol face
    EXPECT_TRUE(rec.shots[1].miss);
    EXPECT_EQ(rec.shots[1].score, 0);
    EXPECT_TRUE(rec.shots[2].miss);
    // The message's y of 4 is stored as -4, so y is flipped for legacy shots as well, misses
    // included.
    EXPECT_DOUBLE_EQ(rec.shots[2].y, -4.0);
    EXPECT_TRUE(rec.logged(">> LEGACY MISS SHOT DETECTED: miss=2 -> Score=0"));
    // The one miss rule of both forms: a miss of true is a miss the intake reports.
    EXPECT_TRUE(rec.logged(">> LEGACY MISS SHOT DETECTED: miss=true -> Score=0"));
    EXPECT_TRUE(rec.logged(">> ERROR: Invalid legacy shot data format"));
    EXPECT_TRUE(rec.logged(">> ERROR: Invalid legacy shot data: missing x/y coordinates"));
    EXPECT_TRUE(rec.logged(">> FILTERED: Invalid legacy shot data detected with invalid coordinates"));
}

TEST_F(ShotIntake, ShowsTheLegacyShotValueAsCompactJson)
{
    useEvent(std::nullopt, TargetType::airPistol);
    // The value is logged before it is checked, so text and null show up too. 8.0 keeps its
    // decimal and 0 stays a whole number, as they were sent.
    feed({R"({"shot":{"x":8.0,"y":0,"type":"sighter"}})", R"({"shot":"8,0"})", R"({"shot":null})"});
    EXPECT_TRUE(rec.logged(R"(>> PROCESSING LEGACY SHOT: {"x":8.0,"y":0,"type":"sighter"})"));
    EXPECT_TRUE(rec.logged(R"(>> PROCESSING LEGACY SHOT: "8,0")"));
    EXPECT_TRUE(rec.logged(R"(>> PROCESSING LEGACY SHOT: null)"));
}

TEST_F(ShotIntake, NamesCentreShotsByTheirForm)
{
    useEvent(std::nullopt, TargetType::airPistol);
    feed({R"({"shot":{"x":0,"y":0}})", R"({"shot":{"x":0,"y":0,"miss":1}})", R"({"x":0,"y":0,"miss":1})"});
    // A miss at (0,0) is still filed, as a shot worth 0, unlike a (0,0) with an error flag, which
    // is dropped.
    ASSERT_EQ(rec.shots.size(), 3);
    EXPECT_TRUE(rec.logged(">> NOTE: Valid legacy center shot detected (0,0)"));
    EXPECT_TRUE(rec.logged(">> LEGACY MISS SHOT: (0,0) coordinates due to miss condition"));
    EXPECT_TRUE(rec.logged(">> MISS SHOT: (0,0) coordinates due to miss condition"));
    EXPECT_TRUE(rec.logged(">> MISS SHOT DETECTED: miss=1 -> Score=0"));
}

TEST_F(ShotIntake, StampsShotsWithTheClock)
{
    // Has to exist before the message is fed. The intake and the check then read the same virtual
    // clock, which allows an exact comparison instead of a tolerance.
    ScopedVirtualClock clock;
    useEvent(EventType::airPistol10m);
    feed({R"({"x":1,"y":1})"});
    ASSERT_EQ(rec.shots.size(), 1);
    EXPECT_EQ(rec.shots[0].timestamp, clock->now());
}

} // namespace

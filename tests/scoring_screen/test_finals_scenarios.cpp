// Whole finals and a three-positions qualification through the scoring screen's state, with the
// fake target sending the shots over TCP, the virtual clock and the recording speech engine: the
// range commands at their seconds, series advances, zero shots filed as misses, and the position
// prompts. The final's range commands are spoken; nothing of them goes to the target.

#include "scoring_screen/home_screen_state.h"

#include "screen_services.h"

#include "scoring_screen/link_supervision.h"
#include "scoring_screen/message_log.h"
#include "core/app_logger.h"
#include "link/device_detection_service.h"
#include "link/tcp_link_transport.h"
#include "match/finals_3p_controller.h"
#include "match/finals_controller.h"
#include "match/match_flow.h"
#include "match/rifle_3p_controller.h"
#include "scoring_screen/finals_and_three_positions.h"

#include "../match/finals_test_support.h"
#include "../match/match_test_support.h"
#include "fake_target.h"

#include <QMap>

namespace {

using Transcript = QList<std::pair<int, QString>>;

// The shooter for both three-positions tests. MatchConfig::fromMode receives it, so the event set
// here has to agree with the EventType::rifle3P50m that those tests pass to open().
Player threePositionsShooter()
{
    Player player(QStringLiteral("Ada"), 24, false, false, QStringLiteral("1234"));
    player.id = QStringLiteral("p-3p");
    player.activeEventType = EventType::rifle3P50m;
    player.announcementPreferences.announceScores = false; // the transcripts hold range commands
    return player;
}

// Writes one "second text" line per entry, such as "310 Start". Both the recorded and the expected
// transcript go through it, so a failed comparison shows two readable scripts that can be set side
// by side.
QString describe(const Transcript &transcript)
{
    QStringList lines;
    for (const auto &[second, text] : transcript)
        lines << QStringLiteral("%1 %2").arg(second).arg(text);
    return lines.join(u'\n');
}

} // namespace

// Drives one screen end to end. open() builds the state and connects it to the fake target,
// runTo() moves time, fire() sends shots, and record() files whatever was spoken under the current
// second. A test adds to its own expected transcript as it goes and compares the two at the end,
// so anything that moves the clock without also moving `now` would put every later line at the
// wrong second.
class FinalsScenarioTest : public FinalsClockTest
{
protected:
    DeviceDetectionService detection;

    void SetUp() override
    {
        // The base fixture comes first because the announcer used below is one of its members.
        FinalsClockTest::SetUp();
        AppLogger::initialize();
        DeviceDetectionService::setInstance(&detection);
        // Spoken scores would mix with the range commands in the transcript, which is compared
        // line by line.
        announcer->setAnnounceScores(false);
        ASSERT_TRUE(target.listen(QHostAddress::LocalHost));
        // The default identity, model 1. The three-positions tests clear it and register model 3
        // before they call open(), because open() is what connects.
        target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 4")"), QByteArrayLiteral("Lane 4"));
    }
    void TearDown() override
    {
        store.release();
        // The state was handed raw pointers to the store, the transports and the announcer, so it
        // is destroyed before the base fixture is torn down.
        state.reset();
        FinalsClockTest::TearDown();
    }

    // Leaves the screen connected at second 0 with its opening command already recorded. The
    // target's port is read back here, so the target must be listening by now, and any change to
    // its identification replies must come before this call.
    void open(MatchConfig config, TargetType targetType, EventType event)
    {
        state = std::make_unique<HomeScreenState>(
            std::move(config), std::nullopt,
            withStandIns(HomeScreenState::Services{.store = &store, .transports = &transports, .announcer = announcer.get()}));
        state->initState();
        LinkSupervision &link = *state->linkSupervision();
        link.setIpAddress(QStringLiteral("127.0.0.1"));
        link.setPort(target.port());
        runTask(link.connectToTarget(targetType, event));
        ASSERT_TRUE(link.isConnected());
        deliver();
        // The clock has not moved yet, so the opening START command is filed under second 0.
        record();
    }
    MatchFlow &flow() { return *state->matchFlow(); }
    FinalsAndThreePositions &finals() { return *state->finals(); }

    // Keeps what was spoken this second.
    void record()
    {
        for (const QString &text : takeSpoken())
            transcript << std::pair{now, text};
    }
    // Runs the clock to `second`, noting the speech of every second on the way.
    void runTo(int second)
    {
        // Goes one second at a time so that each line of speech gets the second it was spoken in.
        // A single large advance would stamp them all with the last second. A target second that
        // has already been reached does nothing.
        while (now < second) {
            clock->advance(1000);
            ++now;
            deliver();
            record();
        }
    }
    // Counts match and sighting shots over all series, misses included, so a filed shot of either
    // kind raises the result by exactly one.
    int filedShots()
    {
        int count = 0;
        for (const Series &series : flow().book()->series())
            count += int(series.shots.size() + series.sightingShots.size());
        return count;
    }
    // The target sends `count` shots now; each is filed (or dropped) before the next.
    void fire(int count, double x = 1.2, double y = -0.8)
    {
        for (int i = 0; i < count; ++i) {
            const int before = filedShots();
            target.sendShot(x, y);
            // The wait asks for exactly one more filed shot, so the next one is not sent until
            // this one has been through the screen.
            ASSERT_TRUE(waitUntil([&] { return filedShots() == before + 1; })) << "shot at second " << now;
        }
        deliver();
        record();
    }

    // The target sends a shot that the screen drops with `reason`.
    void fireDropped(const QString &reason)
    {
        // The same message may already be in the log from an earlier drop, so the wait is for one
        // more occurrence and not for its mere presence.
        auto count = [&] { return state->messageLog()->messages().count(reason); };
        const int before = int(count());
        target.sendShot(0.5, 0.5);
        ASSERT_TRUE(waitUntil([&] { return count() == before + 1; })) << "shot at second " << now;
    }

    FakeTarget target;
    TcpLinkTransportFactory transports;
    FakeMatchStore store;
    // Declared after the target, the transports and the store, so it is destroyed ahead of them
    // even without the reset in TearDown().
    std::unique_ptr<HomeScreenState> state;
    Transcript transcript;
    // Virtual seconds since open(). Only runTo() changes it, in step with the clock.
    int now = 0;
};

// The schedule behind the numbers: sighting runs to 300, LOAD comes at 300 and START at 310.
// Series 1 is full at 320; 60 s of break and 10 s of LOAD put the next START at 390. Series 2 runs
// out after 250 s at 640, and a further 60 s lead to the first elimination LOAD at 700.
TEST_F(FinalsScenarioTest, ATenMetreAirRifleFinalRunsItsCommandsAtTheirSecondsAndFilesUnfiredShotsAsMisses)
{
    open(configFor(MatchMode::finals, EventType::airRifle10m), TargetType::airRifle, EventType::airRifle10m);
    FinalsController &controller = *finals().finalsController();
    Transcript expected{{0, "5 minute sighting time... START"}};

    runTo(10);
    fire(2); // sighting shots
    runTo(310);
    // With a count of 0 no shot is sent; only the pending deliveries and speech are picked up.
    fire(0);
    expected << std::pair{270, QStringLiteral("30 seconds remaining in sighting time")}
             << std::pair{300, QStringLiteral("Stop")} << std::pair{300, QStringLiteral("First stage competition")}
             << std::pair{300, QStringLiteral("For the first competition series, Series 1, LOAD")}
             << std::pair{310, QStringLiteral("Start")};
    EXPECT_FALSE(flow().book()->showSightingPage());
    // START fell in this very second, so the series still has its full 250 s.
    EXPECT_EQ(flow().clock()->remainingTime(), 250);

    // Series 1 in full, the 60 s break, then series 2 with three shots until its time runs out.
    runTo(320);
    // The fifth shot ends the series at 320, well before its time limit at 560, and the break
    // starts from that shot.
    fire(5);
    EXPECT_EQ(finals().finalsDisplay()->finalsInfo(), QStringLiteral("Break before Series 2"));
    fireDropped(QStringLiteral("Shot ignored - break period active"));
    // Ten seconds after the START at 390. The three shots leave the series two short, so it stays
    // open until its limit.
    runTo(400);
    EXPECT_EQ(flow().book()->currentSeriesIndex(), 1);
    fire(3);
    runTo(640);
    expected << std::pair{320, QStringLiteral("End of Series 1")}
             << std::pair{320, QStringLiteral("60-second break before Series 2")}
             << std::pair{380, QStringLiteral("For Series 2, LOAD")} << std::pair{390, QStringLiteral("Start")}
             << std::pair{640, QStringLiteral("Stop")} << std::pair{640, QStringLiteral("2 shots not fired, zero")}
             << std::pair{640, QStringLiteral("Second stage competition begins")}
             << std::pair{640, QStringLiteral("Break before elimination rounds")};

    // The elimination: series 3 to 9, LOAD at L, START at L + 10, a shot at L + 20, STOP and
    // 30 s, LOAD, START, a shot, STOP; series 5's first shot times out.
    auto pair = [&](int series, int load, bool last) {
        // For load = 700 this expects LOAD 700, START 710, STOP 720, LOAD 750, START 760 and STOP
        // 770. Each STOP comes in the second of its shot, not from a time limit, which is why
        // runTo() stops at that second before fire(). The next series loads 30 s after the second
        // STOP, at 800.
        expected << std::pair{load, QStringLiteral("Series %1, LOAD").arg(series)}
                 << std::pair{load + 10, QStringLiteral("Start")} << std::pair{load + 20, QStringLiteral("STOP")}
                 << std::pair{load + 50, QStringLiteral("LOAD")} << std::pair{load + 60, QStringLiteral("Start")}
                 << std::pair{load + 70, QStringLiteral("STOP")}
                 << std::pair{load + 70, last ? QStringLiteral("Finals completed")
                                              : QStringLiteral("Break between elimination series")};
        runTo(load + 20);
        fire(1);
        runTo(load + 70);
        fire(1);
    };
    pair(3, 700, false);
    pair(4, 800, false);
    // No shot is fired in the 50 s after the START at 910. Both shots of the series are then filed
    // as misses at once, with no second LOAD, and series 6 loads 30 s later at 990.
    runTo(960);
    expected << std::pair{900, QStringLiteral("Series 5, LOAD")} << std::pair{910, QStringLiteral("Start")}
             << std::pair{960, QStringLiteral("Stop")} << std::pair{960, QStringLiteral("2 shots not fired, zero")}
             << std::pair{960, QStringLiteral("Break between elimination series")};
    pair(6, 990, false);
    pair(7, 1090, false);
    pair(8, 1190, false);
    pair(9, 1290, true);
    expected << std::pair{1360, QStringLiteral("Match complete. Thank you for shooting.")};
    // Forty seconds past the end, so a command spoken after completion would show up as an extra
    // line.
    runTo(1400);

    EXPECT_EQ(describe(transcript).toStdString(), describe(expected).toStdString());
    EXPECT_TRUE(controller.isComplete());
    EXPECT_EQ(flow().clock()->currentPhase(), MatchPhase::complete);

    const QList<Series> &series = flow().book()->series();
    ASSERT_EQ(series.size(), 9);
    EXPECT_EQ(series[0].sightingShots.size(), 2);
    // Two series of five and seven of two, 24 shots in all. The series that ran out of time have
    // full counts too, because their misses fill the gaps.
    const QList<int> perSeries{5, 5, 2, 2, 2, 2, 2, 2, 2};
    QList<int> misses;
    for (int i = 0; i < series.size(); ++i) {
        EXPECT_EQ(series[i].shots.size(), perSeries[i]) << "series " << i;
        int missed = 0;
        for (const Shot &shot : series[i].shots) {
            if (shot.miss) {
                ++missed;
                EXPECT_EQ(shot.decimalScore, 0.0);
                EXPECT_EQ(shot.score, 0);
            }
        }
        misses << missed;
    }
    // Index 1 is series 2, three shots fired of five; index 4 is series 5, none fired of two.
    EXPECT_EQ(misses, (QList<int>{0, 2, 0, 0, 2, 0, 0, 0, 0}));
    // Twenty shots were fired and four were filed as misses. The two sighting shots and the one
    // dropped in the break are not counted.
    EXPECT_EQ(flow().book()->matchShotsFired(), 24);
    EXPECT_TRUE(target.receivedBytes().indexOf("LOAD") < 0 && target.receivedBytes().indexOf("START") < 0)
        << "the range commands are spoken, not sent";
}

// The three-positions final has one common block for kneeling and prone, in which the shooter
// moves on by answering prompts, and then standing series and single shots on command. The clock
// stays at second 310 through all the prompts; only the later commands need time to pass.
TEST_F(FinalsScenarioTest, AThreePositionsFinalMovesThroughItsPositionsSeriesAndElimination)
{
    // Replaces the reply registered in SetUp(), and has to happen before open() connects.
    target.clearReplies();
    target.answerIdentification(QByteArrayLiteral(R"("MODEL":3,"NAME":"Lane 9")"), QByteArrayLiteral("Lane 9"));
    open(MatchConfig::fromMode(MatchMode::finals, threePositionsShooter()), TargetType::smallbore,
         EventType::rifle3P50m);
    Finals3PController &final = *finals().finals3PController();
    const QString start = QStringLiteral("Five minutes preparation and sighting time... START");
    const QString block = QStringLiteral(
        "Twenty-two minutes to fire ten shots in Kneeling and Prone and prepare for Standing... MATCH FIRING START");

    runTo(5);
    fire(3); // kneeling sighting
    EXPECT_EQ(finals().positions()->chipLabel(), QStringLiteral("SIGHT"));
    // The finals panel: the chip without a count beside the final's phase line, and the skip.
    EXPECT_TRUE(finals().finalsDisplay()->finalsPanelShowsChip());
    EXPECT_FALSE(finals().positions()->chipShowsCount());
    EXPECT_EQ(finals().finalsDisplay()->finalsLine(), final.getPhaseInfo());
    EXPECT_TRUE(finals().finalsDisplay()->finalsSkipVisible());
    EXPECT_EQ(finals().finalsDisplay()->finalsSkipText(), QStringLiteral("Skip Sighting"));
    // STOP came at 300 and the block's START at 305, so this is five seconds into match firing.
    runTo(310);
    fire(10); // kneeling match
    EXPECT_TRUE(finals().positions()->promptVisible());
    EXPECT_EQ(finals().positions()->promptPositionName(), QStringLiteral("Prone"));
    EXPECT_EQ(finals().positions()->previousPositionName(), QStringLiteral("Kneeling"));
    EXPECT_EQ(finals().positions()->promptShotsCompleted(), 10);
    EXPECT_FALSE(finals().positions()->startMatchVisible()) << "not while the prompt is up";
    // The book has already moved to the prone series while the prompt is still waiting for an
    // answer.
    EXPECT_EQ(flow().book()->currentSeriesIndex(), 1);

    finals().startSighting();
    EXPECT_FALSE(finals().positions()->promptVisible());
    EXPECT_TRUE(finals().positions()->startMatchVisible());
    EXPECT_EQ(finals().positions()->chipLabel(), QStringLiteral("P-S"));
    fire(2); // prone sighting
    finals().startMatch();
    EXPECT_FALSE(finals().positions()->startMatchVisible());
    EXPECT_EQ(finals().positions()->chipLabel(), QStringLiteral("P-M"));
    fire(3); // prone match
    EXPECT_EQ(finals().positions()->chipCountText(), QStringLiteral("3/10")) << "the prone shots alone, kneeling's not counted";
    EXPECT_EQ(finals().finalsDisplay()->finalsLine(), QStringLiteral("Prone Match — 3/10"));
    EXPECT_FALSE(finals().finalsDisplay()->finalsSkipVisible());
    EXPECT_EQ(finals().finalsDisplay()->commandBannerText(), QString()) << "a three-positions final never shows the banner";
    // Together with the three before, this makes ten prone shots, which completes the position and
    // raises the standing prompt.
    fire(7);
    EXPECT_EQ(finals().positions()->promptPositionName(), QStringLiteral("Standing"));
    EXPECT_EQ(finals().positions()->previousPositionName(), QStringLiteral("Prone"));
    // In the final this closes the prompt but leaves the position at standing sighting, so the
    // next shot is still filed as a sighting shot. In the qualification below the same call leads
    // straight to match shots.
    finals().skipSightingConfirmed();
    EXPECT_FALSE(finals().positions()->promptVisible());
    EXPECT_EQ(final.kpPosition(), KPBlockPosition::standingSighting) << "standing shots begin with its series";
    fire(1); // standing sighting

    // The block ends at 1625. Standing loads 120 s later at 1745 and starts at 1755, so these five
    // shots fall five seconds into the series.
    runTo(1760);
    fire(5); // standing series 1
    // Standing's 15 are two series of five and the five single elimination shots.
    EXPECT_EQ(finals().positions()->chipCountText(), QStringLiteral("5/15")) << "the standing shots against standing's own";
    runTo(1840);
    fire(4); // standing series 2: its fifth shot is not fired
    // The elimination loads every 50 s from 2200, with START ten seconds after each LOAD. Each
    // shot is fired ten seconds after its START, as in 2200, 2210, 2220, and it brings the STOP
    // itself.
    for (const int shot : {2220, 2270, 2320, 2370, 2420}) {
        runTo(shot);
        fire(1);
    }
    runTo(2430);

    // Other speech in seconds 0 to 3 is taken out, so the comparison covers the opening START and
    // everything from second 4 on.
    transcript.removeIf([&](const std::pair<int, QString> &line) { return line.first <= 3 && line.second != start; });
    // The 22-minute block is 1320 s, so 305 + 1320 gives the STOP at 1625, with the warnings 300 s
    // and 30 s before it. Standing series 2 starts at 1830 and, one shot short, runs its full 250
    // s to 2080; the elimination follows 120 s later at 2200.
    const Transcript expected{
        {0, start},
        {270, "30 seconds"},
        {300, "STOP"},
        {305, block},
        {1325, "Five minutes"},
        {1595, "Thirty seconds"},
        {1625, "STOP"},
        {1745, "Standing position. Series 1."},
        {1745, "Series 1, LOAD"},
        {1755, "START"},
        {1760, "End of Series 1"},
        {1820, "Series 2, LOAD"},
        {1830, "START"},
        {2050, "30 seconds"},
        {2080, "STOP"},
        {2200, "Elimination begins."},
        {2200, "LOAD"},
        {2210, "START"},
        {2220, "STOP"},
        {2250, "LOAD"},
        {2260, "START"},
        {2270, "STOP"},
        {2300, "LOAD"},
        {2310, "START"},
        {2320, "STOP"},
        {2350, "LOAD"},
        {2360, "START"},
        {2370, "STOP"},
        {2400, "LOAD"},
        {2410, "START"},
        {2420, "Finals completed!"},
        {2420, "Match complete. Thank you for shooting."},
    };
    EXPECT_EQ(describe(transcript).toStdString(), describe(expected).toStdString());
    EXPECT_EQ(final.currentPhase(), Finals3PPhase::completed);
    EXPECT_EQ(flow().clock()->currentPhase(), MatchPhase::complete);

    const QList<Series> &series = flow().book()->series();
    ASSERT_EQ(series.size(), 5);
    // Three kneeling, two prone and one standing sighting shot: all are kept in the first series,
    // whatever the position.
    EXPECT_EQ(series[0].sightingShots.size(), 6);
    QList<int> shots, misses;
    for (const Series &s : series) {
        shots << int(s.shots.size());
        misses << int(std::count_if(s.shots.begin(), s.shots.end(), [](const Shot &shot) { return shot.miss; }));
    }
    EXPECT_EQ(shots, (QList<int>{10, 10, 5, 5, 5}));
    // The one miss is the fifth shot of standing series 2, filed when its time ran out.
    EXPECT_EQ(misses, (QList<int>{0, 0, 0, 1, 0}));
}

// Nothing here advances the clock. The phases change through skipPhase(), the answers to the
// prompts and the shot counts alone, with 20 match shots in each position.
TEST_F(FinalsScenarioTest, AThreePositionsQualificationMovesThroughKneelingProneAndStandingWithItsSightingPrompts)
{
    target.clearReplies();
    target.answerIdentification(QByteArrayLiteral(R"("MODEL":3,"NAME":"Lane 9")"), QByteArrayLiteral("Lane 9"));
    open(MatchConfig::fromMode(MatchMode::match60, threePositionsShooter()), TargetType::smallbore,
         EventType::rifle3P50m);
    const Rifle3PController &qualification = *finals().rifle3PController();
    ASSERT_EQ(flow().clock()->currentPhase(), MatchPhase::sighting);
    fire(2);
    EXPECT_EQ(finals().positions()->chipLabel(), QStringLiteral("SIGHT"));
    EXPECT_FALSE(finals().positions()->chipShowsCount());
    // fire() has already seen both shots filed in the book, yet the controller's own sighting
    // count for kneeling stays at 0.
    EXPECT_EQ(qualification.state().positionSightingCounts.value(RiflePosition::kneeling), 0)
        << "sighting shots are not counted as match shots";

    flow().skipPhase();
    deliver();
    EXPECT_EQ(finals().positions()->chipLabel(), QStringLiteral("K-M"));
    EXPECT_EQ(finals().positions()->chipCountText(), QStringLiteral("0/20"));
    fire(20);
    EXPECT_TRUE(finals().positions()->promptVisible());
    EXPECT_EQ(finals().positions()->promptPositionName(), QStringLiteral("Prone"));
    EXPECT_EQ(finals().positions()->previousPositionName(), QStringLiteral("Kneeling"));
    EXPECT_EQ(finals().positions()->promptShotsCompleted(), 20);
    const QVariantList segments = finals().positions()->progressSegments();
    ASSERT_EQ(segments.size(), 3);
    // Kneeling is done and prone is already the active segment, although its prompt has not been
    // answered yet.
    EXPECT_TRUE(segments[0].toMap().value(QStringLiteral("done")).toBool());
    EXPECT_TRUE(segments[1].toMap().value(QStringLiteral("active")).toBool());
    EXPECT_EQ(finals().positions()->progressText(), QStringLiteral("20 / 60 shots"));

    finals().startSighting();
    EXPECT_FALSE(finals().positions()->promptVisible());
    EXPECT_TRUE(finals().positions()->startMatchVisible());
    EXPECT_EQ(finals().positions()->startMatchColor(), QStringLiteral("#15803D"));
    fire(2); // prone sighting
    // Still kneeling's 20: the two prone sighting shots do not count towards the match.
    EXPECT_EQ(flow().book()->matchShotsFired(), 20);
    finals().startMatch();
    EXPECT_FALSE(finals().positions()->startMatchVisible());
    fire(20);
    EXPECT_EQ(finals().positions()->promptPositionName(), QStringLiteral("Standing"));
    finals().skipSightingConfirmed();
    EXPECT_FALSE(finals().positions()->promptVisible());
    EXPECT_FALSE(finals().positions()->startMatchVisible()) << "a skipped sighting goes straight to match shots";
    EXPECT_EQ(finals().positions()->chipLabel(), QStringLiteral("S-M"));
    // The last position needs no prompt after it; its twentieth shot completes the match.
    fire(20);

    EXPECT_EQ(flow().clock()->currentPhase(), MatchPhase::complete);
    EXPECT_EQ(finals().positions()->progressText(), QStringLiteral("60 / 60 shots"));
    EXPECT_EQ(qualification.state().totalMatchShots, 60);
    int sighting = 0;
    for (const Series &s : flow().book()->series())
        sighting += int(s.sightingShots.size());
    // Two kneeling and two prone, none for standing because its sighting was skipped.
    EXPECT_EQ(sighting, 4);
}

// The 25 m events of the scoring screen over the in-process link: the intake of state and hit
// messages, the EVENT command after connecting, the start dialog's choices and commands, the
// stop, and the reactions to the target's phases (cues, spoken texts, stage changes, match end).

#include "events_25m_fixture.h"
#include "feed_25m.h"

#include "data/series_total_text.h"
#include "link/firmware_protocol_25m.h"

#include <QSignalSpy>

// --- Intake -------------------------------------------------------------------------------------

TEST_F(Events25mTest, StateMessagesSetThePhaseAndTheTargetsCountsOnlyOnAChange)
{
    // The steps build on one another: a message changes only the fields it carries, so a value set
    // by one step is still there in the next unless that step names it.
    Events25m &e = open(MatchMode::practice, EventType::standardPistol25m);
    ASSERT_TRUE(e.is25mSession());

    deliver(R"({"STATE":"green","C":20})");
    EXPECT_EQ(e.timer()->phase25m(), CompetitionPhase25m::green) << "compared after upper-casing";
    EXPECT_EQ(e.timer()->countdown25m(), 20);
    EXPECT_TRUE(e.timer()->greenLight());
    EXPECT_EQ(haptics.calls(), QStringList{QStringLiteral("mediumImpact")}) << "the start cue";

    // The fraction is cut off and not rounded: 12.7 gives 12, where rounding would give 13. The
    // countdown follows although the phase stays the same.
    deliver(R"({"STATE":"GREEN","C":12.7})");
    EXPECT_EQ(e.timer()->countdown25m(), 12) << "the whole part";
    EXPECT_EQ(haptics.calls().size(), 1) << "a repeated phase gives no second cue";

    // PAUSED ends in the idle phase, whose label happens to read "READY". The READY state sent
    // next is a phase of its own.
    deliver(R"({"STATE":"PAUSED"})");
    EXPECT_EQ(e.timer()->phase25m(), CompetitionPhase25m::idle);
    EXPECT_EQ(e.timer()->phaseLabel(), "READY");

    // The token and the stage differ in number: "300SEC", in either case, selects the 240 s
    // precision stage. SHOTS sets the count directly, with no hit received.
    deliver(R"({"STATE":"READY","STAGE":"300sec","SHOTS":4,"SIGHTING":true})");
    EXPECT_EQ(e.timer()->phase25m(), CompetitionPhase25m::ready);
    EXPECT_EQ(e.timer()->stage25m(), StageType25m::precision240s);
    EXPECT_EQ(e.timer()->shots25m(), 4);
    EXPECT_TRUE(e.timer()->isSighting25m());
    // Values that cannot be used are not all treated alike: a null STATE and an unknown STAGE are
    // skipped, but a null SIGHTING is written as false and so ends the sighting set above.
    deliver(R"({"STATE":null,"STAGE":"5SEC","SIGHTING":null})");
    EXPECT_EQ(e.timer()->phase25m(), CompetitionPhase25m::ready) << "a null STATE leaves the phase";
    EXPECT_EQ(e.timer()->stage25m(), StageType25m::precision240s) << "a token outside the table leaves the stage";
    EXPECT_FALSE(e.timer()->isSighting25m()) << "null counts as false";

    // Only STAGE, only COURSE, or "S" and "T" without coordinates: taken from the link, dropped here.
    deliver(R"({"COURSE":"RAPID"})");
    // The coordinates have lower-case keys here, so this is no 25 m hit: no shot is filed and the
    // count stays at the 4 that SHOTS set.
    deliver(R"({"S":1,"x":0,"y":0,"T":1})");
    EXPECT_EQ(match().book()->matchShotsFired(), 0);
    EXPECT_EQ(e.timer()->shots25m(), 4);
}

// A target may send its hits in the plain shot form too (a target without the 25 m firmware, the
// fake target as a program): they fill the series all the same, and the shots chip counts them.
struct ChipRow
{
    MatchMode mode;
    EventType event;
    // True sends a hit as plain "x" and "y"; false sends the form with "S", "X", "Y" and "T".
    bool plainForm;
};

// Adds a ChipRow parameter to the 25 m fixture, so one test body runs for each mix of mode, event
// and message form.
class ShotsChipTest : public Events25mTest, public ::testing::WithParamInterface<ChipRow>
{
};

// Runs for 25 m sessions and for others. The three hits must be filed in both; only the 25 m
// session also counts them in its chip.
TEST_P(ShotsChipTest, CountsEveryHitOfTheSeriesAgainstTheShotsThatFillIt)
{
    const ChipRow row = GetParam();
    Events25m &e = open(row.mode, row.event);
    const bool is25m = is25mEvent(row.event);
    EXPECT_EQ(e.is25mSession(), is25m);
    // The target names its model, one for the event (plain shots of a 25 m or 50 m event wait for
    // that).
    deliver(is10mEvent(row.event) ? QByteArray(R"({"ECHO":1,"MODEL":1,"NAME":"Lane 1"})")
                                  : QByteArray(R"({"ECHO":1,"MODEL":2,"NAME":"Lane 1"})"));
    // Moves the session on to its match phase, because the check below looks at match shots. Three
    // skips at most, so a session that never gets there fails the test instead of looping for
    // ever.
    for (int i = 0; i < 3 && match().clock()->currentPhase() != MatchPhase::match; ++i)
        match().skipPhase();
    // Starts series 1 with a count of 0 and sighting off, so the 3 expected later comes from the
    // hits alone.
    deliver(R"({"STATE":"GREEN","C":150,"SERIES":1,"SHOTS":0,"SIGHTING":false})");
    // All three hits are identical, and the 25 m form even repeats "S":1. The count therefore has
    // to come from the hits received, not from a number in the message, and equal hits must not be
    // dropped as duplicates.
    for (int i = 0; i < 3; ++i)
        deliver(row.plainForm ? QByteArray(R"({"x":4,"y":-2})") : QByteArray(R"({"S":1,"X":4,"Y":-2,"T":1.5})"));
    EXPECT_EQ(match().book()->series()[0].shots.size(), 3) << "series 1 holds the three hits";
    if (is25m)
        EXPECT_EQ(e.timer()->shotsChipText(), QStringLiteral("3/5"));
    else
        EXPECT_EQ(e.timer()->shots25m(), 0) << "no 25 m series outside a 25 m session";
}

// The first two rows differ only in the message form, so the two forms are compared under the same
// conditions. The last two are not 25 m events and take the other branch of the final check.
INSTANTIATE_TEST_SUITE_P(
    Formats, ShotsChipTest,
    ::testing::Values(ChipRow{MatchMode::match40, EventType::standardPistol25m, false},
                      ChipRow{MatchMode::match40, EventType::standardPistol25m, true},
                      ChipRow{MatchMode::match60, EventType::standardPistol25m, true},
                      ChipRow{MatchMode::match60, EventType::sportsPistol25m, false},
                      ChipRow{MatchMode::match60, EventType::centreFire25m, true},
                      ChipRow{MatchMode::match60, EventType::rapidFire25m, true},
                      ChipRow{MatchMode::practice, EventType::standardPistol25m, true},
                      ChipRow{MatchMode::match60, EventType::airPistol10m, true},
                      ChipRow{MatchMode::match60, EventType::rifleProne50m, true}),
    [](const ::testing::TestParamInfo<ChipRow> &info) {
        // GoogleTest accepts only letters, digits and underscores in these names and wants each
        // one unique. Without the form at the end, the first two rows would share a name.
        return (valueName(info.param.mode) + QLatin1Char('_') + valueName(info.param.event)
                + (info.param.plainForm ? QStringLiteral("_plain") : QStringLiteral("_25m")))
            .toStdString();
    });

TEST_F(Events25mTest, AMalformedMessageIsReportedAndChangesNothing)
{
    Events25m &e = open(MatchMode::match60, EventType::standardPistol25m);
    // Sets values that a half-applied message would disturb. If a malformed COMPLETE got through,
    // for example, series 2 would end and the series would read 3.
    deliver(R"({"STATE":"GREEN","C":150,"SERIES":2})");
    // Where a good field stands beside a bad one, the good one must not be applied either: the
    // whole message is checked before anything changes. 1e300 is a valid JSON number but far
    // outside the range of an int.
    const QStringList malformed = {
        R"({"STATE":"RED","C":"7"})",
        R"({"STATE":"COMPLETE","SERIES":"2"})",
        R"({"STATE":"COMPLETE","SIGHTING":1})",
        R"({"STATE":5})",
        R"({"STATE":"COMPLETE","STAGE":20})",
        R"({"STATE":"COMPLETE","C":1e300})",
        R"({"S":1,"X":"10","Y":0,"T":1})",
        R"({"S":1,"X":1,"Y":0,"T":"soon"})",
    };
    // Fed to the intake directly, so the link's routing has no chance to hold a message back
    // first.
    for (const QString &message : malformed)
        feed25m(e, message);
    // Broken in another way: the first is cut off, and the second is valid JSON whose root is an
    // array and not an object.
    feed25m(e, QStringLiteral("{\"STATE\":"));
    feed25m(e, QStringLiteral("[\"STATE\"]"));
    EXPECT_EQ(e.timer()->phase25m(), CompetitionPhase25m::green) << "no series ended";
    EXPECT_EQ(e.timer()->countdown25m(), 150);
    EXPECT_EQ(e.timer()->series25m(), 2);
    EXPECT_EQ(e.timer()->shots25m(), 0);
    EXPECT_EQ(match().book()->matchShotsFired(), 0);
    // The first malformed message says RED, which would speak this word if the phase were applied
    // before its "C" was found to be wrong.
    EXPECT_FALSE(spoken().contains(QStringLiteral("Attention")));
    EXPECT_TRUE(haptics.calls().size() == 1) << "only the green light's cue";
    const QString log = appLog();
    // Eight malformed messages and the two broken documents make ten lines, exactly one for each,
    // so no error is lost or logged twice.
    EXPECT_EQ(log.count(QStringLiteral("[HomeScreen] [ERROR] 25m message parse error: ")), malformed.size() + 2);
    EXPECT_TRUE(log.contains(QStringLiteral("25m message parse error: \"C\" is not a number")));

    // The link carries on: a good message after them is taken.
    deliver(R"({"STATE":"COMPLETE","SERIES":2})");
    EXPECT_TRUE(state->linkSupervision()->isConnected());
    EXPECT_EQ(e.timer()->phase25m(), CompetitionPhase25m::seriesComplete);
    // Series 2 has ended, so the number moves on to 3. The good message works on the state from
    // before the bad ones.
    EXPECT_EQ(e.timer()->series25m(), 3);
}

// Follows hits from the message to the filed shot. The series is never ended here, so the shots
// collect in series 1 and are read by index in the order they came.
TEST_F(Events25mTest, HitsBecomeShotsOnTheDrawnFaceWithTheirTiming)
{
    Events25m &e = open(MatchMode::practice, EventType::standardPistol25m);
    deliver(R"({"S":1,"X":10,"Y":-5,"T":3.2})");
    ASSERT_EQ(match().book()->matchShotsFired(), 1);
    Shot shot = match().book()->series()[0].shots[0];
    EXPECT_EQ(shot.x, 10.0);
    EXPECT_EQ(shot.y, -5.0) << "the 25 m hit's y is taken as it stands";
    EXPECT_EQ(shot.time, 3.2);
    EXPECT_FALSE(shot.t);
    // The expected value comes from the protocol's own scoring function, which ties the filed
    // score to it. The hits further down check fixed numbers.
    EXPECT_DOUBLE_EQ(shot.decimalScore, FirmwareProtocol25m::calculateScore(10, -5));
    EXPECT_EQ(e.timer()->shots25m(), 1);

    deliver(R"({"S":2,"X":0,"Y":0,"T":2})");
    shot = match().book()->series()[0].shots[1];
    // A dead-centre hit gives the highest decimal value, 10.9, while the whole score stays at 10.
    EXPECT_DOUBLE_EQ(shot.decimalScore, 10.9);
    EXPECT_EQ(shot.score, 10);
    EXPECT_TRUE(shot.isInnerTen);
    // Without "T" the link routes no hit here; the intake itself reads "time" then.
    feed25m(e, QStringLiteral(R"({"S":3,"X":16,"Y":0,"time":5.5})")); // d = 32: 10.6
    ASSERT_EQ(match().book()->matchShotsFired(), 3);
    shot = match().book()->series()[0].shots[2];
    EXPECT_DOUBLE_EQ(shot.decimalScore, 10.6);
    EXPECT_TRUE(shot.isInnerTen);
    EXPECT_EQ(shot.time, 5.5) << "\"time\" when \"T\" is absent";
    deliver(R"({"S":4,"X":19,"Y":0,"T":1})"); // d = 38: 10.4
    // With the hit before it, this brackets the inner ten: 10.6 at d = 32 is inside and 10.4 at d
    // = 38 is not, so the limit lies between the two.
    EXPECT_FALSE(match().book()->series()[0].shots[3].isInnerTen);

    // A sighting series' hits are sighting shots.
    deliver(R"({"STATE":"READY","SIGHTING":true})");
    // The sighting flag set just before decides where the hit goes: it lands in sightingShots, and
    // the match count stays at 4.
    deliver(R"({"S":1,"X":30,"Y":0,"T":1})");
    EXPECT_EQ(match().book()->series()[0].sightingShots.size(), 1);
    EXPECT_EQ(match().book()->matchShotsFired(), 4);
}

// In rapid fire "T" has two meanings. Beside "shot" and "time" it is the number of the turning
// target, and without them it is the time of the hit. Both messages send 4, so only the other
// fields can tell them apart.
TEST_F(Events25mTest, RapidFireHitsCarryTheirTurningTargetAndScoreOnTheRapidFireFace)
{
    open(MatchMode::practice, EventType::rapidFire25m);
    deliver(R"({"S":2,"X":0,"Y":40,"shot":1,"T":4,"time":1.8})");
    deliver(R"({"S":3,"X":0,"Y":40,"T":4})");
    // Stops the test here if a hit is missing, because the lines below read the list by index.
    ASSERT_EQ(match().book()->matchShotsFired(), 2);
    const Shot withTarget = match().book()->series()[0].shots[0];
    EXPECT_EQ(withTarget.t, 4);
    EXPECT_EQ(withTarget.time, 1.8);
    // 40 mm from the centre: 10.3 on the rapid-fire face that is drawn (9.3 on the precision face).
    EXPECT_DOUBLE_EQ(withTarget.decimalScore, 10.3);
    const Shot withoutForm = match().book()->series()[0].shots[1];
    EXPECT_FALSE(withoutForm.t);
    // The 4 that was a target number in the first hit is this hit's time, and no target number is
    // set.
    EXPECT_EQ(withoutForm.time, 4.0);
    EXPECT_DOUBLE_EQ(withoutForm.decimalScore, 10.3);
}

TEST_F(Events25mTest, EachHitIsScoredOnTheFaceDrawnForItsEventAndStage)
{
    struct Case {
        EventType event;
        const char *stage;
        double score; // of a hit 40 mm from the centre
    };
    // The same hit gives 10.3 on the larger rings and 9.3 on the precision face. Sports pistol
    // changes face with its stage, while centre fire stays on the precision face even at "3SEC",
    // so neither the event nor the stage is enough alone.
    const Case cases[] = {
        {EventType::sportsPistol25m, "3SEC", 10.3},
        {EventType::sportsPistol25m, "300SEC", 9.3},
        {EventType::centreFire25m, "3SEC", 9.3},
        {EventType::standardPistol25m, "10SEC", 9.3},
        {EventType::rapidFire25m, "4SEC", 10.3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(valueName(c.event).toStdString() + " " + c.stage);
        // Each case gets a new session, opened without a connection; the messages go straight to
        // the intake.
        Events25m &e = open(MatchMode::practice, c.event, false);
        // The stage has to be set before the hit arrives, since the hit is scored on the face that
        // belongs to the stage at that moment.
        feed25m(e, QStringLiteral(R"({"STATE":"READY","STAGE":"%1"})").arg(QLatin1String(c.stage)));
        feed25m(e, QStringLiteral(R"({"S":1,"X":40,"Y":0,"T":1})"));
        ASSERT_EQ(match().book()->matchShotsFired(), 1);
        EXPECT_DOUBLE_EQ(match().book()->series()[0].shots[0].decimalScore, c.score);
        // Ends this session before the next case opens its own. The reference e is not valid after
        // this.
        state.reset();
    }
}

// Feeds the message past the link, so it is the 25 m part itself that must ignore it outside a 25
// m session. Its stage still holds the starting value of 150 s, which means nothing for an air
// pistol.
TEST_F(Events25mTest, OtherSessionsKeepTheConstructionValuesAndIgnore25mMessages)
{
    Events25m &e = open(MatchMode::match60, EventType::airPistol10m, false);
    EXPECT_FALSE(e.is25mSession());
    EXPECT_FALSE(e.course().matchMode25m());
    EXPECT_EQ(e.timer()->stage25m(), StageType25m::precision150s);
    feed25m(e, QStringLiteral(R"({"STATE":"GREEN"})"));
    EXPECT_EQ(e.timer()->phase25m(), CompetitionPhase25m::idle);
}

// --- EVENT command ------------------------------------------------------------------------------

TEST_F(Events25mTest, TheEventCommandFollowsEachConnectionTwoSecondsLater)
{
    open(MatchMode::match60, EventType::sportsPistol25m);
    EXPECT_TRUE(commands25m().isEmpty());
    // One millisecond short of the delay and then one more: this pins the moment of sending
    // exactly, which the virtual clock makes repeatable.
    clock->advance(Events25m::kEventCommandDelayMs - 1);
    EXPECT_TRUE(commands25m().isEmpty());
    clock->advance(1);
    EXPECT_EQ(commands25m(), QStringList{R"({"EVENT":"SPORTS_25M","MODE":"MATCH60"})"});
    EXPECT_TRUE(appLog().contains(QStringLiteral(R"(Sent 25m EVENT command: {"EVENT":"SPORTS_25M","MODE":"MATCH60"})")));

    // A connection that is gone by then gets none.
    runTask(state->linkSupervision()->connectToAddress(QStringLiteral("192.168.109.109"), 10901));
    // The link drops after the connection but before the delay has passed. When the time comes
    // there is nobody to tell, so the number of commands stays at one.
    state->linkSupervision()->connectionHandler()->disconnectFromTarget();
    QCoreApplication::processEvents();
    clock->advance(Events25m::kEventCommandDelayMs);
    EXPECT_EQ(commands25m().size(), 1);

    // Every later connection of the screen tells the target again.
    runTask(state->linkSupervision()->connectToAddress(QStringLiteral("192.168.109.109"), 10901));
    ASSERT_TRUE(state->linkSupervision()->isConnected());
    clock->advance(Events25m::kEventCommandDelayMs);
    // One command from the first connection and one from this last. The connection that was
    // dropped in between adds none, not even later.
    EXPECT_EQ(commands25m(), (QStringList{R"({"EVENT":"SPORTS_25M","MODE":"MATCH60"})",
                                          R"({"EVENT":"SPORTS_25M","MODE":"MATCH60"})"}));
}

// For a 25 m event MatchMode::match40 becomes 30 shots: six series of five, named MATCH30 to the
// target. The second half checks that a free series keeps the command from being sent at all.
TEST_F(Events25mTest, AMatch40IsTheThirtyShotFormatAndFreeSeriesSendNoEventCommand)
{
    Events25m &e = open(MatchMode::match40, EventType::standardPistol25m);
    EXPECT_EQ(e.course().matchMode25m(), MatchMode25mStandard::match30);
    EXPECT_EQ(e.course().getTotalSeriesFor25mMatch(), 6);
    clock->advance(Events25m::kEventCommandDelayMs);
    EXPECT_EQ(commands25m(), QStringList{R"({"EVENT":"STANDARD_25M","MODE":"MATCH30"})"});
    state.reset();
    // The target outlives the session, so its received bytes are cleared; otherwise the first
    // session's command would still be found below.
    target->clearReceived();

    Events25m &practice = open(MatchMode::practice, EventType::standardPistol25m, false);
    // Free is chosen before the connection is made, because the command falls due only after
    // connecting and must find the choice already in place.
    practice.start25mSeries();
    practice.startDialog()->selectFree();
    practice.startDialog()->start();
    runTask(state->linkSupervision()->connectToTarget(TargetType::airPistol, EventType::standardPistol25m));
    clock->advance(Events25m::kEventCommandDelayMs);
    EXPECT_TRUE(commands25m().isEmpty());
}

// --- Start dialog -------------------------------------------------------------------------------

TEST_F(Events25mTest, APracticeDialogOffersTheEventsTimingsAndStartsWhatIsChosen)
{
    Events25m &e = open(MatchMode::practice, EventType::sportsPistol25m);
    // Before any series the button offers a sighting, yet start25mSeries() can open the series
    // dialog directly.
    EXPECT_EQ(e.timer()->startButtonText(), "SIGHT");
    e.start25mSeries();
    StartDialog25m &dialog = *e.startDialog();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.choiceForm());
    EXPECT_EQ(dialog.title(), "Start Practice Series");
    EXPECT_TRUE(dialog.offersFreeAndCustom());
    // The rows come from the event's own stages. The first one is the session's current stage and
    // so is already selected, which is why the start label reads 240s.
    const QVariantList rows = dialog.stageRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toMap()[QStringLiteral("name")], "Precision (4 min)");
    EXPECT_EQ(rows[0].toMap()[QStringLiteral("timeText")], "240s");
    EXPECT_TRUE(rows[0].toMap()[QStringLiteral("selected")].toBool());
    EXPECT_EQ(rows[1].toMap()[QStringLiteral("name")], "Rapid (3s)");
    EXPECT_EQ(rows[1].toMap()[QStringLiteral("timeText")], "3s");
    EXPECT_EQ(dialog.startLabel(), "START 240s");
    EXPECT_EQ(dialog.hint(), "Get ready. 7 second RED phase will begin.");

    // Custom 45 s x 3 on the rapid stage, at series 2: SERIES mode (custom), green 45, three shots a series.
    dialog.selectStage(int(StageType25m::rapid3s));
    EXPECT_EQ(dialog.startLabel(), "START 3s");
    dialog.selectCustom();
    // The shots begin at 5, so the two steps down below give the "x3" in the label.
    dialog.setSeconds(45);
    dialog.decrementShots();
    dialog.decrementShots();
    EXPECT_EQ(dialog.customLabel(), "45s x3");
    EXPECT_EQ(dialog.startLabel(), "START 45s x3");
    EXPECT_TRUE(dialog.stageRows()[1].toMap()[QStringLiteral("selected")].toBool())
        << "a stage row stays selected while custom is the timing";
    // The series ends while the dialog is open. The command must then carry SERIES_NUM 2, so the
    // number is taken when START is pressed and not when the dialog was opened.
    feed25m(e, QStringLiteral(R"({"STATE":"COMPLETE","SERIES":1})"));
    ASSERT_EQ(e.timer()->series25m(), 2);
    dialog.start();
    EXPECT_FALSE(dialog.isVisible());
    // Custom timing sends SERIES although the rapid stage is selected. The same stage with its own
    // time sends CYCLE further down.
    EXPECT_EQ(commands25m(), QStringList{R"({"START_SERIES":true,"SERIES_NUM":2,"RED_TIME":7,"GREEN_TIME":45,"MODE":"SERIES"})"});
    EXPECT_TRUE(e.course().timing().customSeries);
    EXPECT_EQ(e.timer()->stage25m(), StageType25m::precision240s) << "custom timing leaves the stage";
    // START also sets the length of a series in the match book, here to the 3 custom shots.
    // Choosing a timed stage later brings it back to 5.
    EXPECT_EQ(match().book()->shotsPerSeries(), 3);

    // A sighting with custom timing goes for the stage's own time.
    e.start25mSighting();
    EXPECT_EQ(dialog.title(), "Start Sighting");
    EXPECT_EQ(dialog.startLabel(), "START SIGHT");
    EXPECT_EQ(dialog.hint(), "Get ready. Press START when prepared.");
    dialog.start();
    EXPECT_EQ(commands25m().last(), R"({"START_SIGHTING":true,"TIME":240,"RED_TIME":7})") << "no LOAD in practice";
    EXPECT_TRUE(e.timer()->isSighting25m());

    // The rapid stage, timed: CYCLE.
    e.start25mSeries();
    dialog.selectStage(int(StageType25m::rapid3s));
    dialog.start();
    // Still series 2, because the sighting in between does not use up a series number.
    EXPECT_EQ(commands25m().last(), R"({"START_SERIES":true,"SERIES_NUM":2,"RED_TIME":7,"GREEN_TIME":3,"MODE":"CYCLE"})");
    EXPECT_FALSE(e.timer()->isSighting25m());
    EXPECT_EQ(e.timer()->shots25m(), 0);
    EXPECT_EQ(match().book()->shotsPerSeries(), 5);

    // Free: nothing is sent, the series begins on screen all the same.
    const int sent = int(commands25m().size());
    // Sets a shot count and the sighting flag first, so that the reset done by a free start can be
    // seen in the checks below.
    feed25m(e, QStringLiteral(R"({"STATE":"READY","SHOTS":3,"SIGHTING":true})"));
    e.start25mSeries();
    dialog.selectFree();
    EXPECT_EQ(dialog.startLabel(), "START FREE");
    dialog.start();
    EXPECT_EQ(commands25m().size(), sent);
    EXPECT_TRUE(e.course().timing().freeSeries);
    EXPECT_FALSE(e.timer()->isSighting25m());
    EXPECT_EQ(e.timer()->shots25m(), 0);
}

// The dialog works on its own copy of the choices. They reach the session only with START, so
// after a cancel the dialog opens again with what the session holds.
TEST_F(Events25mTest, CancelLeavesTheChoicesAndTheStepperStaysWithinOneToTen)
{
    Events25m &e = open(MatchMode::practice, EventType::standardPistol25m, false);
    e.start25mSeries();
    StartDialog25m &dialog = *e.startDialog();
    dialog.selectCustom();
    // Twelve presses are more than the whole range in either direction: from 5 the count stops at
    // 10, and from 10 it stops at 1 instead of going below zero.
    for (int i = 0; i < 12; ++i)
        dialog.incrementShots();
    EXPECT_EQ(dialog.shots(), 10);
    EXPECT_FALSE(dialog.canIncrementShots());
    for (int i = 0; i < 12; ++i)
        dialog.decrementShots();
    EXPECT_EQ(dialog.shots(), 1);
    EXPECT_FALSE(dialog.canDecrementShots());
    dialog.cancel();
    EXPECT_FALSE(dialog.isVisible());
    // The session never saw the custom choice or the changed count, so it still holds its 5 shots.
    EXPECT_FALSE(e.course().timing().customSeries);
    EXPECT_EQ(e.course().timing().customShots, 5);
    e.start25mSeries();
    EXPECT_FALSE(dialog.customSelected()) << "the dialog opens with the session's choices";
    EXPECT_EQ(dialog.shots(), 5);
}

// Checks the two forms of the dialog: practice lets the shooter choose, while finals and matches
// show a summary with nothing to choose.
TEST_F(Events25mTest, RapidFireOffersOnlyItsThreeStagesAndMatchesAndFinalsOnlySummarise)
{
    Events25m &rapid = open(MatchMode::practice, EventType::rapidFire25m, false);
    rapid.start25mSeries();
    EXPECT_FALSE(rapid.startDialog()->offersFreeAndCustom());
    const QVariantList rows = rapid.startDialog()->stageRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].toMap()[QStringLiteral("name")], "8 Seconds");
    EXPECT_EQ(rows[2].toMap()[QStringLiteral("timeText")], "4s");
    state.reset();

    // A final of each event only shows what will start: its series of its own course, at its
    // own stage, with no timing to choose.
    struct Final
    {
        EventType event;
        const char *seriesLine;
        const char *stageName;
        const char *timingLine;
    };
    // The lines are put together from the shots of a series, the 7 s red time and the green time
    // of the stage. Rapid fire is the only event here with 12 series; the others have 6.
    const Final finals[] = {
        {EventType::rapidFire25m, "Series 1 of 12", "4 Seconds", "5 shots \u2022 7s RED \u2192 4s GREEN"},
        {EventType::sportsPistol25m, "Series 1 of 6", "Rapid (3s)", "5 shots \u2022 7s RED \u2192 3s GREEN"},
        {EventType::centreFire25m, "Series 1 of 6", "Rapid (3s)", "5 shots \u2022 7s RED \u2192 3s GREEN"},
        {EventType::standardPistol25m, "Series 1 of 6", "10 Seconds", "5 shots \u2022 7s RED \u2192 10s GREEN"},
    };
    for (const Final &c : finals) {
        SCOPED_TRACE(valueName(c.event).toStdString());
        // The name is allowed: in C++ "final" has a special meaning only in certain places, such
        // as after a class name.
        Events25m &final = open(MatchMode::finals, c.event, false);
        final.start25mSeries();
        // The dialog belongs to the session, so this reference must not be used after the reset at
        // the end of the loop.
        const StartDialog25m &shown = *final.startDialog();
        EXPECT_FALSE(shown.choiceForm());
        EXPECT_EQ(shown.title(), "Start Series 1");
        EXPECT_EQ(shown.summarySeriesLine(), c.seriesLine);
        EXPECT_EQ(shown.summaryStageName(), c.stageName);
        EXPECT_EQ(shown.summaryTimingLine(), QString::fromUtf8(c.timingLine));
        EXPECT_EQ(shown.startLabel(), "START S1");
        state.reset();
    }

    Events25m &e = open(MatchMode::match60, EventType::standardPistol25m);
    // Puts the match in the middle at once: the series number and stage come from the message, so
    // no earlier series has to be played. The button then offers S5 and not a sighting.
    feed25m(e, QStringLiteral(R"({"STATE":"IDLE","SERIES":5,"STAGE":"20SEC"})"));
    EXPECT_EQ(e.timer()->startButtonText(), "S5");
    e.startPressed();
    StartDialog25m &dialog = *e.startDialog();
    EXPECT_FALSE(dialog.choiceForm());
    EXPECT_EQ(dialog.title(), "Start Series 5");
    EXPECT_EQ(dialog.summarySeriesLine(), "Series 5 of 12");
    EXPECT_EQ(dialog.summaryStageName(), "20 Seconds");
    EXPECT_EQ(dialog.summaryTimingLine(), QStringLiteral("5 shots \u2022 7s RED \u2192 20s GREEN"));
    EXPECT_EQ(dialog.startLabel(), "START S5");
    dialog.selectFree(); // not offered in this form; START applies nothing
    dialog.start();
    // The choice made above is ignored, so the series stays timed and its command is sent with the
    // 20 s of the stage.
    EXPECT_FALSE(e.course().timing().freeSeries);
    EXPECT_EQ(commands25m().last(), R"({"START_SERIES":true,"SERIES_NUM":5,"RED_TIME":7,"GREEN_TIME":20,"MODE":"SERIES"})");
}

TEST_F(Events25mTest, MatchSightingLoadsFirstAndStopSendsStopWithoutACue)
{
    Events25m &e = open(MatchMode::match60, EventType::centreFire25m);
    // In a match that has not begun, the start button leads to the sighting dialog, not to series
    // 1.
    e.startPressed();
    ASSERT_TRUE(e.startDialog()->sighting());
    e.startDialog()->start();
    // The order counts: LOAD with its 60 s goes out before the sighting command. The list is
    // compared as a whole, so a swapped order fails too.
    EXPECT_EQ(commands25m(), (QStringList{R"({"LOAD":60})", R"({"START_SIGHTING":true,"TIME":240,"RED_TIME":7})"}));

    deliver(R"({"STATE":"GREEN","C":240})");
    EXPECT_TRUE(e.timer()->stopButtonVisible());
    EXPECT_FALSE(e.timer()->startButtonVisible());
    // Drops the cue of the green light, so that anything recorded from here on would come from the
    // stop.
    haptics.clear();
    e.stop25m();
    EXPECT_EQ(commands25m().last(), R"({"STOP":true})");
    EXPECT_EQ(e.timer()->phase25m(), CompetitionPhase25m::stopped);
    EXPECT_EQ(e.timer()->phaseLabel(), "STOP");
    EXPECT_FALSE(e.timer()->startButtonVisible()) << "the next series waits for the target's idle";
    EXPECT_TRUE(haptics.calls().isEmpty());

    // With the link down the stop is refused by the link, and the screen shows it stopped anyway.
    deliver(R"({"STATE":"GREEN"})");
    state->linkSupervision()->connectionHandler()->disconnectFromTarget();
    QCoreApplication::processEvents();
    // The phase changes on the screen whether or not the command could be sent, and the refusal
    // shows up only as a line in the message log.
    e.stop25m();
    EXPECT_EQ(e.timer()->phase25m(), CompetitionPhase25m::stopped);
    EXPECT_TRUE(state->messageLog()->messages().contains(QStringLiteral(">> ERROR: Cannot send command: Not connected")));
}

// --- Phases -------------------------------------------------------------------------------------

TEST_F(Events25mTest, TheEndOfTheSportPistolsPrecisionStageChangesStageAndCourse)
{
    Events25m &e = open(MatchMode::match60, EventType::sportsPistol25m);
    // Lets the EVENT command go out first. It then stands at index 0, and mid(1) below leaves just
    // the commands of the stage change.
    clock->advance(Events25m::kEventCommandDelayMs);
    // Six series of five hits, 25 mm from the centre (10.0 each) but two at 100 mm (7.0).
    double stageTotal = 0.0;
    // Plays the stage hit by hit and adds up the expected total beside it: 28 hits of 10.0 and 2
    // of 7.0 make 294.0.
    for (int series = 1; series <= 6; ++series) {
        feed25m(e, QStringLiteral(R"({"STATE":"GREEN","SERIES":%1})").arg(series));
        for (int shot = 1; shot <= 5; ++shot) {
            const double y = series == 3 && shot <= 2 ? 100.0 : 25.0;
            // The marker %1 occurs twice, and arg() replaces both, so the shot number is used as
            // the time as well. The second arg() then fills in the height.
            feed25m(e, QStringLiteral(R"({"S":%1,"X":0,"Y":%2,"T":%1})").arg(shot).arg(y));
            stageTotal += y == 25.0 ? 10.0 : 7.0;
        }
        // The end of series 6 is held back and sent on its own below, after the records are
        // cleared, so that its cue, commands and speech can be told apart.
        if (series < 6) {
            feed25m(e, QStringLiteral(R"({"STATE":"COMPLETE","SERIES":%1})").arg(series));
            EXPECT_EQ(e.timer()->phase25m(), CompetitionPhase25m::seriesComplete);
            EXPECT_EQ(e.timer()->series25m(), series + 1);
        }
    }
    haptics.clear();
    engine->clearCalls();
    // Remembers how much has been spoken, so the comparison below covers just the texts that
    // follow the last COMPLETE.
    const int before = int(engine->spoken().size());
    deliver(R"({"STATE":"COMPLETE","SERIES":6})");
    EXPECT_EQ(haptics.calls(), QStringList{QStringLiteral("heavyImpact")});
    EXPECT_EQ(commands25m().mid(1), (QStringList{R"({"STAGE_CHANGE":"3SEC"})", R"({"COURSE_CHANGE":"RAPID"})"}));
    // Speech comes out one text after another, so the test waits until all three are there before
    // it compares their order.
    ASSERT_TRUE(waitUntil([&] { return engine->spoken().size() >= before + 3; }));
    // First the stop, then the last series with 5 times 10.0 = 50.0, then the finished stage with
    // its total. The stage name is the one just left, although the screen already shows the next.
    EXPECT_EQ(engine->spoken().mid(before, 3),
              (QStringList{stopText(), SeriesTotalText::spoken(50.0), stageCompleteText(QStringLiteral("Precision (4 min)"), stageTotal)}));
    EXPECT_EQ(e.timer()->phase25m(), CompetitionPhase25m::stageComplete);
    // The number moves past the finished stage to 7, the first rapid series, and the button
    // follows it.
    EXPECT_EQ(e.timer()->series25m(), 7);
    EXPECT_EQ(e.timer()->stage25m(), StageType25m::rapid3s);
    EXPECT_EQ(e.timer()->startButtonText(), "S7");

    StageTransition25m &transition = *e.stageTransition();
    ASSERT_TRUE(transition.isVisible());
    EXPECT_EQ(transition.title(), "Precision (4 min) Stage Complete");
    EXPECT_EQ(transition.stageScoreText(), QString::number(stageTotal, 'f', 1));
    EXPECT_EQ(transition.nextStageName(), "Rapid (3s)");
    EXPECT_EQ(transition.nextStageLine(), QStringLiteral("3 seconds per series \u2022 5 shots"));
    EXPECT_EQ(transition.hint(), "Take sighting shots on the RAPID FIRE target (larger rings) before starting.");
    EXPECT_EQ(transition.startLabel(), "START 3s");
    // Choosing start sends nothing yet. It closes this view and opens the start dialog, and only
    // START there sends the command.
    transition.chooseStart();
    EXPECT_FALSE(transition.isVisible());
    ASSERT_TRUE(e.startDialog()->isVisible());
    EXPECT_EQ(e.startDialog()->startLabel(), "START S7");
    e.startDialog()->start();
    EXPECT_EQ(commands25m().last(), R"({"START_SERIES":true,"SERIES_NUM":7,"RED_TIME":7,"GREEN_TIME":3,"MODE":"CYCLE"})");

    // The target's own stage report after the change is no change of phase for the flow...
    deliver(R"({"STATE":"STAGE_COMPLETE","STAGE":"3SEC"})");
    // The screen is already in that phase, so the report must not open the view a second time.
    EXPECT_FALSE(transition.isVisible());
    // ...and a COMPLETE after a stage end is a change again: series 7 ends.
    deliver(R"({"STATE":"COMPLETE"})");
    EXPECT_EQ(e.timer()->phase25m(), CompetitionPhase25m::seriesComplete);
    // The message has no SERIES, so the screen counts on by itself from 7 to 8.
    EXPECT_EQ(e.timer()->series25m(), 8);
}

// The standard pistol leaves its 150 s stage after series 4, not after 6 as the sport pistol does.
// It stays on the same course, so STAGE_CHANGE must be the one command sent.
TEST_F(Events25mTest, TheStandardPistolsPrecisionStageEndsAfterSeriesFourWithoutACourseChange)
{
    Events25m &e = open(MatchMode::match60, EventType::standardPistol25m);
    // The number in the message is enough; series 1 to 3 need not be played. No hit was filed
    // either, which is why the stage score reads 0.0 further down.
    feed25m(e, QStringLiteral(R"({"STATE":"COMPLETE","SERIES":4})"));
    EXPECT_EQ(commands25m(), QStringList{R"({"STAGE_CHANGE":"20SEC"})"});
    EXPECT_EQ(e.timer()->stage25m(), StageType25m::timed20s);
    EXPECT_EQ(e.stageTransition()->nextStageName(), "20 Seconds");
    EXPECT_EQ(e.stageTransition()->hint(), "You can take sighting shots before starting the next stage.");
    EXPECT_EQ(e.stageTransition()->stageScoreText(), "0.0");
    // The choice is carried over: the start dialog opens in its sighting form and not for series
    // 5.
    e.stageTransition()->chooseSighting();
    ASSERT_TRUE(e.startDialog()->isVisible());
    EXPECT_TRUE(e.startDialog()->sighting());
}

TEST_F(Events25mTest, RapidFireChangesStageAfterEachPairOfSeriesWithoutACourseChange)
{
    Events25m &e = open(MatchMode::match60, EventType::rapidFire25m);
    ASSERT_EQ(e.timer()->stage25m(), StageType25m::rapidFire8s);
    // The first series of a pair only completes the series. A stage ends with the second one.
    feed25m(e, QStringLiteral(R"({"STATE":"COMPLETE","SERIES":1})"));
    EXPECT_EQ(e.timer()->phase25m(), CompetitionPhase25m::seriesComplete);
    EXPECT_TRUE(commands25m().isEmpty());
    // Each pair holds the series that ends a stage and the token of the stage after it. After
    // series 6 the token goes back to 8SEC, because series 7 begins the second course.
    const std::pair<int, const char *> ends[] = {{2, "6SEC"}, {4, "4SEC"}, {6, "8SEC"}};
    for (const auto &[series, token] : ends) {
        // Jumps straight to the series that ends the stage, so series 3 and 5 are left out. The
        // GREEN between two COMPLETEs makes the second one a change of phase again.
        feed25m(e, QStringLiteral(R"({"STATE":"GREEN","SERIES":%1})").arg(series));
        feed25m(e, QStringLiteral(R"({"STATE":"COMPLETE","SERIES":%1})").arg(series));
        EXPECT_EQ(e.timer()->phase25m(), CompetitionPhase25m::stageComplete) << series;
        EXPECT_EQ(commands25m().last(), QStringLiteral(R"({"STAGE_CHANGE":"%1"})").arg(QLatin1String(token)));
        EXPECT_EQ(e.timer()->series25m(), series + 1);
    }
    // One STAGE_CHANGE for each of the three ends and nothing else.
    EXPECT_EQ(commands25m().size(), 3) << "no course change for rapid fire";
    EXPECT_EQ(e.timer()->stage25m(), StageType25m::rapidFire8s) << "the second course of 30 begins again at 8 s";
}

// With 30 shots, series 6 is the last. In a 60-shot match the same series would end the precision
// stage, so the end of the match has to come before the end of a stage.
TEST_F(Events25mTest, TheLastSeriesEndsTheMatchWithoutAStageChange)
{
    Events25m &e = open(MatchMode::match40, EventType::sportsPistol25m);
    feed25m(e, QStringLiteral(R"({"STATE":"GREEN","SERIES":6})"));
    for (int shot = 1; shot <= 5; ++shot)
        feed25m(e, QStringLiteral(R"({"S":%1,"X":0,"Y":0,"T":1})").arg(shot));
    // Read before the series ends, to compare the spoken total with what the book held at that
    // moment.
    const double total = match().book()->totalDecimalScore();
    feed25m(e, QStringLiteral(R"({"STATE":"COMPLETE","SERIES":6})"));
    EXPECT_EQ(e.timer()->phase25m(), CompetitionPhase25m::matchComplete);
    EXPECT_EQ(e.timer()->phaseLabel(), "END");
    EXPECT_TRUE(commands25m().isEmpty());
    EXPECT_FALSE(e.stageTransition()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return match().clock()->currentPhase() == MatchPhase::complete; }));
    ASSERT_TRUE(waitUntil([&] { return spoken().contains(matchCompleteText(total)); }));
    EXPECT_TRUE(appLog().contains(QStringLiteral("[HomeScreen] [INFO] 25m match complete")));

    // The target's MATCH_COMPLETE after it changes nothing more.
    deliver(R"({"STATE":"MATCH_COMPLETE"})");
    // The match is stored once. The target's own report of the end arrives after the screen's and
    // must not complete it again.
    EXPECT_EQ(store.completed.size(), 1);
}

TEST_F(Events25mTest, InPracticeNoStageEndsAndASightingSeriesKeepsTheSeriesNumber)
{
    Events25m &e = open(MatchMode::practice, EventType::standardPistol25m);
    // Five series, because in a match the fourth would end this event's first stage. In practice
    // it must pass like the others, with no command and no view. The messages carry no number, so
    // the screen counts by itself.
    for (int series = 1; series <= 5; ++series) {
        feed25m(e, QStringLiteral(R"({"STATE":"GREEN"})"));
        feed25m(e, QStringLiteral(R"({"STATE":"COMPLETE"})"));
        EXPECT_EQ(e.timer()->phase25m(), CompetitionPhase25m::seriesComplete);
        EXPECT_EQ(e.timer()->series25m(), series + 1);
    }
    EXPECT_TRUE(commands25m().isEmpty());
    EXPECT_FALSE(e.stageTransition()->isVisible());

    // A sighting series: the cue, "Stop" and its (empty) total, and the series number stays.
    e.start25mSighting();
    // START in the sighting dialog marks the series as a sighting on the screen, although none of
    // the messages below says so.
    e.startDialog()->start();
    feed25m(e, QStringLiteral(R"({"STATE":"GREEN"})"));
    feed25m(e, QStringLiteral(R"({"S":1,"X":0,"Y":0,"T":1})"));
    haptics.clear();
    const int before = int(spoken().size());
    feed25m(e, QStringLiteral(R"({"STATE":"COMPLETE"})"));
    EXPECT_EQ(haptics.calls(), QStringList{QStringLiteral("heavyImpact")});
    ASSERT_TRUE(waitUntil([&] { return engine->spoken().size() >= before + 2; }));
    // The hit was a dead-centre one, but sighting shots do not count in the total, so 0.0 is
    // spoken after the stop.
    EXPECT_EQ(engine->spoken().mid(before, 2), (QStringList{stopText(), SeriesTotalText::spoken(0.0)}));
    EXPECT_EQ(e.timer()->series25m(), 6);
    EXPECT_EQ(e.timer()->startButtonText(), "S6");
    EXPECT_EQ(match().book()->matchShotsFired(), 0);
}

// A target numbers a sighting series its own way (0, or nothing): the start button still offers
// the match series that is due, before the first series and after a stage change alike.
TEST_F(Events25mTest, TheSeriesNumberATargetGivesASightingSeriesLeavesTheDueSeries)
{
    struct Case
    {
        // What the target sends when the sighting series gets ready; the second field is what it
        // sends at the end.
        const char *ready;
        const char *complete;
    };
    // Three habits of a target: SERIES 0 with the sighting flag, the flag without a number, and
    // SERIES 0 without the flag. In the last one the screen can know of the sighting only from its
    // own START.
    const Case cases[] = {
        {R"({"STATE":"READY","SERIES":0,"SHOTS":0,"SIGHTING":true})", R"({"STATE":"COMPLETE","SERIES":0,"SHOTS":3,"SIGHTING":true})"},
        {R"({"STATE":"READY","SHOTS":0,"SIGHTING":true})", R"({"STATE":"COMPLETE","SHOTS":3,"SIGHTING":true})"},
        {R"({"STATE":"READY","SERIES":0})", R"({"STATE":"COMPLETE","SERIES":0})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.complete);
        // Ends the session of the case before, so each one starts again at series 1 with nothing
        // filed.
        state.reset();
        Events25m &e = open(MatchMode::match60, EventType::standardPistol25m, false);
        // START in the open sighting dialog, and the target's sighting series to its end.
        const auto sighting = [&] {
            // Needs the dialog to be open in its sighting form already, so each call below comes
            // after an action that opens it.
            e.startDialog()->start();
            feed25m(e, QString::fromLatin1(c.ready));
            feed25m(e, QStringLiteral(R"({"STATE":"GREEN"})"));
            feed25m(e, QString::fromLatin1(c.complete));
        };
        EXPECT_EQ(e.timer()->startButtonText(), "SIGHT");
        e.startPressed();
        sighting();
        EXPECT_EQ(e.timer()->series25m(), 1);
        EXPECT_EQ(e.timer()->startButtonText(), "S1");
        e.startPressed();
        EXPECT_EQ(e.startDialog()->title(), "Start Series 1");

        // Series 1 to 4 end the 150 s stage; a sighting before series 5 leaves it due.
        e.startDialog()->cancel();
        // READY stands between two COMPLETEs, so each COMPLETE is a change of phase and ends its
        // series. The false flag makes clear that these are match series.
        for (int series = 1; series <= 4; ++series) {
            feed25m(e, QStringLiteral(R"({"STATE":"READY","SERIES":%1,"SIGHTING":false})").arg(series));
            feed25m(e, QStringLiteral(R"({"STATE":"COMPLETE","SERIES":%1,"SIGHTING":false})").arg(series));
        }
        ASSERT_TRUE(e.stageTransition()->isVisible());
        e.stageTransition()->chooseSighting();
        sighting();
        // The stage change had moved the number to 5. The sighting series that followed neither
        // counts as series 5 nor sets the number back to 0.
        EXPECT_EQ(e.timer()->series25m(), 5);
        EXPECT_EQ(e.timer()->startButtonText(), "S5");
    }
}

TEST_F(Events25mTest, RedSpeaksAttentionOnceAndTheTargetsOwnEndsTriggerNothing)
{
    Events25m &e = open(MatchMode::match60, EventType::standardPistol25m);
    deliver(R"({"STATE":"RED","C":7})");
    // The same phase again with a new countdown: the time moves on, but the word is not spoken a
    // second time.
    deliver(R"({"STATE":"RED","C":6})");
    ASSERT_TRUE(waitUntil([&] { return spoken().contains(attentionText()); }));
    EXPECT_EQ(spoken().count(attentionText()), 1);

    // These ends are the target's own reports. They change the phase shown, but the stage view,
    // the commands and the end of the match come only from the screen's own reading of a COMPLETE.
    deliver(R"({"STATE":"STAGE_COMPLETE","SERIES":4})");
    deliver(R"({"STATE":"MATCH_COMPLETE","SERIES":12})");
    EXPECT_FALSE(e.stageTransition()->isVisible());
    EXPECT_NE(match().clock()->currentPhase(), MatchPhase::complete);
    EXPECT_TRUE(commands25m().isEmpty());
    EXPECT_FALSE(e.timer()->startButtonVisible());
    EXPECT_EQ(e.timer()->phaseLabel(), "END");
}

TEST_F(Events25mTest, WithScoreAnnouncementsOffTheSeriesTotalIsSilentAndStopIsSpoken)
{
    // Turned off before the session opens. The setting silences the spoken scores but not the
    // commands to the shooter, so the stop must still be heard.
    announcer->setAnnounceScores(false);
    Events25m &e = open(MatchMode::practice, EventType::standardPistol25m);
    feed25m(e, QStringLiteral(R"({"STATE":"COMPLETE"})"));
    ASSERT_TRUE(waitUntil([&] { return spoken().contains(stopText()); }));
    EXPECT_FALSE(spoken().contains(SeriesTotalText::spoken(0.0)));
}

TEST_F(Events25mTest, ASeriesWithHitsMissingStillHandsTheNextSeriesItsOwnPlace)
{
    Events25m &e = open(MatchMode::match60, EventType::standardPistol25m);
    feed25m(e, QStringLiteral(R"({"STATE":"GREEN","SERIES":1})"));
    // Three shots leave series 1 two short of five, so the book cannot tell from the count that
    // the series is over.
    for (int shot = 1; shot <= 3; ++shot) // two hits missed the target
        feed25m(e, QStringLiteral(R"({"S":%1,"X":0,"Y":0,"T":1})").arg(shot));
    feed25m(e, QStringLiteral(R"({"STATE":"COMPLETE","SERIES":1})"));
    feed25m(e, QStringLiteral(R"({"STATE":"GREEN","SERIES":2})"));
    // If the series were filled by count alone, this hit would become the fourth shot of series 1.
    // The end of series 1 and the number 2 in the GREEN must move it on.
    feed25m(e, QStringLiteral(R"({"S":1,"X":0,"Y":0,"T":1})"));
    // Stops here if there is no second series, since the checks below read index 1.
    ASSERT_GE(match().book()->series().size(), 2);
    EXPECT_EQ(match().book()->series()[0].shots.size(), 3);
    EXPECT_EQ(match().book()->series()[1].shots.size(), 1) << "series 2's hit is filed in series 2";
}

// The player's settings on the target, through the scoring screen's state: the fake target on
// the wire records what it receives, stamped with the virtual clock, and the player's row is a
// real database file.

#include "scoring_screen/home_screen_state.h"

#include "screen_services.h"

#include "announce/announcement_controls_state.h"
#include "announce/announcement_service.h"
#include "announce/tabata_service.h"
#include "announce/training_controls_modal_state.h"
#include "scoring_screen/link_supervision.h"
#include "scoring_screen/message_log.h"
#include "core/app_logger.h"
#include "core/clock.h"
#include "core/guarded_zone.h"
#include "data/database_helper.h"
#include "data/settings_service.h"
#include "link/device_detection_service.h"
#include "link/tcp_link_transport.h"
#include "match/match_store.h"
#include "platform/recording_speech_engine.h"
#include "scoring_screen/player_settings.h"
#include "scoring_screen/player_settings_store.h"
#include "scoring_screen/programme_modes.h"
#include "scoring_screen/training_and_lanes.h"

#include "database_test_access.h"
#include "fake_target.h"
#include "test_environment.h"
#include "wait.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The gaps the timelines assert (30, 50, 100 and 130 ms) are all multiples of this step, so a send
// due at such a gap falls on the end of a step and its arrival is stamped before the clock moves
// on.
constexpr int kStepMs = 10;

// Builds a player in memory; stored() gives him a row. The id is part of the name, so a log line
// such as ">> Player profile loaded: Asha p2" tells two players apart, and open() can wait for the
// right one.
Player shooter(const QString &id, const HardwarePreferences &hardware = {}, int followThrough = 3)
{
    Player player(QStringLiteral("Asha ") + id, 30, false, false, QStringLiteral("1357"));
    player.id = id;
    player.hardwarePreferences = hardware;
    player.trainingPreferences.followThroughDuration = followThrough;
    return player;
}

// The arguments are positional and mostly plain ints, so mind their order: hardware(75, false,
// 300, 15, 1, 2) is LED 75, unstepped paper with time 300, step time 15, step count 1, economy 2.
HardwarePreferences hardware(int led, bool stepped, int paperTime, int stepTime, int stepCount, int eco)
{
    HardwarePreferences h;
    h.ledBrightness = led;
    h.useV2Paper = stepped;
    h.paperTime = paperTime;
    h.stepTime = stepTime;
    h.stepCount = stepCount;
    h.paperEco = eco;
    return h;
}

} // namespace

// Runs a real screen state between two observable ends: a database row and a fake target reached
// over loopback TCP. A test usually calls stored(), then open(), then connectTarget(), then
// advance(), because the later helpers dereference the state that open() builds. Results are read
// from the target's received objects, the screen's message log and the row itself.
class PlayerSettingsTest : public TempHomeTest
{
protected:
    // SetUp registers this object's address as the service instance. Being the first member, it is
    // destroyed after all the other members of the fixture.
    DeviceDetectionService detection;

    // The base class sets up first, because the database below is created under appDataPath().
    void SetUp() override
    {
        TempHomeTest::SetUp();
        AppLogger::initialize();
        DeviceDetectionService::setInstance(&detection);
        // No port is given here; connectTarget() reads the actual one back from the target.
        ASSERT_TRUE(target.listen(QHostAddress::LocalHost));
        // connectTarget() waits for the device info this answer provides, so without it every
        // connecting test would time out.
        target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 4")"), QByteArrayLiteral("Lane 4"));
        // The database comes before the two stores, which are built on its sessions() and
        // players().
        database = std::make_unique<DatabaseHelper>(QDir(appDataPath()).filePath(QStringLiteral("tarvex.db")));
        matchStore = std::make_unique<DatabaseMatchStore>(database->sessions());
        playerStore = std::make_unique<DatabasePlayerSettingsStore>(database->players());
        auto engine = std::make_unique<RecordingSpeechEngine>();
        // The raw pointer is taken before the move, because the announcer owns the engine from
        // then on. It stays valid until TearDown resets the announcer.
        speech = engine.get();
        // Hazel is the only en-GB voice here, which is what lets a test recognise that the UK
        // choice reached the engine.
        speech->setVoices({{QStringLiteral("kal"), QStringLiteral("en_US")},
                           {QStringLiteral("Ravi"), QStringLiteral("en-IN")},
                           {QStringLiteral("Hazel"), QStringLiteral("en-GB")}});
        announcer = std::make_unique<AnnouncementService>(std::move(engine));
        QCoreApplication::processEvents();
    }
    // Tears down from user to used: the state holds pointers to the announcer and the stores, and
    // the stores rest on the database. The base class goes last, after the database under its
    // directory is closed.
    void TearDown() override
    {
        state.reset();
        announcer.reset();
        playerStore.reset();
        matchStore.reset();
        database.reset();
        TempHomeTest::TearDown();
    }

    // Waits for the insert to finish, so the row exists before open() makes the screen read it.
    Player stored(const Player &player)
    {
        runTask(database->players().insertPlayer(player));
        return player;
    }

    // Opens the screen for `player` and waits until his profile has loaded.
    HomeScreenState &open(const std::optional<Player> &player)
    {
        MatchConfig config = MatchConfig::fromMode(MatchMode::practice, player);
        config.eventType = EventType::airRifle10m;
        // The services are borrowed pointers, so the fixture's objects must outlive the state. On
        // a second open() the new state is built before the assignment destroys the old one; a
        // test that wants no overlap resets the state first.
        state = std::make_unique<HomeScreenState>(config, std::nullopt,
                                                  withStandIns(HomeScreenState::Services{.store = matchStore.get(),
                                                                            .transports = &transports,
                                                                            .announcer = announcer.get(),
                                                                            .settings = &settingsStore,
                                                                            .playerStore = playerStore.get()}));
        state->initState();
        if (player) {
            // The profile loads asynchronously and this log line marks its end; without a player
            // there is nothing to wait for. EXPECT is used because a gtest ASSERT cannot stand in
            // a function that returns a value.
            EXPECT_TRUE(waitUntil([&] { return logged(QStringLiteral(">> Player profile loaded: ") + player->name); }));
        }
        return *state;
    }
    // Valid only after open(), since it dereferences the state.
    PlayerSettings &settings() { return *state->playerSettings(); }

    // Connects and waits until the target has identified itself and got what followed at once.
    void connectTarget()
    {
        LinkSupervision &link = *state->linkSupervision();
        link.setIpAddress(QStringLiteral("127.0.0.1"));
        link.setPort(target.port());
        // The task ends once the link is up, but the identification arrives later as a message of
        // its own, hence the separate wait for the device info. The closing settle() makes sure
        // that what was sent at zero delay is already in the target's list when a test takes an
        // index into it.
        runTask(link.connectToTarget(TargetType::airRifle, EventType::airRifle10m));
        // A failing ASSERT in this helper leaves only the helper; the calling test carries on with
        // its next line.
        ASSERT_TRUE(link.isConnected());
        ASSERT_TRUE(waitUntil([&] { return link.connectionHandler()->deviceInfo().has_value(); }));
        settle();
    }

    // Compares the whole line, so the expected text must match exactly, including the ">> "
    // prefix.
    bool logged(const QString &line) const { return state->messageLog()->messages().contains(line); }
    // Matches a fragment, for lines whose remainder varies and for proving that no line of a kind
    // was written at all.
    bool loggedPart(const QString &part) const
    {
        for (const QString &line : state->messageLog()->messages())
            if (line.contains(part))
                return true;
        return false;
    }
    QString appLog() const
    {
        // Log writes may still be pending when a test looks, so the file is read only after they
        // have been flushed.
        AppLogger::waitForPendingWrites();
        return readTextFile(AppLogger::appLogPath());
    }

    // The objects the link has written so far, by its own echo lines.
    qsizetype sentObjects() const
    {
        // settle() depends on these two prefixes: if the wording of the echo lines changes, the
        // count stops matching what the target receives and the wait fails. "Sent test command: "
        // starts with neither prefix and is not counted.
        qsizetype n = 0;
        for (const QString &line : state->messageLog()->messages())
            if (line.startsWith(QStringLiteral("Sent: ")) || line.startsWith(QStringLiteral(">> SENT: ")))
                ++n;
        return n;
    }
    // Waits until the target has received every object the link wrote.
    void settle() { ASSERT_TRUE(waitUntil([&] { return target.receivedMessages().size() == sentObjects(); })); }
    // Moves the virtual clock in small steps, letting each step's writes arrive before the next.
    void advance(int ms)
    {
        // The target stamps a message with the virtual time at its arrival. One jump of 200 ms
        // could let the clock run ahead of the socket, so that a send due at 50 carried a later
        // time; settling after each 10 ms step ties every arrival to its own step. A length that
        // is no multiple of the step is rounded up.
        for (int done = 0; done < ms; done += kStepMs) {
            advanceAfterWork(clock.clock(), kStepMs);
            settle();
        }
    }
    // What the target received from message `from` on: "<ms after the first> <object>".
    QStringList timeline(qsizetype from) const
    {
        // Times are relative to message `from`, so the first entry starts with "0" whatever the
        // clock reads: arrivals at t and t + 50 become "0 ..." and "50 ...". If nothing arrived
        // from that index on, the loop does not run and the list is empty.
        QStringList lines;
        const QList<FakeTarget::Received> &received = target.receivedMessages();
        for (qsizetype i = from; i < received.size(); ++i)
            lines << QStringLiteral("%1 %2").arg(received[from].time.msecsTo(received[i].time)).arg(QString::fromUtf8(received[i].data));
        return lines;
    }
    // Goes to the database directly, so a test can tell a stored value from one that changed only
    // in the screen's memory. The result is empty when the row is missing.
    std::optional<Player> reread(const QString &id) { return runTask(database->players().getPlayerById(id)); }

    ScopedVirtualClock clock;
    FakeTarget target;
    TcpLinkTransportFactory transports;
    SettingsService settingsStore;
    std::unique_ptr<DatabaseHelper> database;
    std::unique_ptr<DatabaseMatchStore> matchStore;
    std::unique_ptr<DatabasePlayerSettingsStore> playerStore;
    // Not owned: it points into the engine held by the announcer.
    RecordingSpeechEngine *speech = nullptr;
    std::unique_ptr<AnnouncementService> announcer;
    // Null until open() is called, and declared last so that it is destroyed before the services
    // it points to.
    std::unique_ptr<HomeScreenState> state;
};

TEST_F(PlayerSettingsTest, TheTargetGetsThePlayersSettingsWhenItIdentifiesItself50MillisecondsApart)
{
    struct Case
    {
        const char *name;
        HardwarePreferences hardware;
        QStringList expected;
    };
    // Stepped paper sends PAPER_TIME 0 with the step values, so the stored 250 does not appear on
    // the wire; the older mode sends its paper time alone. Economy adds a third object, 50 ms
    // after the second, when it is not 0.
    const Case cases[] = {
        {"stepped paper, no economy",
         hardware(75, true, 250, 15, 1, 0),
         {R"(0 {"LED_BRIGHT":75})", R"(50 {"PAPER_TIME":0,"STEP_TIME":15,"STEP_COUNT":1})"}},
        {"paper economy",
         hardware(60, true, 250, 15, 1, 2),
         {R"(0 {"LED_BRIGHT":60})", R"(50 {"PAPER_TIME":0,"STEP_TIME":15,"STEP_COUNT":1})", R"(100 {"PAPER_ECO":2})"}},
        {"older paper mode", hardware(75, false, 300, 15, 1, 0), {R"(0 {"LED_BRIGHT":75})", R"(50 {"PAPER_TIME":300})"}},
    };
    // All cases share one database, so each needs a player id of its own: p1, p2, p3.
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Player player = stored(shooter(QStringLiteral("p%1").arg(++n), c.hardware));
        // The fake target outlives the cases while each case opens a new state. settle() compares
        // the target's total with the new screen's log, and timeline(1) counts from the
        // identification request, so both need a list that starts empty.
        target.clearReceived();
        // The match was chosen with an older copy of the player: the screen reads him again.
        open(player.copyWith(PlayerChanges{.hardwarePreferences = hardware(1, true, 250, 1, 1, 0)}));
        EXPECT_EQ(target.receivedMessages().size(), 0) << "nothing goes out before a link";
        connectTarget();
        ASSERT_GE(target.receivedMessages().size(), 2);
        // Message 0 is the request for identification, so the settings start at index 1.
        EXPECT_EQ(target.receivedMessages()[0].data, QByteArrayLiteral(R"({"ECHO":1})"));
        // Runs well beyond the last expected send at 100 ms, so an unexpected extra object would
        // show up in the timeline too.
        advance(200);
        EXPECT_EQ(timeline(1), c.expected);
        EXPECT_TRUE(logged(QStringLiteral(">> Player settings synced to hardware")));
        // Closes this case's screen and link before the next open() builds another.
        state.reset();
    }
}

TEST_F(PlayerSettingsTest, AProfileLoadStopsEveryTrainingAidThenPushesTheSettings100MillisecondsLater)
{
    const Player first = stored(shooter(QStringLiteral("p1")));
    const Player second = stored(shooter(QStringLiteral("p2"), hardware(40, false, 300, 15, 1, 0)));
    open(first);
    connectTarget();
    // Lets the first player's own push finish; otherwise its delayed paper object would land among
    // the messages checked below.
    advance(200);
    const qsizetype from = target.receivedMessages().size();

    // Spawned and not awaited, because the load pauses on virtual timers that move only when
    // advance() runs. Waiting for it here would leave nobody to move the clock.
    GuardedZone::spawn(settings().loadProfileSettings(second));
    settle();
    advance(500);
    // The eight stops go out 30 ms apart, from 0 to 210. The pause after the last one still
    // counts, so the push starts at 210 + 30 + 100 = 340, and the paper time follows 50 ms later.
    // This player has economy 0, so no PAPER_ECO is sent.
    EXPECT_EQ(timeline(from), (QStringList{
                                  R"(0 {"TABATA_ENABLE":0})",
                                  R"(30 {"STAMINA_ENABLE":0})",
                                  R"(60 {"TABATA_WARN_ON":0})",
                                  R"(90 {"TABATA_WARN_OFF":0})",
                                  R"(120 {"TABATA_ON":0})",
                                  R"(150 {"TABATA_REST":0})",
                                  R"(180 {"STAMINA_HOLD_TIME":0})",
                                  R"(210 {"FOLLOW_THROUGH":0})",
                                  R"(340 {"LED_BRIGHT":40})",
                                  R"(390 {"PAPER_TIME":300})",
                              }));
    EXPECT_EQ(state->playerSettings()->currentPlayer()->id, second.id);
    EXPECT_TRUE(logged(QStringLiteral(">> All training modes stopped")));
    EXPECT_TRUE(logged(QStringLiteral(">> Player profile loaded: Asha p2")));
    // shooter() sets no announcement preferences, so this line shows the defaults.
    EXPECT_TRUE(logged(QStringLiteral(">> Audio settings loaded: Scores + Stages (Indian Male)")));
}

TEST_F(PlayerSettingsTest, AProfileLoadedWhileDisconnectedSendsNothingAndKeepsTheTrainingState)
{
    const Player first = stored(shooter(QStringLiteral("p1")));
    const Player second = stored(shooter(QStringLiteral("p2")));
    open(first);
    // Rhythm is switched on by hand so that a reset during the load would be noticed; a fresh
    // training state could not show the difference.
    state->training()->setSessionTrainingState(SessionTrainingState{}.withRhythm(true));
    // Can be awaited directly, unlike the load over a live link: with nothing to send, it finishes
    // without the clock moving.
    runTask(settings().loadProfileSettings(second));
    EXPECT_EQ(state->playerSettings()->currentPlayer()->id, second.id);
    EXPECT_TRUE(logged(QStringLiteral(">> Player profile loaded: Asha p2")));
    EXPECT_TRUE(state->training()->rhythm());
    EXPECT_FALSE(logged(QStringLiteral(">> All training modes stopped")));
    EXPECT_EQ(target.receivedMessages().size(), 0);
}

TEST_F(PlayerSettingsTest, TheFollowThroughSwitchSendsAndStoresTheTimeAndOffStoresZero)
{
    // Starts from a stored duration of 0, the case in which switching on has to find a duration
    // elsewhere.
    const Player player = stored(shooter(QStringLiteral("p1"), {}, 0));
    open(player);
    connectTarget();
    advance(200);
    // Gives the switch a rival aid to clear, checked further down.
    state->training()->setSessionTrainingState(SessionTrainingState{}.withRhythm(true));

    qsizetype from = target.receivedMessages().size();
    GuardedZone::spawn(settings().setFollowThrough(true));
    settle();
    // Just past the 50 ms pause that separates the stops from the FOLLOW_THROUGH object.
    advance(60);
    ASSERT_TRUE(waitUntil([&] { return state->training()->followThrough(); }));
    // Here the five stops leave together at 0, without the 30 ms spacing of a profile load, and
    // the new value follows after 50 ms.
    EXPECT_EQ(timeline(from), (QStringList{R"(0 {"TABATA_ENABLE":0})", R"(0 {"STAMINA_ENABLE":0})", R"(0 {"TABATA_ON":0})",
                                           R"(0 {"TABATA_REST":0})", R"(0 {"STAMINA_HOLD_TIME":0})",
                                           R"(50 {"FOLLOW_THROUGH":3})"}))
        << "a stored 0 switches on with 3 seconds";
    EXPECT_FALSE(state->training()->rhythm());
    EXPECT_TRUE(logged(QStringLiteral(">> Follow Through enabled: 3s")));
    EXPECT_EQ(reread(player.id)->trainingPreferences.followThroughDuration, 3);
    // The player held in memory must agree with the row, since later saves and panels start from
    // him.
    EXPECT_EQ(state->playerSettings()->currentPlayer()->trainingPreferences.followThroughDuration, 3);

    from = target.receivedMessages().size();
    // Switching off sends one object with no pause, so the task can be awaited without moving the
    // clock.
    runTask(settings().setFollowThrough(false));
    settle();
    EXPECT_EQ(timeline(from), QStringList{R"(0 {"FOLLOW_THROUGH":0})"});
    EXPECT_FALSE(state->training()->followThrough());
    EXPECT_TRUE(logged(QStringLiteral(">> Follow Through disabled")));
    // Storing 0 is also how "off" is remembered: the next switch on starts from the same value as
    // this test did and gets 3 seconds again.
    EXPECT_EQ(reread(player.id)->trainingPreferences.followThroughDuration, 0);
}

TEST_F(PlayerSettingsTest, TheTrainingPanelsRhythmStopRestoresFollowThrough100MillisecondsLater)
{
    // A duration of 4 differs from the fallback of 3, so the restored value can only have come
    // from the player.
    const Player player = stored(shooter(QStringLiteral("p1"), {}, 4));
    open(player);
    connectTarget();
    advance(200);

    // The caller owns the returned panel, so it is put in a unique_ptr at once.
    std::unique_ptr<TrainingControlsModalState> panel(settings().showTrainingControlsModal(std::nullopt));
    panel->open();
    panel->startRhythm();
    settle();
    ASSERT_TRUE(state->training()->rhythm());
    // Both the flag and the countdown must be on beforehand, or the stop below would prove
    // nothing.
    ASSERT_TRUE(state->training()->tabataService()->stateNotifier()->value().isEnabled) << "the screen's countdown runs";

    const qsizetype from = target.receivedMessages().size();
    panel->stopRhythm();
    settle();
    // The flag drops before the clock moves, while the restore is still waiting for its 100 ms.
    EXPECT_FALSE(state->training()->rhythm());
    advance(150);
    // A rhythm stop clears the rhythm keys, including both warnings, and leaves the stamina keys
    // alone. The five zeros leave together and the player's 4 seconds follow at 100.
    EXPECT_EQ(timeline(from), (QStringList{R"(0 {"TABATA_ENABLE":0})", R"(0 {"TABATA_WARN_ON":0})",
                                           R"(0 {"TABATA_WARN_OFF":0})", R"(0 {"TABATA_ON":0})", R"(0 {"TABATA_REST":0})",
                                           R"(100 {"FOLLOW_THROUGH":4})"}));
    EXPECT_TRUE(state->training()->followThrough());
    EXPECT_TRUE(logged(QStringLiteral(">> Follow Through auto-restored: 4s")));

    // The panel's own follow-through object: the screen's record and player follow, in memory.
    panel->selectFollowThroughOption(0);
    // The flag and the player in memory have changed by the time the call returns; the row follows
    // later, which is why it is polled.
    EXPECT_FALSE(state->training()->followThrough());
    EXPECT_EQ(state->playerSettings()->currentPlayer()->trainingPreferences.followThroughDuration, 0);
    // The panel stores the record itself (the training column alone).
    ASSERT_TRUE(waitUntil([&] { return reread(player.id)->trainingPreferences.followThroughDuration == 0; }));
}

TEST_F(PlayerSettingsTest, TheTargetsEndOfCycleMovesAProgressiveDrillOnUntilItStops)
{
    const Player player = stored(shooter(QStringLiteral("p1"), {}, 0));
    open(player);
    connectTarget();
    advance(200);
    // With isPyramid false the hold time climbs from 10 towards 30 in steps of 1.
    settings().handleStaminaStarted({.minHoldTime = 10, .maxHoldTime = 30, .stepIncrement = 1, .isPyramid = false,
                                     .alertTime = 1, .restTime = 15, .fireTime = 5});
    EXPECT_EQ(state->training()->staminaMode(), StaminaMode::progressive);

    qsizetype from = target.receivedMessages().size();
    // The target reports the end of a cycle, and the screen must answer with the next one
    // unprompted.
    target.send(FakeTarget::trainingMessage("TABATA_OFF"));
    ASSERT_TRUE(target.waitForMessages(from + 1));
    // The hold time goes from 10 to 10 + 1 = 11. The other values repeat the drill's settings:
    // alert 1 as TABATA_WARN_ON, fire 5 as TABATA_ON and rest 15 as TABATA_REST.
    EXPECT_EQ(target.receivedMessages()[from].data,
              QByteArrayLiteral(R"({"STAMINA_HOLD_TIME":11,"TABATA_WARN_ON":1,"TABATA_WARN_OFF":0,"TABATA_ON":5,"TABATA_REST":15,"STAMINA_ENABLE":1})"));
    EXPECT_TRUE(logged(QStringLiteral(">> Progressive Cycle 1: Hold 10s -> 11s")));

    // The panel's stamina stop ends the drill; a later end of cycle sends nothing.
    settings().sendTrainingSettings(TrainingCommands::singleZero(TrainingCommands::staminaEnableKey));
    // Passing on the zero for the stamina key also ends the drill in the screen: the mode and the
    // progression are cleared without waiting for an answer from the target.
    EXPECT_EQ(state->training()->staminaMode(), StaminaMode::off);
    EXPECT_FALSE(state->training()->staminaProgressionState());
    settle();
    // From here on this counts written objects, not received ones. A wrong reply would show in the
    // link's own log even if it had not reached the target yet.
    from = sentObjects();
    // One connection keeps its messages in order, so this one is handled before the version
    // message sent after it.
    target.send(FakeTarget::trainingMessage("TABATA_OFF"));
    // A later message marks when the end of cycle has been handled.
    target.send(FakeTarget::versionMessage("9.9.9"));
    ASSERT_TRUE(waitUntil([&] { return loggedPart(QStringLiteral("9.9.9")); }));
    EXPECT_EQ(sentObjects(), from);
}

TEST_F(PlayerSettingsTest, TheLedAndPaperPanelsSaveIntoThePlayersHardwareColumn)
{
    // No target is connected in this test, so the saves must work without a link.
    const Player player = stored(shooter(QStringLiteral("p1"), hardware(75, false, 300, 15, 1, 2)));
    open(player);

    runTask(settings().saveLedBrightness(40));
    // Read through a second service object, which shows that the value was stored and not merely
    // held by the one the screen uses.
    EXPECT_EQ(SettingsService().getLedBrightness(), 40);
    EXPECT_EQ(settings().ledBrightness(), 40);
    EXPECT_TRUE(logged(QStringLiteral("LED brightness saved: 40%")));
    // Only the brightness differs from the player's original values: saving one field must carry
    // the others over.
    EXPECT_EQ(reread(player.id)->hardwarePreferences, hardware(40, false, 300, 15, 1, 2));
    EXPECT_EQ(state->playerSettings()->currentPlayer()->hardwarePreferences.ledBrightness, 40);

    struct Case
    {
        const char *sent;
        HardwarePreferences expected;
    };
    // The cases build on each other, since every save starts from the row the previous one left.
    // PAPER_TIME 0 alone keeps the stored 300, and PAPER_ECO leaves the economy at 2. A positive
    // paper time switches to the older mode, here 180. STEP_TIME alone switches back to stepped
    // paper with a count of 1. A value of the wrong type, "9" or 2.5, drops the whole object: the
    // STEP_COUNT 3 beside "9" is not taken either.
    const Case cases[] = {
        {R"({"PAPER_TIME":0,"STEP_TIME":20,"STEP_COUNT":2})", hardware(40, true, 300, 20, 2, 2)},
        {R"({"PAPER_TIME":0})", hardware(40, true, 300, 20, 2, 2)},
        {R"({"PAPER_ECO":5})", hardware(40, true, 300, 20, 2, 2)},
        {R"({"PAPER_TIME":180})", hardware(40, false, 180, 20, 2, 2)},
        {R"({"STEP_TIME":12})", hardware(40, true, 180, 12, 1, 2)},
        {R"({"STEP_TIME":"9","STEP_COUNT":3})", hardware(40, true, 180, 12, 1, 2)},
        {R"({"PAPER_TIME":2.5})", hardware(40, true, 180, 12, 1, 2)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sent);
        runTask(settings().savePaperToPlayerProfile(nlohmann::ordered_json::parse(c.sent)));
        EXPECT_EQ(reread(player.id)->hardwarePreferences, c.expected);
        EXPECT_EQ(state->playerSettings()->currentPlayer()->hardwarePreferences, c.expected);
    }

}

TEST_F(PlayerSettingsTest, SavesThatUpdateNoRowAreReportedAsFailuresAndChangeNothing)
{
    // The player of the preset has no row (deleted since the match was chosen).
    const Player player = shooter(QStringLiteral("gone"), hardware(75, true, 250, 15, 1, 0), 3);
    // The profile load still completes without a row, leaving the preset's copy of the player in
    // place.
    open(player);
    // A copy, not a reference: the object behind currentPlayer() is what the failed saves might
    // alter.
    const Player before = *state->playerSettings()->currentPlayer();
    const VoicePreferences voiceBefore = VoicePreferences::defaultPreferences();

    runTask(settings().saveLedBrightness(20));
    EXPECT_TRUE(logged(QStringLiteral("⚠️ Warning: Could not save LED brightness to the player profile")));
    EXPECT_FALSE(logged(QStringLiteral("LED brightness saved: 20%")));

    // A successful save would store 400 and leave stepped mode, so the unchanged hardware
    // preferences at the end prove that nothing slipped into memory.
    runTask(settings().savePaperToPlayerProfile(nlohmann::ordered_json::parse(R"({"PAPER_TIME":400})")));
    EXPECT_TRUE(logged(QStringLiteral("⚠️ Warning: Could not save paper settings to the player profile")));

    runTask(settings().saveVoicePreferences({.gender = QStringLiteral("female"), .accent = QStringLiteral("uk")}));
    EXPECT_TRUE(logged(QStringLiteral("⚠️ Warning: Could not save voice settings")));
    EXPECT_EQ(announcer->getCurrentPreferences().voicePreferences, voiceBefore) << "the voice is applied only once stored";

    // The save reads its values from the announcer, so the announcer is changed first. After the
    // failure the player's copy must still hold the old choice.
    announcer->setAnnounceScores(false);
    runTask(settings().saveAnnouncementPreferences());
    EXPECT_TRUE(logged(QStringLiteral("⚠️ Warning: Could not save audio settings")));
    EXPECT_FALSE(loggedPart(QStringLiteral(">> Audio settings saved")));

    // Its failure is checked in the application log below.
    runTask(settings().saveFollowThroughToProfile(7));

    EXPECT_EQ(state->playerSettings()->currentPlayer()->hardwarePreferences, before.hardwarePreferences);
    EXPECT_EQ(state->playerSettings()->currentPlayer()->announcementPreferences, before.announcementPreferences);
    EXPECT_EQ(state->playerSettings()->currentPlayer()->trainingPreferences.followThroughDuration, 3);
    // Read once, after all the failing saves, so a single flush covers every entry looked for.
    const QString log = appLog();
    EXPECT_TRUE(log.contains(QStringLiteral("[HomeScreen] [ERROR] No rows updated for player: gone")));
    EXPECT_TRUE(log.contains(QStringLiteral("Error saving follow through: No rows updated for player: gone")));
    EXPECT_TRUE(log.contains(QStringLiteral("Error saving voice preferences: No rows updated for player: gone")));
}

TEST_F(PlayerSettingsTest, VoiceAndAnnouncementChoicesAreStoredInTheAnnouncementColumn)
{
    const Player player = stored(shooter(QStringLiteral("p1")));
    open(player);
    EXPECT_EQ(settings().currentVoicePreferences(), VoicePreferences::defaultPreferences());

    const VoicePreferences voice{.gender = QStringLiteral("female"), .accent = QStringLiteral("uk")};
    runTask(settings().saveVoicePreferences(voice));
    EXPECT_TRUE(logged(QStringLiteral(">> Voice changed to: UK Female")));
    EXPECT_EQ(reread(player.id)->announcementPreferences.voicePreferences, voice);
    EXPECT_EQ(settings().currentVoicePreferences(), voice);
    // Storing is not enough: the choice must also have reached the speech engine.
    EXPECT_EQ(speech->selectedVoice().name, QStringLiteral("Hazel"));

    announcer->setAnnounceScores(false);
    runTask(settings().saveAnnouncementPreferences());
    // With scores off only "Stages" is listed, and the voice stored a moment earlier is still
    // named, so the two saves do not overwrite each other.
    EXPECT_TRUE(logged(QStringLiteral(">> Audio settings saved: Stages (UK Female)")));
    EXPECT_FALSE(reread(player.id)->announcementPreferences.announceScores);
    EXPECT_FALSE(state->playerSettings()->currentPlayer()->announcementPreferences.announceScores);

    // The app bar's switch turns the announcer off and stores it.
    std::unique_ptr<AnnouncementControlsState> controls(settings().createAnnouncementControls(24));
    // The controls start from the voice saved above, not from the default.
    EXPECT_EQ(controls->selectedAccent(), QStringLiteral("uk"));
    controls->toggleEnabled(false);
    EXPECT_FALSE(announcer->isEnabled());
    // The switch returns before its save has finished; this line marks the point from which the
    // row can be read.
    ASSERT_TRUE(waitUntil([&] { return logged(QStringLiteral(">> Audio settings saved: Disabled")); }));
    EXPECT_FALSE(reread(player.id)->announcementPreferences.isEnabled);
}

TEST_F(PlayerSettingsTest, ALinkLostDuringThePushLeavesItsSendsReportedAndClaimsNoSync)
{
    // Economy 2 makes the push three objects long, which leaves two still to come after the first.
    const Player player = stored(shooter(QStringLiteral("p1"), hardware(75, true, 250, 15, 1, 2)));
    open(player);
    connectTarget();
    // The brightness goes out at 0 ms. The clock has not moved since, so the sends due at 50 and
    // 100 ms are still pending when the link drops.
    ASSERT_TRUE(target.waitForReceived(QByteArrayLiteral(R"({"LED_BRIGHT":75})")));
    target.stopListening(); // the link's own reconnect finds no target
    target.closeClients();
    ASSERT_TRUE(waitUntil([&] { return !state->linkSupervision()->isConnected(); }));
    // The clock is moved directly, past both pending sends. advance() would settle after each
    // step, which compares the log with a target that is no longer connected.
    advanceAfterWork(clock.clock(), 200);
    EXPECT_EQ(state->messageLog()->messages().count(QStringLiteral("Cannot send settings: Not connected")), 2)
        << "the paper and paper-eco sends";
    EXPECT_FALSE(logged(QStringLiteral(">> Player settings synced to hardware")));
}

TEST_F(PlayerSettingsTest, WithoutAPlayerNothingIsPushedOrStored)
{
    // Without a player open() does not wait for a profile.
    open(std::nullopt);
    connectTarget();
    advance(200);
    EXPECT_EQ(target.receivedMessages().size(), 1) << "only the identification request";
    // Completes without any clock movement, since there is no player whose follow-through could be
    // sent or stored.
    runTask(settings().setFollowThrough(true));
    runTask(settings().saveVoicePreferences({.gender = QStringLiteral("female"), .accent = QStringLiteral("us")}));
    runTask(settings().saveAnnouncementPreferences());
    runTask(settings().saveLedBrightness(30));
    EXPECT_EQ(target.receivedMessages().size(), 1);
    EXPECT_EQ(settings().currentVoicePreferences(), VoicePreferences::defaultPreferences());
    EXPECT_FALSE(loggedPart(QStringLiteral("Voice changed")));
    EXPECT_FALSE(loggedPart(QStringLiteral("Audio settings")));
    EXPECT_TRUE(logged(QStringLiteral("LED brightness saved: 30%"))) << "the brightness setting is the application's";
}

TEST_F(PlayerSettingsTest, TheTestPanelsEchoOfACommandMasksItsPassword)
{
    open(std::nullopt);
    connectTarget();
    // ordered_json keeps the keys in insertion order, so the bytes on the wire can be compared
    // exactly.
    settings().sendTestCommand(nlohmann::ordered_json{{"STA_SSID", "Range"}, {"STA_PWD", "hunter22"}});
    // The target must get the real password; masking applies to what is logged.
    ASSERT_TRUE(target.waitForReceived(QByteArrayLiteral(R"({"STA_SSID":"Range","STA_PWD":"hunter22"})")));
    EXPECT_TRUE(loggedPart(QStringLiteral("Sent test command: ")));
    // Checks every line and not just the test command's, because the link writes echo lines of its
    // own.
    for (const QString &line : state->messageLog()->messages())
        EXPECT_FALSE(line.contains(QStringLiteral("hunter22"))) << line.toStdString();
}

TEST_F(PlayerSettingsTest, TheTrainingPanelsSaveWritesOnlyTheTrainingColumnAndReportsAMissingRow)
{
    const Player player = stored(shooter(QStringLiteral("p1")));
    open(player);
    // A match completed since the screen read the player: the panel's copy of him is older.
    runTask(DatabaseTestAccess(*database).run([](SqliteDb &sql) {
        // Changes the row behind the screen's back. Writing the whole player back from the panel's
        // older copy would undo both values.
        sql.execute(QStringLiteral("UPDATE players SET totalSessions = 7, bestScore = 581.0 WHERE id = 'p1'"));
    }));
    std::unique_ptr<TrainingControlsModalState> panel(settings().showTrainingControlsModal(std::nullopt));
    panel->open();
    // The panel's fields hold text, so the "9" has to come back from the row as the number 9.
    panel->setFieldText(QStringLiteral("rhythmFire"), QStringLiteral("9"));
    runTask(panel->saveTrainingPreferencesToProfile());
    const std::optional<Player> saved = reread(player.id);
    // ASSERT, because the lines below dereference the result.
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->totalSessions, 7);
    EXPECT_EQ(saved->bestScore, 581.0);
    EXPECT_EQ(saved->trainingPreferences.rhythmSettings.fireTime, 9);
    EXPECT_FALSE(loggedPart(QStringLiteral(">> Error saving preferences")));

    // A player whose row is gone is reported, not told it was saved.
    open(shooter(QStringLiteral("gone")));
    std::unique_ptr<TrainingControlsModalState> ghostPanel(settings().showTrainingControlsModal(std::nullopt));
    ghostPanel->open();
    runTask(ghostPanel->saveTrainingPreferencesToProfile());
    // The reason is part of the line, so the missing row can be told from other failures.
    EXPECT_TRUE(logged(QStringLiteral(">> Error saving preferences: No rows updated for player: gone")));
}

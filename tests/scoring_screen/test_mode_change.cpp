// The mode change: it saves (at most 3 seconds), ends the link, stops every timer and goes to the
// match selection; a save that does not end in time is logged as a time-out, and a failure shows
// the red notice for 3 seconds and leaves the shooter on the screen.

#include "scoring_screen/home_screen_state.h"

#include "screen_services.h"
#include "wait.h"

#include "announce/announcement_service.h"
#include "scoring_screen/link_supervision.h"
#include "scoring_screen/message_log.h"
#include "scoring_screen/screen_exit.h"
#include "core/app_logger.h"
#include "core/clock.h"
#include "data/database_helper.h"
#include "data/saved_device_store.h"
#include "data/settings_service.h"
#include "discovery/network_scan_service.h"
#include "discovery/saved_device_repository.h"
#include "link/device_detection_service.h"
#include "link/in_process_link.h"
#include "match/match_flow.h"
#include "scoring_screen/match_selector_navigation.h"
#include "scoring_screen/player_settings_store.h"
#include "scoring_screen/scoring_screen_launch.h"
#include "scoring_screen/scoring_screen_states.h"
#include "ui/theme_service.h"

#include <QSignalSpy>

#include "../discovery/scripted_scan_network.h"
#include "../match/match_test_support.h"
#include "database_test_access.h"
#include "events_25m_fixture.h"
#include "failing_step.h"

namespace {

// Drives a whole scoring screen through leaving a match, with an in-process link, a fake store and
// a virtual clock. The fixture connects a screen, a test fires a shot or arms a failure, and
// changeMode() or answerEndRequest() starts the exit. Time then moves in small steps until the
// navigation, the exit signal or the error notice shows the outcome, and the application log is
// read for the path taken. The last test builds its screen through the factory instead and watches
// the factory's signal.
class RecordingNavigation final : public MatchSelectorNavigation
{
public:
    int shown = 0;
    // Empty before any call and also after a call without a player, so only the counter above
    // proves that the selector was asked for.
    std::optional<Player> player;
    void showMatchSelector(const std::optional<Player> &p) override
    {
        ++shown;
        player = p;
    }
};

} // namespace

class ModeChangeTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        AppLogger::initialize();
        DeviceDetectionService::setInstance(&detection);
        // The listener has to exist before makeConnected() tries to connect over this network.
        network.listen(QStringLiteral("192.168.109.109"), 10901);
    }
    void TearDown() override
    {
        // Two tests end with holdWrites still set, so the store is released before the screen
        // state that writes to it is destroyed.
        store.release();
        state.reset();
        TempHomeTest::TearDown();
    }

    // Builds the screen on the fixture's fakes, initialises it, and only then connects, running
    // the connect task to its end. The returned reference is valid until TearDown() or another
    // call replaces the state.
    HomeScreenState &makeConnected(MatchConfig config)
    {
        state = std::make_unique<HomeScreenState>(
            std::move(config), std::nullopt,
            withStandIns(HomeScreenState::Services{
                .store = &store, .transports = &network, .navigation = &navigation, .stepProbe = &failingStep}));
        state->initState();
        runTask(state->linkSupervision()->connectToTarget(TargetType::airRifle, EventType::airRifle10m));
        EXPECT_TRUE(state->linkSupervision()->isConnected());
        return *state;
    }
    QString appLog() const
    {
        // Log lines may still be waiting to be written, and reading the file before they are would
        // miss them.
        AppLogger::waitForPendingWrites();
        return readTextFile(AppLogger::appLogPath());
    }
    // Runs the clock in steps of 100 ms until `done` holds or `ms` have passed.
    bool advanceUntil(const std::function<bool()> &done, int ms)
    {
        // The condition is checked before each step, so the clock stops as soon as it holds. With
        // ms = 1000 the loop makes 11 passes, t = 0 to 1000, and the return checks once more after
        // the last step.
        for (int t = 0; t <= ms; t += 100) {
            handleEvents();
            if (done())
                return true;
            advanceAfterWork(clock.clock(), 100);
        }
        return done();
    }

    DeviceDetectionService detection;
    ScopedVirtualClock clock;
    FakeMatchStore store;
    InProcessLinkNetwork network;
    RecordingNavigation navigation;
    FailingStep failingStep;
    // Declared last and so destroyed first, because the state holds pointers to the store,
    // network, navigation and step probe above.
    std::unique_ptr<HomeScreenState> state;
};

TEST_F(ModeChangeTest, SavesDisconnectsStopsTheClockAndGoesToTheMatchSelection)
{
    MatchConfig config = configFor(MatchMode::match60, EventType::airRifle10m);
    HomeScreenState &s = makeConnected(config);
    // This reference is used again after the mode change, at isDisposed(), so the screen has to
    // keep the flow object alive after disposing of it.
    MatchFlow &flow = *s.matchFlow();
    ASSERT_TRUE(flow.clock()->clockRunning());
    runTask(flow.road()->handleShot(hit(9.4)));
    // The shot's own save must end before the writes are counted. Otherwise the later comparison
    // could pass on that save and prove nothing about the mode change.
    ASSERT_TRUE(waitUntil([&] { return !flow.saver().isSaving(); }));
    const int writes = store.sessionWritesStarted;

    s.changeMode();
    advanceAfterWork(clock.clock(), HomeScreenState::kModeChangeStepMs - 1);
    EXPECT_FALSE(s.modeChanging()) << "the change starts 100 ms after the dialog's answer";
    ASSERT_TRUE(advanceUntil([&] { return navigation.shown == 1; }, 1000));
    EXPECT_GT(store.sessionWritesStarted, writes);
    EXPECT_FALSE(s.linkSupervision()->isConnected());
    EXPECT_FALSE(s.modeChanging()) << "the saving dialog is closed";
    EXPECT_TRUE(flow.isDisposed());
    EXPECT_EQ(navigation.player.has_value(), config.player.has_value());
    // count() matches whole lines, so this asks for exactly one disconnect message, not one for
    // each step that touches the link.
    EXPECT_EQ(s.messageLog()->messages().count(QStringLiteral("Disconnected from target system")), 1);
    const QString log = appLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Starting mode change")));
    EXPECT_TRUE(log.contains(QStringLiteral("Session save complete")));
    EXPECT_TRUE(log.contains(QStringLiteral("Cleanup complete, navigating to match selection")));
    EXPECT_TRUE(s.errorNotice().isEmpty());
}

TEST_F(ModeChangeTest, ASaveThatHangsIsLoggedAsATimeOutAndTheSelectionIsStillReached)
{
    HomeScreenState &s = makeConnected(configFor(MatchMode::match60, EventType::airRifle10m));
    // Earlier saves finish first, and writes are held before the shot is fired, so the save that
    // hangs is the one carrying this shot.
    ASSERT_TRUE(waitUntil([&] { return !s.matchFlow()->saver().isSaving(); }));
    store.holdWrites = true;
    runTask(s.matchFlow()->road()->handleShot(hit(9.4))); // a change that the mode change has to write

    s.changeMode();
    advanceAfterWork(clock.clock(), HomeScreenState::kModeChangeStepMs);
    EXPECT_TRUE(s.modeChanging()) << "Saving session...";
    // The 5000 ms leave room for the start delay and the 3 second limit on the save.
    ASSERT_TRUE(advanceUntil([&] { return navigation.shown == 1; }, 5000));
    const QString log = appLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Session save timed out after 3 seconds")));
    // A time-out must not be followed by the success line, or the log would claim a save that
    // never ended.
    EXPECT_FALSE(log.contains(QStringLiteral("Session save complete")));
    EXPECT_FALSE(s.linkSupervision()->isConnected());
}

// A request to end from outside (SIGTERM, SIGINT) with a database that does not answer: the last
// save is waited for a bounded time, then the application ends all the same, and the log says
// what was not stored.
TEST_F(ModeChangeTest, ARequestToEndWaitsForTheLastSaveABoundedTimeOnly)
{
    HomeScreenState &s = makeConnected(configFor(MatchMode::match60, EventType::airRifle10m));
    ASSERT_TRUE(waitUntil([&] { return !s.matchFlow()->saver().isSaving(); }));
    store.holdWrites = true;
    runTask(s.matchFlow()->road()->handleShot(hit(9.4)));
    QSignalSpy exit(s.screenExit(), &ScreenExit::exitRequested);

    s.screenExit()->answerEndRequest();
    advanceAfterWork(clock.clock(), ScreenExit::kEndRequestSaveMs - 1);
    EXPECT_TRUE(exit.isEmpty());
    // One millisecond short of the limit nothing is requested, and this last one reaches it. The
    // signal may still need event handling, hence the wait that follows.
    advanceAfterWork(clock.clock(), 1);
    ASSERT_TRUE(waitUntil([&] { return exit.size() == 1; }));
    // This holds although the log reports a shot as not stored, so the flag cannot be read as
    // proof that the write succeeded.
    EXPECT_TRUE(s.screenExit()->exitSaved());
    const QString log = appLog();
    EXPECT_TRUE(log.contains(QStringLiteral("The session's last save did not end within 10 seconds: ending without it")));
    EXPECT_TRUE(log.contains(QStringLiteral("Leaving the match with 1 shot shown on the screen not stored (Shots are not "
                                            "being saved: the database does not answer)")))
        << log.toStdString();
    advanceAfterWork(clock.clock(), 4 * SessionSaver::kWriteTimeoutMs);
    EXPECT_EQ(exit.size(), 1) << "the save that ends later asks for no second end";
}

TEST_F(ModeChangeTest, AFailureShowsTheRedNoticeForThreeSecondsAndStaysOnTheScreen)
{
    HomeScreenState &s = makeConnected(configFor(MatchMode::match60, EventType::airRifle10m));
    // Armed only after makeConnected(), whose state has this probe as its stepProbe. The text
    // names the step to fail and comes back in the notice and the log.
    failingStep.failing = QStringLiteral("mode change");
    s.changeMode();
    ASSERT_TRUE(advanceUntil([&] { return !s.errorNotice().isEmpty(); }, 1000));
    EXPECT_EQ(s.errorNotice(), QStringLiteral("Error changing mode: failure injected into mode change"));
    EXPECT_FALSE(s.modeChanging());
    EXPECT_EQ(navigation.shown, 0);
    EXPECT_TRUE(appLog().contains(QStringLiteral("Error during mode change: failure injected into mode change")));
    // advanceUntil() moves in 100 ms steps, the same as the delay before the change starts. The
    // notice therefore appears at the end of a step, and its full time is still ahead when
    // counting begins here.
    advanceAfterWork(clock.clock(), HomeScreenState::kErrorNoticeMs - 1);
    EXPECT_FALSE(s.errorNotice().isEmpty());
    advanceAfterWork(clock.clock(), 1);
    EXPECT_TRUE(s.errorNotice().isEmpty());
}

TEST_F(ModeChangeTest, TheFactorysScreensAskTheWindowForTheSelectorWithTheirPlayer)
{
    // The factory takes nothing less than the application's set of services.
    DatabaseHelper database(homePath() + QStringLiteral("/tarvex.db"));
    // The stores are built on the database and declared after it, so they are destroyed before it.
    DatabasePlayerSettingsStore playerStore(database.players());
    SavedDeviceStore deviceStore(DatabaseTestAccess(database).worker());
    SavedDeviceRepository savedDevices(deviceStore, Clock::instance());
    ScriptedScanNetwork scanNetwork;
    NetworkScanService networkScan(scanNetwork, network, &savedDevices, Clock::instance());
    RecordingSpeechEngine *engine = nullptr;
    const std::unique_ptr<AnnouncementService> announcer = recordingAnnouncer(engine);
    SettingsService settings;
    ThemeService theme(nullptr);
    const HomeScreenState::Services standIns = withStandIns(
        {}, {.transports = &network, .settings = &settings, .savedDevices = &savedDevices, .networkScan = &networkScan});
    ScoringScreenStates factory({.store = &store,
                                 .transports = &network,
                                 .backup = standIns.backup,
                                 .detection = standIns.detection,
                                 .settings = &settings,
                                 .playerStore = &playerStore,
                                 .savedTargets = standIns.savedTargets,
                                 .haptics = standIns.haptics,
                                 .autoConnect = false,
                                 .theme = &theme,
                                 .battery = standIns.battery,
                                 .programmes = standIns.programmes,
                                 .parts = standIns.parts},
                                [&]() -> AnnouncementService & { return *announcer; }, [] {});
    // Declared after the factory and the services, so the owner, with whatever it owns, is
    // destroyed before them.
    QObject owner;
    // The variant holds an int and not a ScoringScreenLaunch, and the factory answers with null
    // instead of a default screen.
    EXPECT_EQ(factory.createLaunchedState(&owner, QVariant(42)), nullptr) << "only a launch opens a screen";

    MatchConfig config = configFor(MatchMode::match40, EventType::airPistol10m);
    Player player(QStringLiteral("Anna Berg"), 30, true, false, QStringLiteral("4827"));
    player.id = QStringLiteral("anna");
    config.player = player;
    HomeScreenState *screen = factory.createLaunchedState(&owner, ScoringScreenLaunch{config, std::nullopt}.toVariant());
    ASSERT_NE(screen, nullptr);
    // The mode set in the launch has to survive the trip through the variant.
    EXPECT_EQ(screen->matchFlow()->config().mode, MatchMode::match40);

    QSignalSpy requests(&factory, &ScoringScreenStates::matchSelectorRequested);
    // Nothing in this test connects the screen to a target, so the change also has to reach the
    // selector without a link.
    screen->changeMode();
    ASSERT_TRUE(advanceUntil([&] { return requests.count() == 1; }, 1000));
    // First emission, first argument. The player comes back as an optional, so it is asserted
    // before it is dereferenced.
    const std::optional<Player> handed = playerFromVariant(requests.at(0).at(0));
    ASSERT_TRUE(handed.has_value());
    EXPECT_EQ(handed->id, QStringLiteral("anna"));
}

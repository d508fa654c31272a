// The finals and three-positions controllers inside the scoring screen's state: which controllers a
// session gets, their zero shots and series advances on the shot road, VO Doridu's standings, and
// disposal. Virtual clock, recording speech engine, no link.

#include "scoring_screen/home_screen_state.h"

#include "screen_services.h"

#include "scoring_screen/message_log.h"
#include "core/app_logger.h"
#include "link/device_detection_service.h"
#include "link/in_process_link.h"
#include "match/finals_3p_controller.h"
#include "match/finals_controller.h"
#include "match/match_flow.h"
#include "match/rifle_3p_controller.h"
#include "scoring_screen/finals_and_three_positions.h"
#include "scoring_screen/programme_modes.h"

#include "../match/finals_test_support.h"
#include "../match/match_test_support.h"
#include "stand_in_programmes.h"

namespace {

// The shooter for the three-positions sessions, with the 50 m event already active on the player
// that MatchConfig::fromMode receives.
Player threePositionsShooter()
{
    Player player(QStringLiteral("Ada"), 24, false, false, QStringLiteral("1234"));
    player.id = QStringLiteral("p-3p");
    player.activeEventType = EventType::rifle3P50m;
    return player;
}

// Without a shot count the mode's own total stays in place. The qualification test passes one to
// try totals that do not divide evenly into the position limits.
MatchConfig threePositionsConfig(MatchMode mode, std::optional<int> totalShots = std::nullopt)
{
    MatchConfig config = MatchConfig::fromMode(mode, threePositionsShooter());
    if (totalShots)
        config.totalShots = *totalShots;
    return config;
}

} // namespace

// Works on the state without a target. make() builds a screen, the base fixture's clock moves it,
// and fire() puts shots directly on the shot road, so what is tested is how the controllers, the
// book and the display act on each other.
class FinalsWiringTest : public FinalsClockTest
{
protected:
    DeviceDetectionService detection;

    void SetUp() override
    {
        FinalsClockTest::SetUp();
        AppLogger::initialize();
        DeviceDetectionService::setInstance(&detection);
        // With scores silent, takeSpoken() can be compared with an exact list of range commands.
        announcer->setAnnounceScores(false);
    }
    void TearDown() override
    {
        store.release();
        // The state holds a raw pointer to the announcer, so it is destroyed before the base
        // fixture is torn down.
        state.reset();
        FinalsClockTest::TearDown();
    }

    // May be called several times in one test. Each call destroys the earlier screen, so
    // references and controller pointers taken from that one must not be used afterwards.
    HomeScreenState &make(MatchConfig config, std::optional<Session> session = std::nullopt)
    {
        // Without this the new screen would be built while the old one was still alive, both using
        // the same store and announcer.
        state.reset();
        state = std::make_unique<HomeScreenState>(
            std::move(config), std::move(session),
            withStandIns(HomeScreenState::Services{
                .store = &store, .transports = &network, .announcer = announcer.get(), .programmes = &standInProgrammes()}));
        state->initState();
        deliver();
        return *state;
    }
    FinalsAndThreePositions &finals() { return *state->finals(); }
    MatchFlow &flow() { return *state->matchFlow(); }
    // Takes the score itself instead of coordinates and does not check that the shot was filed, so
    // it also serves for shots that should be dropped.
    void fire(double score)
    {
        runTask(flow().road()->handleShot(hit(score)));
        deliver();
    }

    FakeMatchStore store;
    // Fills the transports slot of the services; no test in this fixture connects to a target.
    InProcessLinkNetwork network;
    std::unique_ptr<HomeScreenState> state;
};

TEST_F(FinalsWiringTest, ATenMetreFinalAnnouncesItsSightingOnceAndShowsItsTime)
{
    make(configFor(MatchMode::finals));
    FinalsController *controller = finals().finalsController();
    ASSERT_TRUE(controller);
    EXPECT_FALSE(finals().finals3PController());
    EXPECT_FALSE(finals().rifle3PController());
    EXPECT_EQ(controller->currentPhase(), FinalsPhase::sighting);
    // The comparison is with the whole list, so a second announcement would fail it as well.
    EXPECT_EQ(takeSpoken(), QStringList{"5 minute sighting time... START"});
    EXPECT_EQ(flow().clock()->remainingTime(), 300);
    EXPECT_TRUE(flow().book()->showSightingPage());
    EXPECT_EQ(finals().finalsDisplay()->finalsInfo(), QStringLiteral("Sighting Phase - 5 Minutes"));
    seconds(10);
    EXPECT_EQ(flow().clock()->remainingTime(), 290);
    fire(9.9);
    EXPECT_EQ(flow().book()->series()[0].sightingShots.size(), 1);
}

TEST_F(FinalsWiringTest, TheFinalsPanelNamesThePhaseAndTheBannerShowsTheCommandsOnlyOutsideSighting)
{
    make(configFor(MatchMode::finals));
    EXPECT_TRUE(finals().finalsDisplay()->finalsPanelVisible());
    EXPECT_FALSE(finals().finalsDisplay()->finalsPanelShowsChip());
    EXPECT_EQ(finals().finalsDisplay()->finalsLine(), QStringLiteral("Sighting"));
    EXPECT_TRUE(finals().finalsDisplay()->finalsSkipVisible());
    EXPECT_EQ(finals().finalsDisplay()->finalsSkipText(), QStringLiteral("Skip Phase"));
    // The sighting's START was spoken, but the banner stays empty until the first series.
    EXPECT_EQ(finals().finalsDisplay()->commandBannerText(), QString());

    finals().skipFinalsSighting();
    deliver();
    EXPECT_FALSE(finals().finalsDisplay()->finalsSkipVisible()) << "gone with the sighting";
    EXPECT_EQ(finals().finalsDisplay()->finalsLine(), QStringLiteral("Series 1"));
    // Skipping the sighting goes to the LOAD of series 1, and START follows ten seconds later.
    seconds(10);
    ASSERT_TRUE(finals().finalsDisplay()->isFireCommand());
    EXPECT_EQ(finals().finalsDisplay()->commandBannerText(), QStringLiteral("START"));
    EXPECT_EQ(finals().finalsDisplay()->commandBannerColor(), QColor(0x2E, 0x7D, 0x32));
    seconds(250); // series 1 times out: LOAD of series 2
    EXPECT_EQ(finals().finalsDisplay()->finalsLine(), QStringLiteral("Series 2"));
    ASSERT_TRUE(finals().finalsDisplay()->isLoadCommand());
    EXPECT_EQ(finals().finalsDisplay()->commandBannerText(), QStringLiteral("LOAD"));
    EXPECT_EQ(finals().finalsDisplay()->commandBannerColor(), QColor(0x92, 0x40, 0x0E));
}

TEST_F(FinalsWiringTest, ZeroShotsAreFiledAsMissesInTheirSeriesAndTheSeriesFollowsTheFinal)
{
    make(configFor(MatchMode::finals));
    finals().skipFinalsSighting();
    seconds(10); // START of series 1
    fire(10.2);
    fire(9.8);
    // The series has 250 s from its START. When they run out, LOAD of series 2 comes without the
    // 60 s break that follows a series shot in full.
    seconds(250); // series 1 times out: three zeros, and LOAD of series 2 at once
    EXPECT_EQ(flow().book()->currentSeriesIndex(), 1) << "the series advance came with the LOAD";
    // The book is already on series 2 while the zeros are filed in series 1, so the test waits for
    // the fifth shot before it looks at them.
    ASSERT_TRUE(waitUntil([&] { return flow().book()->series()[0].shots.size() == 5; }));
    const QList<Shot> &shots = flow().book()->series()[0].shots;
    // Indexes 0 and 1 hold the two shots fired; the zeros take the places after them, 2 to 4.
    for (int i = 2; i < 5; ++i) {
        EXPECT_TRUE(shots[i].miss) << i;
        EXPECT_EQ(shots[i].decimalScore, 0.0);
        EXPECT_EQ(shots[i].shotIndex, i);
    }
    EXPECT_EQ(flow().book()->matchShotsFired(), 5);
    EXPECT_EQ(finals().finalsController()->shotsInCurrentSeries(), 0) << "zeros are not reported back";
    // A shot during this LOAD leaves the total at 5, unlike one before the very first START, which
    // is filed with a score of zero.
    fire(10.0); // during LOAD: dropped
    EXPECT_EQ(flow().book()->matchShotsFired(), 5);
}

TEST_F(FinalsWiringTest, AZeroShotArrivingAfterTheScreenClosedIsIgnored)
{
    make(configFor(MatchMode::finals));
    finals().skipFinalsSighting();
    seconds(10);
    // Advances the clock directly, because a deliver() on the way would file the zeros before the
    // screen is disposed. The 250 steps take series 1 from its START to its limit with no shot
    // fired.
    for (int i = 0; i < 250; ++i)
        clock->advance(1000); // the zeros are queued, not yet delivered
    state->dispose();
    deliver();
    EXPECT_EQ(flow().book()->matchShotsFired(), 0);
    EXPECT_TRUE(finals().finalsController()->isDisposed());
}

TEST_F(FinalsWiringTest, VoDoriduStandingsShowOnceInEachBreakThatFollowsASeries)
{
    HomeScreenState &s = make(configFor(MatchMode::txFinalsComp));
    const auto standings = [](HomeScreenState &screen) { return screen.programme()->state()->property("standingsShown").toInt(); };
    finals().skipFinalsSighting();
    seconds(10);
    for (int i = 0; i < 5; ++i)
        fire(10.0);
    EXPECT_EQ(standings(s), 1) << "series break after series 1";
    // Sixty seconds of break and ten of LOAD, so the next shots fall just after START. The same
    // wait after series 2 leads to the first elimination shot.
    seconds(70);
    for (int i = 0; i < 5; ++i)
        fire(10.0);
    EXPECT_EQ(standings(s), 2) << "stage break after series 2";
    seconds(70);
    fire(10.0);
    EXPECT_EQ(standings(s), 2) << "none between the two shots of a series";
    // Between two elimination shots it is 30 s to LOAD and 10 s more to START.
    seconds(40);
    fire(10.0);
    EXPECT_EQ(standings(s), 3) << "the break after an elimination series";

    // A series 1 whose time runs out goes straight to LOAD and shows none.
    HomeScreenState &timedOut = make(configFor(MatchMode::txFinalsComp));
    finals().skipFinalsSighting();
    // Ten seconds to START and the full 250 s of the series, with no shot fired.
    seconds(10 + 250);
    EXPECT_EQ(standings(timedOut), 0);
}

TEST_F(FinalsWiringTest, AThreePositionsFinalRunsItsOwnControllerBesideAnIdleTenMetreOne)
{
    make(threePositionsConfig(MatchMode::finals));
    EXPECT_TRUE(finals().is3PFinals());
    EXPECT_FALSE(finals().is3PEvent());
    FinalsController *idle = finals().finalsController();
    Finals3PController *final = finals().finals3PController();
    ASSERT_TRUE(idle);
    ASSERT_TRUE(final);
    // The ten-metre controller exists in this session too, but it must run no timer and speak no
    // command of its own, or two finals would be driving one clock.
    EXPECT_EQ(idle->activeTimerType(), QStringLiteral("none"));
    EXPECT_EQ(final->activeTimerType(), QStringLiteral("kneelingSighting"));
    EXPECT_EQ(flow().clock()->remainingTime(), 300);
    EXPECT_EQ(finals().positions()->chipLabel(), QStringLiteral("SIGHT"));
    const QStringList spoken = takeSpoken();
    EXPECT_TRUE(spoken.contains(QStringLiteral("Five minutes preparation and sighting time... START")));
    EXPECT_FALSE(spoken.contains(QStringLiteral("5 minute sighting time... START")));

    state->dispose();
    // These pointers were taken before dispose(), since finals3PController() returns null
    // afterwards.
    EXPECT_TRUE(idle->isDisposed());
    EXPECT_TRUE(final->isDisposed());
    EXPECT_EQ(finals().finals3PController(), nullptr);
}

TEST_F(FinalsWiringTest, AQualificationGetsAThirdOfItsShotsPerPositionWithinTenAndTwenty)
{
    // A third of 60 is 20 and of 30 is 10. A third of 24 is 8, raised to 10, and a third of 90 is
    // 30, cut to 20. The progress total follows the adjusted figure, so 24 shots show "0 / 30
    // shots" and 90 show "0 / 60 shots".
    for (const auto &[total, perPosition] : {std::pair{60, 20}, std::pair{30, 10}, std::pair{24, 10}, std::pair{90, 20}}) {
        SCOPED_TRACE(total);
        make(threePositionsConfig(MatchMode::match60, total));
        ASSERT_TRUE(finals().rifle3PController());
        EXPECT_TRUE(finals().is3PEvent());
        EXPECT_EQ(finals().rifle3PController()->state().shotsPerPosition, perPosition);
        EXPECT_EQ(finals().positions()->progressText(), QStringLiteral("0 / %1 shots").arg(3 * perPosition));
        EXPECT_FALSE(finals().finalsController());
    }
    // Practice with the same event gets no qualification controller, and so no progress display.
    make(threePositionsConfig(MatchMode::practice));
    EXPECT_FALSE(finals().rifle3PController());
    EXPECT_FALSE(finals().positions()->progressVisible());
}

TEST_F(FinalsWiringTest, AResumedFinalReturnsToItsSavedPhaseOrToTheSightingWhenTheSavedTextNamesNone)
{
    Session session;
    session.playerId = QStringLiteral("practice");
    session.matchType = MatchMode::finals;
    session.currentPhase = MatchPhase::match;
    for (int i = 0; i < 9; ++i)
        session.series << Series(i, QStringLiteral("s%1").arg(i), session.id);

    // The time is the one kept for the final (stored now, its card's as well); the session's where
    // the state kept none, the phase's own where neither did.
    struct Case
    {
        QVariantMap saved;
        int sessionSeconds;
        FinalsPhase phase;
        int remaining;
    };
    // In turn: the kept phase and time are restored; a text that names no phase falls back to the
    // sighting with the session's 17 s; a kept 90 s wins over the session's 55; and with nothing
    // kept and 0 in the session, the first stage gets its own 250 s.
    const Case cases[] = {
        {{{"currentPhase", "FinalsPhase.secondStage"}, {"timeLimit", 42}}, 42, FinalsPhase::secondStage, 42},
        {{{"currentPhase", "FinalsPhase.overtime"}}, 17, FinalsPhase::sighting, 17},
        {{{"currentPhase", "FinalsPhase.firstStage"}, {"timeLimit", 90}}, 55, FinalsPhase::firstStage, 90},
        {{{"currentPhase", "FinalsPhase.firstStage"}}, 0, FinalsPhase::firstStage, 250},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.saved.value(QStringLiteral("currentPhase")).toString().toStdString());
        // Has to be in the store before the screen is built and initialised, as that is when the
        // saved phase is taken up.
        store.finalsRow = c.saved;
        session.remainingTime = c.sessionSeconds;
        state.reset();
        // Built without make(), which would deliver at the end: the phase and the time are checked
        // here before anything queued has run.
        state = std::make_unique<HomeScreenState>(
            configFor(MatchMode::finals), session,
            withStandIns(HomeScreenState::Services{
                .store = &store, .transports = &network, .announcer = announcer.get(), .programmes = &standInProgrammes()}));
        state->initState();
        FinalsController &controller = *finals().finalsController();
        EXPECT_EQ(controller.currentPhase(), c.phase);
        EXPECT_EQ(flow().clock()->remainingTime(), c.remaining) << "the kept time, the phase's own when none was kept";
        deliver();
        // Saving again writes the phase back.
        runTask(flow().saveSessionState());
        ASSERT_FALSE(store.savedFinals.isEmpty());
        // The store is shared by all four cases, so only the last entry belongs to this one. For
        // the unknown text it holds the sighting's name, not the text that was loaded.
        EXPECT_EQ(store.savedFinals.last().value(QStringLiteral("currentPhase")).toString(), textForm(c.phase));
    }
}

TEST_F(FinalsWiringTest, AShotAfterTheSightingTimeRanOutAndBeforeTheFirstStartScoresZero)
{
    make(configFor(MatchMode::finals));
    // The whole sighting time passes, which leaves the final in the ten seconds between LOAD and
    // START of series 1.
    seconds(300);
    ASSERT_EQ(finals().finalsController()->currentPhase(), FinalsPhase::firstStage);
    fire(10.4);
    ASSERT_EQ(flow().book()->series()[0].shots.size(), 1);
    const Shot &late = flow().book()->series()[0].shots.first();
    EXPECT_EQ(late.decimalScore, 0.0);
    EXPECT_FALSE(late.miss) << "a late shot was fired: it is a hit scored zero";
    EXPECT_TRUE(state->messageLog()->messages().contains(QStringLiteral("Late shot - scored as zero")));
    seconds(10);
    // START has been given by now, so the same 10.4 keeps its value.
    fire(10.4);
    EXPECT_EQ(flow().book()->series()[0].shots.last().decimalScore, 10.4);
}

// The score sheet over a real scoring-screen state: which page each shot brings up, the bars and
// the shot column in a match, the display's series reports, the automatic zoom on the virtual
// clock, the phone statistics, and the exit that waits for the session's save.

#include "scoring_screen/home_screen_state.h"

#include "screen_services.h"

#include "core/app_logger.h"
#include "core/clock.h"
#include "link/device_detection_service.h"
#include "link/in_process_link.h"
#include "match/match_flow.h"
#include "events_25m/events_25m.h"
#include "events_25m/timer_25m.h"
#include "platform/host_battery.h"
#include "scoring_screen/app_bar.h"
#include "scoring_screen/score_sheet.h"
#include "scoring_screen/screen_exit.h"
#include "scoring_screen/screen_views.h"
#include "scoring_screen/shot_info_card.h"
#include "target/rapid_fire_layout_state.h"
#include "scoring_screen/screen_layout.h"
#include "target/series_grid_model.h"
#include "target/target_display_state.h"

#include "../match/match_test_support.h"
#include "feed_25m.h"

#include <QSignalSpy>

#include <nlohmann/json.hpp>

// Drives a complete scoring-screen state with in-memory services and checks what the score sheet,
// layout, views and exit make of it. A test calls make() once its fakes are as it wants them,
// sends shots through the match flow's shot road with fire(), and reads the results back through
// display() and layout(). Timed behaviour runs on the virtual clock, so a delay passes when a test
// advances it, while waitUntil covers work that finishes asynchronously, such as saves. The
// fixture owns the fakes and the state holds pointers to them, so the state has to go first.
class ScoreSheetFeedTest : public TempHomeTest
{
protected:
    DeviceDetectionService detection;

    void SetUp() override
    {
        TempHomeTest::SetUp();
        AppLogger::initialize();
        // The fixture's own detection service becomes the shared instance before a test builds its
        // state.
        DeviceDetectionService::setInstance(&detection);
    }
    void TearDown() override
    {
        // Held writes are let go first: a test that stopped with holdWrites set would otherwise
        // leave the saver busy and the wait below could not succeed. The state is then destroyed
        // only after its saver is idle, and before the base fixture's teardown.
        store.release();
        if (state)
            waitUntil([this] { return !state->matchFlow()->saver().isSaving(); });
        state.reset();
        TempHomeTest::TearDown();
    }

    // Builds the state on the fixture's fakes and initialises it before handing it out. The
    // returned reference lives as long as the state: a second call replaces and destroys the
    // earlier one, so references taken from it must not be used afterwards.
    HomeScreenState &make(MatchConfig config)
    {
        state = std::make_unique<HomeScreenState>(std::move(config), std::nullopt,
                                                  withStandIns(HomeScreenState::Services{
                                                      .store = &store, .transports = &network, .battery = &battery}));
        state->initState();
        return *state;
    }

    // Runs the shot through the road to its end, then waits for the save it may have started, so
    // the next line of a test sees a settled session. A failed ASSERT here leaves only this
    // helper; the calling test goes on.
    void fire(const Shot &shot)
    {
        runTask(state->matchFlow()->road()->handleShot(shot));
        ASSERT_TRUE(waitUntil([this] { return !state->matchFlow()->saver().isSaving(); }));
    }

    TargetDisplayState &display() const { return *state->scoreSheet()->display(); }
    ScreenLayout &layout() const { return *state->layout(); }

    ScopedVirtualClock clock;
    FakeHostBattery battery;
    FakeMatchStore store;
    InProcessLinkNetwork network;
    // Declared last, so it is destroyed before the clock, battery, store and network above even
    // without the reset in TearDown.
    std::unique_ptr<HomeScreenState> state;
};

TEST_F(ScoreSheetFeedTest, AMatchShowsItsSightingPageThroughSightingAndTheSeriesPagesAfter)
{
    HomeScreenState &s = make(configFor(MatchMode::match60, EventType::airPistol10m));
    MatchFlow &flow = *s.matchFlow();
    flow.clock()->changePhase(MatchPhase::sighting);
    EXPECT_FALSE(display().hasSightingPage());
    EXPECT_EQ(display().currentPage(), 0) << "before the first sighting shot page 0 is the first series";

    fire(hit(9.5, 3, 2));
    fire(hit(10.1, -1, 0));
    ASSERT_TRUE(display().hasSightingPage());
    EXPECT_EQ(display().currentPage(), 0) << "the sighting page";
    EXPECT_EQ(display().pageCount(), flow.book()->seriesCount() + 1);
    EXPECT_EQ(display().shotDetails()->rowCount(), 2);
    EXPECT_TRUE(s.scoreSheet()->grid()->hasSightingCard());
    EXPECT_FALSE(layout().barsHidden()) << "sighting shots leave the bars";

    // Skipping ends the sighting phase and starts the match phase. The sighting page disappears
    // with it, so page 0 changes meaning from the sighting page to the first series.
    flow.skipPhase();
    EXPECT_FALSE(display().hasSightingPage()) << "the match phase turns sighting shots off";
    EXPECT_EQ(display().currentPage(), 0);

    fire(hit(10.4));
    EXPECT_EQ(display().currentPage(), 0);
    EXPECT_EQ(flow.book()->currentSeriesIndex(), 0);
    EXPECT_TRUE(layout().barsHidden()) << "a match shot in the match phase hides the bars";
    EXPECT_TRUE(layout().shotColumnCollapsed()) << "and folds the shot column";
    // The 10.4 just fired counts as 10: the total drops the decimal.
    EXPECT_EQ(s.scoreSheet()->totalText(), QStringLiteral("10")) << "an air-pistol match shows integers";

    // The next series: its first shot moves the pages on.
    for (int i = 0; i < 9; ++i)
        fire(hit(9.0));
    // The eleventh match shot: 10.4 and the nine 9.0 shots fill the ten places of series 0, so
    // this one opens series 1. With no sighting page, page and series index are equal.
    fire(hit(8.0));
    EXPECT_EQ(flow.book()->currentSeriesIndex(), 1);
    EXPECT_EQ(display().currentPage(), 1);
    EXPECT_EQ(display().title(), QStringLiteral("Series 2"));
}

TEST_F(ScoreSheetFeedTest, ShotsWithSightingShotsShownAgainGoToTheCurrentSeriesPage)
{
    HomeScreenState &s = make(configFor(MatchMode::match60, EventType::airRifle10m));
    MatchFlow &flow = *s.matchFlow();
    flow.clock()->changePhase(MatchPhase::sighting);
    fire(hit(10.0));
    flow.skipPhase();
    // Eleven shots fill series 0 with ten and put one into series 1. The 9.0 fired further down is
    // therefore the second shot there, which is the size checked at the end.
    for (int i = 0; i < 11; ++i)
        fire(hit(10.0));
    ASSERT_EQ(flow.book()->currentSeriesIndex(), 1);

    flow.book()->setShowSightingPage(true);
    ASSERT_TRUE(display().hasSightingPage());
    fire(hit(9.0));
    EXPECT_EQ(display().currentPage(), 2) << "the page of series 2 behind the sighting page";
    EXPECT_EQ(flow.book()->currentSeriesIndex(), 1) << "the page report keeps the series that took the shot";
    EXPECT_EQ(flow.book()->series()[1].shots.size(), 2);
}

TEST_F(ScoreSheetFeedTest, PracticeShotsLeaveTheBarsAndAPageReportChangesTheSeries)
{
    HomeScreenState &s = make(configFor(MatchMode::practice, EventType::airPistol10m));
    MatchFlow &flow = *s.matchFlow();
    fire(hit(9.0));
    EXPECT_FALSE(layout().barsHidden());
    EXPECT_FALSE(layout().shotColumnCollapsed());

    display().setCurrentPage(flow.book()->seriesCount() + 3);
    EXPECT_EQ(flow.book()->currentSeriesIndex(), 0) << "a page past the series is ignored";
    // Without a sighting page, page 2 is series index 2. The out-of-range calls below start from
    // this index, so a wrongly accepted one would show as a change.
    display().setCurrentPage(2);
    EXPECT_EQ(flow.book()->currentSeriesIndex(), 2);
    // The same guard, called directly at both edges: -1 lies just below the first index and
    // seriesCount() just past the last.
    s.scoreSheet()->onSeriesChanged(-1);
    s.scoreSheet()->onSeriesChanged(flow.book()->seriesCount());
    EXPECT_EQ(flow.book()->currentSeriesIndex(), 2);
}

TEST_F(ScoreSheetFeedTest, InAMatchAPageChangeShowsTheBarsForThreeSeconds)
{
    HomeScreenState &s = make(configFor(MatchMode::match40, EventType::airRifle10m));
    MatchFlow &flow = *s.matchFlow();
    flow.clock()->changePhase(MatchPhase::match);
    fire(hit(10.0));
    ASSERT_TRUE(layout().barsHidden());
    // Unfolded by hand so that the folded column at the end can only come from the automatic
    // hiding, not from the shot before.
    layout().setShotColumnCollapsed(false);

    s.scoreSheet()->onSeriesChanged(1);
    EXPECT_EQ(flow.book()->currentSeriesIndex(), 1);
    EXPECT_FALSE(layout().barsHidden());
    // Stops one millisecond short of the limit, then takes the last one, which pins the moment of
    // hiding exactly.
    clock->advance(ScoreSheet::kBarsAutoHideMs - 1);
    EXPECT_FALSE(layout().barsHidden());
    clock->advance(1);
    EXPECT_TRUE(layout().barsHidden());
    EXPECT_TRUE(layout().shotColumnCollapsed());
}

TEST_F(ScoreSheetFeedTest, TheAutomaticZoomFitsTheSeriesAndKeepsHalfASecondBetweenEvaluations)
{
    make(configFor(MatchMode::practice, EventType::airPistol10m));
    fire(hit(9.8, 10, 0));
    clock->advance(1000);
    EXPECT_DOUBLE_EQ(layout().zoom(), 1.0) << "the automatic zoom starts off";
    // Time from a shot to its zoom evaluation: the road's delay after the shot plus the sheet's
    // debounce, 350 ms together.
    const int shotToEvaluation = ShotRoad::kAutoZoomDelayMs + ScoreSheet::kAutoZoomDebounceMs;

    layout().toggleAutoZoom(); // evaluates at once, 200 ms later
    clock->advance(ScoreSheet::kAutoZoomDebounceMs);
    ASSERT_TRUE(waitUntil([&] { return layout().zoom() != 1.0; }));
    // A single shot 10 from the centre gives 6 - 5 * 10 / 77.75, about 5.357, which the zoom text
    // rounds to 5.4x.
    EXPECT_NEAR(layout().zoom(), 6 - 5 * 10 / 77.75, 1e-9);
    EXPECT_NEAR(display().zoom(), layout().zoom(), 1e-9) << "the display follows";
    EXPECT_EQ(layout().zoomText(), QStringLiteral("Zoom: 5.4x"));

    // Two shots 400 ms apart in a new series: the first is evaluated 350 ms after it arrives, the
    // second's evaluation falls 400 ms after that and is dropped.
    clock->advance(1000);
    // An empty series, so the first shot's zoom depends on that shot alone: at 20 from the centre,
    // 6 - 5 * 20 / 77.75, about 4.71.
    state->scoreSheet()->onSeriesChanged(1);
    fire(hit(9.5, 20, 0));
    clock->advance(shotToEvaluation);
    ASSERT_TRUE(waitUntil([&] { return std::abs(layout().zoom() - (6 - 5 * 20 / 77.75)) < 1e-9; }));
    // 350 ms have passed since the first shot, so 50 more put the second at 400. Its evaluation is
    // due at 750, only 400 ms after the one at 350 and so inside the half second.
    clock->advance(400 - shotToEvaluation);
    fire(hit(9.5, -20, 0));
    clock->advance(shotToEvaluation);
    // There is no change to wait for when nothing should happen. Running the queued events gives
    // an unwanted zoom the chance to arrive before the check.
    QCoreApplication::processEvents();
    EXPECT_NEAR(layout().zoom(), 6 - 5 * 20 / 77.75, 1e-9) << "the second evaluation is dropped";

    // A later shot is evaluated over the whole group of the series.
    clock->advance(1000);
    fire(hit(10.9, 0, 0));
    clock->advance(shotToEvaluation);
    // The group now holds shots at 20, -20 and 0, and the zoom drops from about 4.71 to about
    // 2.99. The centre shot alone would not ask for a wider view, so the dropped second shot is
    // counted here.
    ASSERT_TRUE(waitUntil([&] { return std::abs(layout().zoom() - 77.75 / 26) < 1e-9; }));

    // The slider cancels a pending evaluation.
    clock->advance(1000);
    fire(hit(10.0, 1, 0));
    // Only the road's delay passes, which leaves the evaluation waiting in its debounce when the
    // slider moves. Advancing by the debounce afterwards would let it overwrite 2.5 if it were
    // still pending.
    clock->advance(ShotRoad::kAutoZoomDelayMs);
    layout().setZoomFromSlider(2.5);
    clock->advance(ScoreSheet::kAutoZoomDebounceMs);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(layout().zoom(), 2.5);
}

TEST_F(ScoreSheetFeedTest, APhoneWindowShortensTheStatisticsAndTheDoubleTapReachesTheZoom)
{
    make(configFor(MatchMode::practice, EventType::airPistol10m));
    fire(hit(9.0, 3, 4));
    // Reads the labels afresh on each call, so the same lambda serves before and after the window
    // changes size.
    const auto labels = [this] {
        QStringList names;
        for (const auto &[label, value] : display().shotDetails()->statistics())
            names << label;
        return names;
    };
    EXPECT_TRUE(labels().contains(QStringLiteral("Windage")));
    layout().shape()->setWindowSize(400, 800);
    EXPECT_TRUE(display().shotDetails()->isPhone());
    EXPECT_FALSE(labels().contains(QStringLiteral("Windage")));
    EXPECT_TRUE(layout().shotColumnCollapsed()) << "a phone leaves the face the room";
    layout().toggleShotColumn();
    // Still a phone, only narrower: the column is folded on the change to a phone, not on each
    // resize within it.
    layout().shape()->setWindowSize(390, 800);
    EXPECT_FALSE(layout().shotColumnCollapsed()) << "unfolded by hand, it stays";
    layout().shape()->setWindowSize(1920, 1080);
    EXPECT_FALSE(display().shotDetails()->isPhone());

    display().handleDoubleTap();
    // The display reports a double tap's zoom to the layout after a delay, so the layout is read
    // once that has passed.
    clock->advance(TargetDisplayState::kZoomReportDelayMs);
    EXPECT_DOUBLE_EQ(layout().zoom(), 5.0);
    display().tapShotColumnHandle();
    EXPECT_TRUE(layout().shotColumnCollapsed());
}

TEST_F(ScoreSheetFeedTest, TheColumnFoldedForAPhoneUnfoldsWhenTheRoomComesBackUnlessItWasMovedSince)
{
    make(configFor(MatchMode::practice, EventType::airPistol10m));
    // The first two rows return from the phone with the column folded, yet end differently. The
    // result thus depends on whether the column was moved by hand meanwhile, not on its position
    // alone. In the last row the phone had nothing to fold, so there is nothing to undo.
    const struct
    {
        const char *road;
        bool foldedBefore;  // folded by hand in the large window
        int togglesOnPhone; // taps on the handle while the window is a phone's
        bool foldedAfter;
    } rows[] = {
        {"a phone and back", false, 0, false},
        {"unfolded, then folded again by hand on the phone", false, 2, true},
        {"unfolded by hand on the phone", false, 1, false},
        {"folded by hand before the phone", true, 0, true},
    };
    for (const auto &row : rows) {
        // Back to the large window before the starting position is set, so that it counts as a
        // choice made there and not on a phone.
        layout().shape()->setWindowSize(1280, 800);
        layout().setShotColumnCollapsed(row.foldedBefore);
        layout().shape()->setWindowSize(400, 800);
        EXPECT_TRUE(layout().shotColumnCollapsed()) << row.road;
        for (int i = 0; i < row.togglesOnPhone; ++i)
            layout().toggleShotColumn();
        layout().shape()->setWindowSize(1280, 800);
        EXPECT_EQ(layout().shotColumnCollapsed(), row.foldedAfter) << row.road;
    }
}

TEST_F(ScoreSheetFeedTest, ExitEndsTheApplicationOnlyAfterTheSessionSaveHasFinished)
{
    HomeScreenState &s = make(configFor(MatchMode::practice, EventType::airPistol10m));
    fire(hit(9.0));
    // fire() has already waited for the shot's own save, so the session is marked changed again to
    // give the exit something to write.
    s.matchFlow()->saver().markChanged();
    QSignalSpy exit(s.screenExit(), &ScreenExit::exitRequested);
    store.holdWrites = true;
    const int writesBefore = store.sessionWritesStarted;

    s.screenExit()->exitApplication();
    // Waits until the write has really begun; otherwise the count of 0 below could merely mean
    // that the exit had not got that far.
    ASSERT_TRUE(waitUntil([&] { return store.sessionWritesStarted > writesBefore; }));
    s.screenExit()->exitApplication(); // a second press while the first runs does nothing
    QCoreApplication::processEvents();
    EXPECT_EQ(exit.count(), 0) << "the save is still running";

    // Taken while the write is held. Exactly one more session after the release shows that the
    // second press added no save of its own.
    const qsizetype savedBefore = store.savedSessions.size();
    store.release();
    ASSERT_TRUE(waitUntil([&] { return exit.count() == 1; }));
    EXPECT_EQ(store.savedSessions.size(), savedBefore + 1);
    EXPECT_EQ(store.savedSessions.last().series[0].shots.size(), 1) << "the last shot is in the saved session";
}

TEST_F(ScoreSheetFeedTest, AFailedSaveStillEndsTheApplication)
{
    HomeScreenState &s = make(configFor(MatchMode::practice, EventType::airPistol10m));
    s.matchFlow()->saver().markChanged();
    // The write is attempted and fails, and the exit must still be requested, or a broken store
    // would keep the user in the application.
    store.failWrites = true;
    QSignalSpy exit(s.screenExit(), &ScreenExit::exitRequested);
    s.screenExit()->exitApplication();
    ASSERT_TRUE(waitUntil([&] { return exit.count() == 1; }));
}

TEST_F(ScoreSheetFeedTest, TheTargetsReportOf25mStateLightsTheRapidFireTargetsAndMarksTheStage)
{
    HomeScreenState &s = make(configFor(MatchMode::match60, EventType::rapidFire25m));
    ASSERT_TRUE(s.scoreSheet()->isRapidFire());
    ASSERT_TRUE(s.events25m()->is25mSession());
    EXPECT_FALSE(s.scoreSheet()->rapidFire()->greenLight());

    feed25m(*s.events25m(), QStringLiteral(R"({"STATE":"GREEN","STAGE":"8SEC"})"));
    EXPECT_TRUE(s.scoreSheet()->rapidFire()->greenLight());
    // Compared with the timer's own stage rather than a literal: the report goes to the 25 m
    // state, and the display must carry the same stage.
    EXPECT_EQ(display().inputs().stageType25m, s.events25m()->timer()->stage25m());
    // A report with STATE alone is enough to put the green light out.
    feed25m(*s.events25m(), QStringLiteral(R"({"STATE":"RED"})"));
    EXPECT_FALSE(s.scoreSheet()->rapidFire()->greenLight());
}

TEST_F(ScoreSheetFeedTest, InFullscreenShotsShowThePanelAndPageChangesLeaveTheBarsHidden)
{
    HomeScreenState &s = make(configFor(MatchMode::match40, EventType::airRifle10m));
    MatchFlow &flow = *s.matchFlow();
    ScreenViews &views = *s.views();
    flow.clock()->changePhase(MatchPhase::match);
    EXPECT_EQ(s.shotCard()->counterText(), QStringLiteral("Shot 0/40"));
    fire(hit(10.2, 1, 1));
    EXPECT_EQ(views.view(), ScreenViews::View::BarsHidden) << "the shot road hides the bars through the views";
    EXPECT_TRUE(s.shotCard()->hasShot());
    EXPECT_EQ(s.shotCard()->counterText(), QStringLiteral("Shot 1/40"));

    views.cycleFocusMode();
    ASSERT_TRUE(layout().isFullscreen());
    EXPECT_TRUE(display().columnShown()) << "fullscreen unfolds the shot column";
    EXPECT_FALSE(display().canToggleShotColumn());
    EXPECT_FALSE(display().hideSeriesHeader());
    EXPECT_FALSE(views.showFullscreenShotInfo()) << "no panel before a shot in fullscreen";
    fire(hit(9.4, -2, 3));
    EXPECT_TRUE(views.showFullscreenShotInfo());
    EXPECT_EQ(views.fullscreenShotHead(), QStringLiteral("S1 #2"));
    EXPECT_EQ(views.fullscreenShotScore(), QStringLiteral("9.4"));
    EXPECT_EQ(views.timeBadgeText(), ScreenViews::formatTimeFullscreen(flow.clock()->remainingTime()))
        << "a count-down match shows the remaining time";

    // A page report in fullscreen moves the series but never shows the bars.
    display().setCurrentPage(2);
    EXPECT_EQ(flow.book()->currentSeriesIndex(), 2);
    // Only the series part follows the page, index 2 reading as S3. The shot part stays at #2,
    // from the last shot fired.
    EXPECT_EQ(views.fullscreenShotHead(), QStringLiteral("S3 #2"));
    EXPECT_TRUE(views.barsHidden());
    // Lets the automatic hiding time run out: a page change outside fullscreen would hide the bars
    // at this point, and here the view must remain fullscreen.
    clock->advance(ScoreSheet::kBarsAutoHideMs);
    EXPECT_TRUE(layout().isFullscreen());

    // A 10 % battery warning shows the bars under fullscreen; Exit then returns to the normal
    // view on the current series' page with the column unfolded.
    battery.setLevel(10);
    clock->advance(30'000); // the battery's next reading
    EXPECT_FALSE(views.barsHidden());
    EXPECT_TRUE(layout().isFullscreen());
    // Moves the current series back to index 0 while in fullscreen, so the page checked after
    // leaving differs from the one shown before.
    display().setCurrentPage(0);
    views.cycleFocusMode();
    EXPECT_EQ(views.view(), ScreenViews::View::Normal);
    EXPECT_FALSE(layout().shotColumnCollapsed());
    EXPECT_TRUE(display().hideSeriesHeader() == false && display().canToggleShotColumn());
    EXPECT_EQ(display().currentPage(), flow.book()->currentSeriesIndex());
}

// The sighting page on show stays on show through fullscreen and back: the sighters are there,
// the empty series page behind it would show none of them.
TEST_F(ScoreSheetFeedTest, FullscreenKeepsTheSightingPageOnShow)
{
    HomeScreenState &s = make(configFor(MatchMode::match60, EventType::airPistol10m));
    s.matchFlow()->clock()->changePhase(MatchPhase::sighting);
    fire(hit(9.0));
    ASSERT_TRUE(display().hasSightingPage());
    EXPECT_EQ(display().currentPage(), 0);
    EXPECT_EQ(s.scoreSheet()->immersiveSeriesLabel(), QStringLiteral("Sighting"));
    // The first toggle enters fullscreen and the second leaves it; the page, its one sighting shot
    // and the label must survive both.
    for (const char *view : {"fullscreen", "back"}) {
        s.views()->toggleFullscreen();
        EXPECT_EQ(display().currentPage(), 0) << view;
        EXPECT_EQ(display().shotDetails()->rowCount(), 1) << view;
        EXPECT_EQ(s.scoreSheet()->immersiveSeriesLabel(), QStringLiteral("Sighting")) << view;
    }
    // A series page on show goes to the current series, as before.
    display().setCurrentPage(1);
    s.views()->toggleFullscreen();
    EXPECT_EQ(display().currentPage(), 1);

    // Replaces the match state, so s is no longer valid from here on.
    HomeScreenState &practice = make(configFor(MatchMode::practice, EventType::airPistol10m));
    clock->advance(5000);
    EXPECT_EQ(practice.views()->timeBadgeText(), ScreenViews::formatTimeFullscreen(practice.matchFlow()->clock()->elapsedTime()))
        << "practice shows the elapsed time";
}

/*
 * Drives the scoring screen's view state, app bar and shot card without a window, checking states,
 * positions and texts against fixed expected values. Time moves only when a test advances the
 * virtual clock, so timeouts of seconds are crossed at once and can be checked on their exact
 * boundary. A fake battery feeds the app bar, which passes its alerts on to the views it was
 * given. What must outlast one screen goes through the settings: several tests build a second
 * object on the same settings and check what it finds there.
 */
#include "core/clock.h"
#include "data/settings_service.h"
#include "scoring_screen/app_bar.h"
#include "scoring_screen/battery_status.h"
#include "scoring_screen/review_options.h"
#include "scoring_screen/screen_views.h"
#include "scoring_screen/shot_info_card.h"

#include "test_environment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace {

using View = ScreenViews::View;

// Members are destroyed in reverse order, so the views go first, while the settings they point to
// and the clock are still there. Keep the views declared last.
class ScreenViewsTest : public TempHomeTest
{
protected:
    // The settings member is built with the fixture, before this runs; the views are made here,
    // after the base class has finished its own set-up. The 1920 x 1080 window is the base of the
    // positions expected in the tests that set no other size.
    void SetUp() override
    {
        TempHomeTest::SetUp();
        views = std::make_unique<ScreenViews>(&settings);
        views->setWindowSize(1920, 1080);
    }

    ScopedVirtualClock clock;
    SettingsService settings;
    std::unique_ptr<ScreenViews> views;
};

// One event of the view's table, applied to the views.
struct Step
{
    // Used only as the failure message, so repeated names such as "Focus tap" do no harm.
    const char *event;
    std::function<void(ScreenViews &, FakeHostBattery &, VirtualClock &)> apply;
    View view;
    // Checked apart from the view because the two can differ: after a battery warning in
    // fullscreen the view is still Fullscreen but the bars show.
    bool barsHidden;
    // Outlives the bars' return: a swipe, an alert or a series change brings the bars back and
    // leaves the column collapsed. In the table it opens again on the Exit tap, on Escape and on a
    // link drop in fullscreen.
    bool shotColumnCollapsed;
};

} // namespace

// The rows form one continuous run, each starting from the state the row before left behind.
// Inserting, removing or reordering a row therefore changes what the later ones test.
TEST_F(ScreenViewsTest, EveryTransitionOfTheViewTable)
{
    FakeHostBattery battery;
    battery.setLevel(50);
    // The app bar is what turns a battery level into an alert for the views; without it the
    // battery rows would change nothing. It holds on to the battery, so the battery is declared
    // first.
    AppBar appBar(battery, nullptr, views.get());
    // The automatic re-hide after a series change needs the match phase, so the "3 s later" rows
    // depend on this.
    views->setInMatchPhase(true);

    auto focusTap = [](ScreenViews &v, FakeHostBattery &, VirtualClock &) { v.cycleFocusMode(); };
    // The helper is used twice in the table. Without the rise to 26 first, the second use would
    // find the level already at 10 and see no new fall. Each level is followed by 30 s on the
    // clock so that the app bar takes it in.
    auto batteryWarning = [](ScreenViews &, FakeHostBattery &b, VirtualClock &c) {
        b.setLevel(26); // re-arm, then fall to 10 %
        c.advance(30'000);
        b.setLevel(10);
        c.advance(30'000);
    };
    auto linkDrop = [](ScreenViews &v, FakeHostBattery &, VirtualClock &) { v.linkLost(); };
    // Neighbouring rows pin the limits: a swipe of 200 is ignored, 201 brings the bars back. A
    // double tap leaves fullscreen but keeps the bars as they are, so it ends in BarsHidden after
    // F11 and in Normal once the battery warning has shown them. A link drop also cancels a
    // waiting re-hide, which is why the same 3 s that hid the bars earlier leave them showing
    // later.
    const Step steps[] = {
        {"Focus tap", focusTap, View::BarsHidden, true, true},
        {"Full tap", focusTap, View::Fullscreen, true, true},
        {"Exit tap", focusTap, View::Normal, false, false},
        {"shot in the match phase", [](ScreenViews &v, auto &, auto &) { v.shotInMatchPhase(); }, View::BarsHidden, true, true},
        {"slow swipe", [](ScreenViews &v, auto &, auto &) { v.immersiveBarSwiped(200); }, View::BarsHidden, true, true},
        {"swipe down", [](ScreenViews &v, auto &, auto &) { v.immersiveBarSwiped(201); }, View::Normal, false, true},
        {"Focus tap", focusTap, View::BarsHidden, true, true},
        {"battery warning", batteryWarning, View::Normal, false, true},
        {"Focus tap", focusTap, View::BarsHidden, true, true},
        {"series change", [](ScreenViews &v, auto &, auto &) { v.seriesChangedInMatch(); }, View::Normal, false, true},
        {"3 s later", [](ScreenViews &, auto &, VirtualClock &c) { c.advance(3000); }, View::BarsHidden, true, true},
        {"F11", [](ScreenViews &v, auto &, auto &) { v.toggleFullscreen(); }, View::Fullscreen, true, true},
        {"double tap", [](ScreenViews &v, auto &, auto &) { v.leaveFullscreenByDoubleTap(); }, View::BarsHidden, true, true},
        {"Full tap", focusTap, View::Fullscreen, true, true},
        {"battery warning in fullscreen", batteryWarning, View::Fullscreen, false, true},
        {"double tap", [](ScreenViews &v, auto &, auto &) { v.leaveFullscreenByDoubleTap(); }, View::Normal, false, true},
        {"F11 from normal", [](ScreenViews &v, auto &, auto &) { v.toggleFullscreen(); }, View::Fullscreen, true, true},
        {"Escape", [](ScreenViews &v, auto &, auto &) { v.escape(); }, View::Normal, false, false},
        {"Escape in normal", [](ScreenViews &v, auto &, auto &) { v.escape(); }, View::Normal, false, false},
        // The link drops: whatever hid the bars, they come back and stay.
        {"shot in the match phase", [](ScreenViews &v, auto &, auto &) { v.shotInMatchPhase(); }, View::BarsHidden, true, true},
        {"link drop", linkDrop, View::Normal, false, true},
        {"link drop in normal", linkDrop, View::Normal, false, true},
        {"Focus tap", focusTap, View::BarsHidden, true, true},
        {"series change", [](ScreenViews &v, auto &, auto &) { v.seriesChangedInMatch(); }, View::Normal, false, true},
        {"link drop before the re-hide", linkDrop, View::Normal, false, true},
        {"3 s later", [](ScreenViews &, auto &, VirtualClock &c) { c.advance(3000); }, View::Normal, false, true},
        {"Focus tap", focusTap, View::BarsHidden, true, true},
        {"Full tap", focusTap, View::Fullscreen, true, true},
        {"link drop in fullscreen", linkDrop, View::Normal, false, false},
    };
    // A failed expectation does not stop the loop, and a wrong state carries into the following
    // rows, so read the first failure first.
    for (const Step &step : steps) {
        step.apply(*views, battery, clock.clock());
        EXPECT_EQ(views->view(), step.view) << step.event;
        EXPECT_EQ(views->barsHidden(), step.barsHidden) << step.event;
        EXPECT_EQ(views->shotColumnCollapsed(), step.shotColumnCollapsed) << step.event;
    }
}

TEST_F(ScreenViewsTest, SeriesChangeReHidesOnlyInTheMatchPhaseAndExitDropsThePendingHide)
{
    views->setInMatchPhase(true);
    views->cycleFocusMode();
    views->seriesChangedInMatch();
    // The phase ends while the 3 s re-hide is still waiting, so when its time comes the bars must
    // stay.
    views->setInMatchPhase(false);
    clock->advance(3000);
    EXPECT_EQ(views->view(), View::Normal);

    views->setInMatchPhase(true);
    views->cycleFocusMode();
    views->seriesChangedInMatch();
    views->cycleFocusMode(); // the bars show, so this hides them again by the Focus button
    views->cycleFocusMode(); // fullscreen
    views->cycleFocusMode(); // Exit: the pending re-hide is dropped
    // Passes the moment at which the re-hide from the series change would have come; had Exit left
    // it waiting, the view would be BarsHidden here.
    clock->advance(3000);
    EXPECT_EQ(views->view(), View::Normal);
}

TEST_F(ScreenViewsTest, TheHintFollowsOnlyTheFirstAutomaticHideEver)
{
    // Attached before the first tap, so a count of 0 proves that no hint came up even briefly. The
    // three taps go once round the cycle and end in Normal, ready for the automatic hide below.
    QSignalSpy hint(views.get(), &ScreenViews::hintTextChanged);
    views->cycleFocusMode(); // the Focus button shows no hint
    views->cycleFocusMode();
    views->cycleFocusMode();
    EXPECT_EQ(hint.count(), 0);

    views->shotInMatchPhase();
    EXPECT_EQ(views->hintText(), QStringLiteral("Bars hidden — swipe down or tap Focus button to cycle"));
    // One millisecond short of the limit the hint still stands, and the next one clears it, which
    // fixes the duration exactly.
    clock->advance(ScreenViews::kHintMs - 1);
    EXPECT_FALSE(views->hintText().isEmpty());
    clock->advance(1);
    EXPECT_TRUE(views->hintText().isEmpty());
    EXPECT_TRUE(settings.getImmersiveTooltipShown());

    // The bars must be showing first, or the second shot would have nothing to hide and the
    // missing hint would prove nothing.
    views->showBars();
    views->shotInMatchPhase();
    ScreenViews later(&settings); // a later scoring screen
    later.shotInMatchPhase();
    EXPECT_TRUE(views->hintText().isEmpty());
    EXPECT_TRUE(later.hintText().isEmpty());
}

TEST_F(ScreenViewsTest, FullscreenShotPanelShowsTenSecondsAfterEachShotAndIsRemembered)
{
    views->shotShown(); // not in fullscreen: nothing
    EXPECT_FALSE(views->showFullscreenShotInfo());
    views->toggleFullscreen();
    // The default place is 130 from the right edge and 120 from the bottom: (1790, 960).
    EXPECT_EQ(views->fullscreenShotInfoPosition(), QPointF(1920 - 130, 1080 - 120));
    views->shotShown();
    clock->advance(9000);
    views->shotShown(); // restarts the 10 s
    clock->advance(9000);
    // 18 s after the first shot but only 9 s after the second, so the panel shows only because the
    // second shot restarted the time.
    EXPECT_TRUE(views->showFullscreenShotInfo());
    views->setShotCardDragging(true);
    // This completes the 10 s since the second shot, the moment the panel would hide if no drag
    // were going on.
    clock->advance(1000);
    EXPECT_TRUE(views->showFullscreenShotInfo()); // not hidden while the card is dragged
    views->setShotCardDragging(false);
    views->shotShown();
    clock->advance(10'000);
    EXPECT_FALSE(views->showFullscreenShotInfo());

    // Dragged past the window's corner it stays inside; the place is saved and used next time.
    views->dragFullscreenShotInfo(-5000, -20);
    // Ending the drag is what saves the place. From (1790, 960) the move gives x = -3210, limited
    // to 0, and y = 940, which is 1080 - 140.
    views->endFullscreenShotInfoDrag();
    EXPECT_EQ(views->fullscreenShotInfoPosition(), QPointF(0, 1080 - 140));
    ScreenViews next(&settings);
    next.setWindowSize(800, 600);
    next.toggleFullscreen();
    // The saved y of 940 does not fit a height of 600; the lowest place allowed is 100 above the
    // bottom edge, so 500.
    EXPECT_EQ(next.fullscreenShotInfoPosition(), QPointF(0, 600 - 100)); // limited to the smaller window

    // A window smaller than the panel keeps it at 0, never at a negative place.
    next.setWindowSize(100, 90);
    // At a height of 90 the limit would be 90 - 100 = -10, so it is raised to 0 and the drag by 50
    // moves nothing.
    next.dragFullscreenShotInfo(50, 50);
    EXPECT_EQ(next.fullscreenShotInfoPosition(), QPointF(0, 0));
}

TEST_F(ScreenViewsTest, FocusButtonDragStaysInTheWindow)
{
    views->setWindowSize(400, 40);
    // The place is kept as distances from the right and bottom edges, so dragging right or down
    // makes them smaller. The last argument is the distance both start from before the first drag.
    views->dragFocusButton(10, 5, 16); // right 16 - 10, bottom 16 - 5 limited to 0
    EXPECT_EQ(views->focusButtonRight(), 6);
    EXPECT_EQ(views->focusButtonBottom(), 0);
    views->dragFocusButton(-1000, -1000, 16);
    // Dragging left by 1000 would give 1006; the limit is 320, the window's 400 less 80. The
    // window is only 40 high, which leaves no room upwards, so the bottom distance stays 0.
    EXPECT_EQ(views->focusButtonRight(), 320);
    EXPECT_EQ(views->focusButtonBottom(), 0);
}

TEST(ScreenViewsText, FullscreenTimeAndFocusLabels)
{
    EXPECT_EQ(ScreenViews::formatTimeFullscreen(0), QStringLiteral("00:00:00"));
    EXPECT_EQ(ScreenViews::formatTimeFullscreen(3599), QStringLiteral("00:59:59"));
    EXPECT_EQ(ScreenViews::formatTimeFullscreen(3600 + 2 * 60 + 5), QStringLiteral("01:02:05"));
    // Hours do not wrap at a day or at two digits: 100 hours take three.
    EXPECT_EQ(ScreenViews::formatTimeFullscreen(100 * 3600 + 1), QStringLiteral("100:00:01"));

    // The views work without settings. The label names what the next tap does, not the present
    // view: "Full" is shown while the bars are hidden.
    ScreenViews views(nullptr);
    EXPECT_EQ(views.focusLabel(), QStringLiteral("Focus"));
    views.cycleFocusMode();
    EXPECT_EQ(views.focusLabel(), QStringLiteral("Full"));
    views.cycleFocusMode();
    EXPECT_EQ(views.focusLabel(), QStringLiteral("Exit"));
}

TEST(AppBarClock, DayMonthYearTwoSpacesAndTheTime)
{
    // Single digits in day, month and time are padded with a zero, and midnight is written as
    // 00:00:00.
    const struct { QDateTime time; const char *text; } rows[] = {
        {QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3)), "07-03-2026  09:05:03"},
        {QDateTime(QDate(2026, 12, 31), QTime(21, 40, 59)), "31-12-2026  21:40:59"},
        {QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0)), "01-01-2027  00:00:00"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(AppBar::clockText(row.time), QString::fromUtf8(row.text));
}

TEST(AppBarClock, RefreshesEverySecondOnTheClock)
{
    // The clock is set before the app bar is built, so its first text already shows the chosen
    // time.
    ScopedVirtualClock clock(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3)));
    FakeHostBattery battery;
    AppBar appBar(battery, nullptr, nullptr);
    EXPECT_EQ(appBar.clockText(), QStringLiteral("07-03-2026  09:05:03"));
    clock->advance(1000);
    EXPECT_EQ(appBar.clockText(), QStringLiteral("07-03-2026  09:05:04"));
    // The immersive bar's clock: hours and minutes, moved on when the minute turns.
    EXPECT_EQ(appBar.shortClockText(), QStringLiteral("09:05"));
    QSignalSpy shortClock(&appBar, &AppBar::shortClockTextChanged);
    // From 09:05:04 this reaches 09:05:59, the last second of the minute; one more second turns
    // it. The single signal counted below shows that the ticks in between did not announce the
    // short text.
    clock->advance(55'000);
    EXPECT_EQ(appBar.shortClockText(), QStringLiteral("09:05"));
    clock->advance(1000);
    EXPECT_EQ(appBar.shortClockText(), QStringLiteral("09:06"));
    EXPECT_EQ(shortClock.count(), 1);
}

TEST(AppBarBattery, CriticalAlertBringsTheBarsBackAndOpensTheDialogLowDoesNot)
{
    ScopedVirtualClock clock;
    ScreenViews views(nullptr);
    FakeHostBattery battery;
    battery.setLevel(20);
    AppBar appBar(battery, nullptr, &views);
    views.cycleFocusMode();
    // At 20 % the hidden bars stay hidden and no dialog opens, so what follows can only come from
    // the fall to 5 %.
    clock->advance(30'000); // 20 %: spoken only
    EXPECT_TRUE(views.barsHidden());
    EXPECT_FALSE(appBar.criticalDialogOpen());
    battery.setLevel(5);
    clock->advance(30'000);
    EXPECT_FALSE(views.barsHidden());
    EXPECT_TRUE(appBar.criticalDialogOpen());
    appBar.closeCriticalDialog();
    EXPECT_FALSE(appBar.criticalDialogOpen());
}

TEST_F(ScreenViewsTest, ShotCardDefaultPlaceWindowRuleAndSavedPlace)
{
    // Large window: bottom right, one medium padding from both edges.
    ShotInfoCard card(&settings);
    card.layout(1920, 1080, 16);
    const QSizeF size = ShotInfoCard::cardSize(1920, 1080);
    // The height is 12 % of the window's: 0.12 x 1080 = 129.6. The same rule gives 96 at a height
    // of 800.
    EXPECT_EQ(size, QSizeF(160, 129.6));
    EXPECT_EQ(card.position(), QPointF(1920 - 16 - 160, 1080 - 16 - 129.6));

    // Phone-sized: narrower rule, 35 % of the height.
    ShotInfoCard phone(nullptr);
    phone.layout(400, 800, 12);
    EXPECT_EQ(ShotInfoCard::cardSize(400, 800), QSizeF(75, 96));
    EXPECT_EQ(phone.position(), QPointF(400 - 12 - 75, 280));

    // Beside the score panel: the target area's bottom-right corner, by the card's drawn height
    // where its content is taller than the size rule; it follows both until the user places it.
    ShotInfoCard docked(nullptr);
    // The size rule alone gives a height of 96; the drawn 150 is larger and is used, so the top
    // edge is at 800 - 16 - 150 = 634.
    docked.layout(1280, 800, 16, QRectF(0, 120, 832, 680), 150);
    EXPECT_EQ(docked.position(), QPointF(832 - 16 - 160, 800 - 16 - 150));
    docked.layout(1280, 800, 16, QRectF(0, 28, 832, 772), 170);
    EXPECT_EQ(docked.position(), QPointF(832 - 16 - 160, 800 - 16 - 170));
    docked.startDrag();
    docked.dragBy(-100, -100);
    docked.endDrag();
    // The drag ended at (556, 514), reckoned with the drawn height of 170. Going back to 150 must
    // no longer move the card.
    docked.layout(1280, 800, 16, QRectF(0, 120, 832, 680), 150);
    EXPECT_EQ(docked.position(), QPointF(832 - 16 - 160 - 100, 800 - 16 - 170 - 100)) << "placed by the user, it stays";

    // The face fills the target area's corner: the card stands in the panel's foot instead (left
    // of the Focus button), and goes back beside the face when the target area has room for it.
    ShotInfoCard clear(nullptr);
    const QRectF target(0, 120, 832, 680), panel(832, 120, 300, 680);
    // The usual corner would put the card at x 656 to 816 and y 634 to 784, over a face that
    // reaches to 820 and 780. In the second layout the face ends at x = 620, left of the card, so
    // the corner is free again.
    clear.layout(1280, 800, 16, target, 150, QRectF(200, 160, 620, 620), panel);
    EXPECT_EQ(clear.position(), QPointF(1132 - 16 - 160, 800 - 16 - 150));
    EXPECT_TRUE(clear.inPanel());
    clear.layout(1280, 800, 16, target, 150, QRectF(60, 160, 560, 560), panel);
    EXPECT_EQ(clear.position(), QPointF(832 - 16 - 160, 800 - 16 - 150));
    EXPECT_FALSE(clear.inPanel());
    // A phone's card in lines has the size it is drawn at, never wider than the window.
    clear.layout(400, 800, 12, QRectF(0, 140, 400, 360), 40, QRectF(40, 160, 340, 340), QRectF(0, 500, 290, 300), 240);
    EXPECT_EQ(clear.cardWidth(), 240);
    EXPECT_EQ(clear.position(), QPointF(290 - 12 - 240, 800 - 12 - 40));
    clear.layout(400, 800, 12, QRectF(0, 140, 400, 360), 40, QRectF(40, 160, 340, 340), QRectF(0, 500, 290, 300), 900);
    EXPECT_EQ(clear.cardWidth(), 400);

    // A drag past the edge ends at the nearest place inside, and that is what is saved.
    card.startDrag();
    EXPECT_TRUE(card.dragging());
    // From (1744, 934.4) the move leads outside and is limited to (1760, 950.4). The padding of 16
    // belongs to the default place only; a dragged card may touch the right and bottom edges.
    card.dragBy(400, 400);
    card.endDrag();
    EXPECT_FALSE(card.dragging());
    EXPECT_EQ(card.position(), QPointF(1920 - 160, 1080 - 129.6));
    ShotInfoCard again(&settings);
    again.layout(1280, 800, 16);
    // Another card on the same settings reads the place back: (1760, 950.4) becomes (1120, 704) in
    // this window.
    EXPECT_EQ(again.position(), QPointF(1280 - 160, 800 - 96)); // saved place, limited to this window
}

TEST(ShotInfoCardRule, WindowsSmallerThanTheCardNeverCrossTheBounds)
{
    const QSizeF card(90, 80);
    // Padding is kept at the top only, and the bottom edge wins over it: in the third window y may
    // be at most 90 - 80 = 10, so the 16 gives way. The fourth would give negative limits, which
    // become 0.
    const struct { QSizeF window; QPointF in; QPointF out; } rows[] = {
        {{300, 300}, {-10, 0}, {0, 16}},     // padding at the top
        {{300, 300}, {500, 500}, {210, 220}},
        {{300, 90}, {10, 50}, {10, 10}},     // padding 16 above H - h = 10
        {{50, 40}, {10, 10}, {0, 0}},        // smaller than the card
    };
    for (const auto &row : rows)
        EXPECT_EQ(ShotInfoCard::clampToWindow(row.in, card, row.window, 16), row.out)
            << row.window.width() << "x" << row.window.height();
}

TEST(ShotInfoCardTexts, ReadyThenTheLastShotAndTheCounterInTheMatchPhase)
{
    ShotInfoCard card(nullptr);
    card.setProgress(60, 60, false);
    EXPECT_FALSE(card.hasShot());
    EXPECT_EQ(card.readyChipText(), QStringLiteral("Shot 0/60"));
    EXPECT_TRUE(card.counterText().isEmpty()); // sighting: no counter
    // The arguments are the total, the shots remaining and whether the match phase is on; the
    // number shown is total less remaining, here 30 - 22 = 8.
    card.setProgress(30, 22, true); // a resumed match with 8 shots in
    EXPECT_EQ(card.readyChipText(), QStringLiteral("Shot 8/30"));
    // A resumed practice of 12 shots, none on the card yet: the shots it already has.
    card.setProgress(999, 987, true);
    EXPECT_EQ(card.readyChipText(), QStringLiteral("Shot 12/999"));
    card.setProgress(60, 60, false);

    Shot shot;
    shot.x = 12.4;
    shot.y = -3.6;
    shot.score = 10;
    shot.decimalScore = 10.44;
    shot.isInnerTen = true;
    card.showShot(shot);
    card.setProgress(60, 57, true);
    EXPECT_EQ(card.scoreText(), QStringLiteral("10"));
    EXPECT_EQ(card.decimalText(), QStringLiteral("(10.4*)"));
    // Coordinates are rounded to the nearest whole number, not cut off: -3.6 becomes -4.
    EXPECT_EQ(card.positionText(), QStringLiteral("x=12, y=-4"));
    // A negative y is upwards. The shot lies about 74 degrees clockwise from twelve, and at 30
    // degrees an hour that falls in hour 2.
    EXPECT_EQ(card.clockHour(), 2);
    EXPECT_LT(card.arrowAngle(), 0); // up and to the right as drawn
    EXPECT_GT(card.arrowAngle(), -90);
    EXPECT_EQ(card.counterText(), QStringLiteral("Shot 3/60"));

    shot.x = -0.4;
    shot.y = 0.3;
    shot.isInnerTen = false;
    card.showShot(shot);
    // -0.4 rounds to a negative zero, which must be written "0" and not "-0".
    EXPECT_EQ(card.positionText(), QStringLiteral("x=0, y=0"));
    EXPECT_EQ(card.decimalText(), QStringLiteral("(10.4)"));
}

TEST(ReviewOptionsTexts, HistorySubtitleAndFilter)
{
    EXPECT_EQ(ReviewOptions::historySubtitle(MatchMode::match60), QStringLiteral("60 Shot Match history & trends"));
    EXPECT_EQ(ReviewOptions::historySubtitle(MatchMode::txFinalsComp), QStringLiteral("VO Doridu history & trends"));
    // These six modes share one history filter, while the five in the next loop each filter by
    // themselves. A new mode belongs in one of the two lists.
    for (MatchMode mode : {MatchMode::shadowMatch, MatchMode::championshipSim, MatchMode::txSpread,
                           MatchMode::txFinalsComp, MatchMode::rankMe, MatchMode::txAcademy})
        EXPECT_EQ(ReviewOptions::historyFilterMode(mode), MatchMode::txAcademy);
    for (MatchMode mode : {MatchMode::practice, MatchMode::match60, MatchMode::match40, MatchMode::finals, MatchMode::catchMe})
        EXPECT_EQ(ReviewOptions::historyFilterMode(mode), mode);
}

TEST(ScreenViewsTexts, TimeBadgeAndFullscreenShotPanel)
{
    // Practice always counts up; a match counts down only with a count-down timer.
    EXPECT_FALSE(ScreenViews::timeBadgeCountsDown(MatchMode::practice, TimerMode::countDown));
    EXPECT_TRUE(ScreenViews::timeBadgeCountsDown(MatchMode::match60, TimerMode::countDown));
    EXPECT_FALSE(ScreenViews::timeBadgeCountsDown(MatchMode::match60, TimerMode::countUp));

    Shot shot;
    shot.score = 10;
    shot.decimalScore = 10.6;
    shot.isInnerTen = true;
    shot.shotIndex = 4;
    // Both the series argument and the shot index count from 0, so 2 and 4 are shown as 3 and 5.
    EXPECT_EQ(ScreenViews::fullscreenShotHeadText(shot, 2), QStringLiteral("S3 #5"));
    EXPECT_EQ(ScreenViews::fullscreenShotScoreText(shot, true), QStringLiteral("10.6*"));
    EXPECT_EQ(ScreenViews::fullscreenShotScoreText(shot, false), QStringLiteral("10*"));
    shot.isInnerTen = false;
    shot.score = 9;
    shot.decimalScore = 9.0;
    // The decimal form keeps its one place even for a whole score, so 9.0 does not shrink to "9".
    EXPECT_EQ(ScreenViews::fullscreenShotScoreText(shot, true), QStringLiteral("9.0"));
    EXPECT_EQ(ScreenViews::fullscreenShotScoreText(shot, false), QStringLiteral("9"));
}

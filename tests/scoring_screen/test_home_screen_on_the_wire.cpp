// The whole scoring screen against the fake target on the target's own address, in the test
// network, under Xvfb: shots from the wire appear on the face, page to their series and update
// the totals; a sighting, a 60-shot match in progress, a final and a 25 m rapid-fire series are
// photographed at every window size. Nothing here types, so its window never takes the keyboard.

#include "home_screen_view_fixture.h"

#include "scoring_screen/competition_relay.h"
#include "scoring_screen/finals_and_three_positions.h"
#include "scoring_screen/screen_views.h"

Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_TargetPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_ScoringScreenPlugin)

// The screen against the fake target on the target's own address, in the test network.
class HomeScreenOnTheWireTest : public HomeScreenViewsTest
{
protected:
    void SetUp() override
    {
        HomeScreenViewsTest::SetUp();
        ASSERT_TRUE(target.listen(QHostAddress(QString::fromLatin1(LinkSupervision::kDefaultAddress)),
                                  LinkSupervision::kDefaultPort))
            << "run inside scripts/netns-run.sh";
        target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 3")"), QByteArrayLiteral("Lane 3"));
    }

    HomeScreenState &connect(MatchConfig config)
    {
        const std::optional<EventType> event = config.eventType;
        HomeScreenState &s = make(std::move(config), transports);
        LinkSupervision &link = *s.linkSupervision();
        EXPECT_EQ(link.ipAddress(), QString::fromLatin1(LinkSupervision::kDefaultAddress));
        runTask(link.connectToTarget(s.matchFlow()->targetType(), event));
        EXPECT_TRUE(link.isConnected());
        return s;
    }

    // The window at `size`, its content laid out and still.
    ::testing::AssertionResult resized(QSize size)
    {
        dataIndicatorOut();
        return quick_view::resized(smoke->window(), size);
    }

    TargetPageItem *page(int index) const
    {
        return qobject_cast<TargetPageItem *>(smoke->findShown(QStringLiteral("page%1").arg(index)));
    }

    // Sends a shot from the target and waits until the screen shows it: on the page of its series
    // (or on the sighting page when it was filed as a sighting shot) with every shot of that page,
    // and the total on the panel.
    void sendAndSee(double x, double y, bool sighter = false)
    {
        MatchFlow &flow = *state->matchFlow();
        const auto sightingCount = [&] {
            qsizetype count = 0;
            for (const Series &series : flow.book()->series())
                count += series.sightingShots.size();
            return count;
        };
        const int matchBefore = flow.book()->matchShotsFired();
        const qsizetype sightingBefore = sightingCount();
        target.send(sighter ? FakeTarget::legacyShotMessage(x, y, true) : FakeTarget::shotMessage(x, y));
        ASSERT_TRUE(waitUntil([&] { return flow.book()->matchShotsFired() > matchBefore || sightingCount() > sightingBefore; }))
            << "the shot reached the match";
        const bool filedAsSighting = sightingCount() > sightingBefore;
        const TargetDisplayState &display = *state->scoreSheet()->display();
        const int series = flow.book()->currentSeriesIndex();
        const int expectedPage = filedAsSighting && display.hasSightingPage() ? 0
                                                                             : series + (display.hasSightingPage() ? 1 : 0);
        const qsizetype shotsOnPage = filedAsSighting && display.hasSightingPage() ? sightingCount()
                                                                                   : flow.book()->series()[series].shots.size();
        ASSERT_TRUE(waitUntil([&] {
            QObject *pages = smoke->find(QStringLiteral("pageView"));
            TargetPageItem *shown = page(expectedPage);
            return pages && pages->property("currentIndex").toInt() == expectedPage && shown && shown->painter()
                   && shown->painter()->shots.size() == shotsOnPage
                   && item("totalText")->property("text").toString() == state->scoreSheet()->totalText();
        })) << "page " << expectedPage << " with " << shotsOnPage << " shots; shown: page "
            << smoke->find(QStringLiteral("pageView"))->property("currentIndex").toInt() << ", "
            << (page(expectedPage) && page(expectedPage)->painter() ? page(expectedPage)->painter()->shots.size() : -1)
            << " shots, total " << item("totalText")->property("text").toString().toStdString() << " of "
            << state->scoreSheet()->totalText().toStdString();
    }

    FakeTarget target;
    TcpLinkTransportFactory transports;
};

TEST_F(HomeScreenOnTheWireTest, ShotsFromTheTargetAppearPageToTheirSeriesAndUpdateTheTotals)
{
    HomeScreenState &s = connect(configFor(MatchMode::match60, EventType::airPistol10m));
    MatchFlow &flow = *s.matchFlow();
    ASSERT_EQ(flow.clock()->currentPhase(), MatchPhase::sighting);
    show(QSize(1280, 800), false);

    for (int i = 0; i < 3; ++i)
        sendAndSee(6.0 - 3 * i, 4.0 * i - 2, true);
    EXPECT_EQ(flow.book()->series()[0].sightingShots.size(), 3);
    EXPECT_EQ(item("seriesTitle")->property("text").toString(), QString()) << "no series title while sighting";
    ASSERT_NE(item("sightingCard"), nullptr);
    for (QSize size : kSizes) {
        ASSERT_TRUE(resized(size));
        expectInside({"targetDisplay", "seriesGrid", "matchTimer"});
        screenshot(QStringLiteral("sighting-%1").arg(sizeName(size)));
    }
    ASSERT_TRUE(resized(QSize(1280, 800)));

    flow.skipPhase();
    for (int i = 0; i < 35; ++i) {
        SCOPED_TRACE(i);
        sendAndSee(((i * 7) % 11 - 5) * 2.1, ((i * 3) % 9 - 4) * 1.7);
    }
    EXPECT_EQ(flow.book()->currentSeriesIndex(), 3);
    EXPECT_EQ(item("seriesTitle")->property("text").toString(), QStringLiteral("Series 4"));
    EXPECT_EQ(item("totalText")->property("text").toString(), QString::number(flow.book()->totalScore()));
    EXPECT_TRUE(s.layout()->barsHidden()) << "a match shot hides the bars";
    s.layout()->setBarsHidden(false);
    s.layout()->setShotColumnCollapsed(false);
    for (QSize size : kSizes) {
        ASSERT_TRUE(resized(size)) << "the bars unfold";
        expectInside({"targetDisplay", "seriesGrid", "matchTimer", "toolbar"});
        screenshot(QStringLiteral("match-%1").arg(sizeName(size)));
    }
    expectNoProblems();
}

// A long practice adds a series page whenever a series closes past the sixth; the page view must
// stay on the closing shot's page and show it, not fall back to the first page until the next shot.
TEST_F(HomeScreenOnTheWireTest, EveryShotOfALongPracticeIsOnTheFaceInView)
{
    HomeScreenState &s = connect(configFor(MatchMode::practice, EventType::airPistol10m));
    MatchFlow &flow = *s.matchFlow();
    show(QSize(1280, 800), false);
    // The page whose face fills the middle of the page view.
    const auto faceInView = [&]() -> const TargetPageItem * {
        QQuickItem *pages = smoke->findShown(QStringLiteral("pageView"));
        if (!pages)
            return nullptr;
        const QPointF middle(pages->width() / 2, pages->height() / 2);
        // The pages are items of the view's content, not its QObject children.
        QList<QQuickItem *> items = pages->childItems();
        while (!items.isEmpty()) {
            QQuickItem *one = items.takeLast();
            auto *face = qobject_cast<TargetPageItem *>(one);
            if (face && face->isVisible() && face->mapRectToItem(pages, face->boundingRect()).contains(middle))
                return face;
            items.append(one->childItems());
        }
        return nullptr;
    };
    for (int i = 0; i < 120; ++i) {
        SCOPED_TRACE(i + 1);
        const double x = ((i * 7) % 13 - 6) * 1.3;
        const double y = ((i * 5) % 11 - 5) * 1.1;
        target.send(FakeTarget::shotMessage(x, y));
        ASSERT_TRUE(waitUntil([&] { return flow.book()->matchShotsFired() == i + 1; })) << "the shot reached the match";
        const int series = i / 10;
        ASSERT_EQ(flow.book()->series()[series].shots.size(), i % 10 + 1) << "filed in series " << series + 1;
        const Shot filed = flow.book()->series()[series].shots.last();
        const TargetPageItem *face = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            face = faceInView();
            return face && face->painter() && face->painter()->shots.size() == i % 10 + 1
                   && face->painter()->shots.last().x == filed.x && face->painter()->shots.last().y == filed.y;
        })) << "shot " << i + 1 << " of series " << series + 1 << " is not on the face in view: that is page "
            << (face ? face->page() : -1) << " with " << (face && face->painter() ? face->painter()->shots.size() : -1)
            << " shots, of " << flow.book()->seriesCount() << " series";
    }
    EXPECT_EQ(flow.book()->seriesCount(), 13) << "the twelfth series' last shot opened a thirteenth";
    expectNoProblems();
}

TEST_F(HomeScreenOnTheWireTest, AFinalAndARapidFireSeriesOnEveryWindowSize)
{
    HomeScreenState &finals = connect(configFor(MatchMode::finals, EventType::airRifle10m));
    show(QSize(1280, 800), false);
    // Two sighting shots, then the final's first stage after its LOAD and START.
    sendAndSee(0.5, 0.5);
    sendAndSee(-0.4, 0.2);
    EXPECT_EQ(finals.matchFlow()->book()->series()[0].sightingShots.size(), 2);
    finals.finals()->skipFinalsSighting();
    clock->advance(15000);
    for (int i = 0; i < 5; ++i)
        sendAndSee(0.3 * i - 1, 0.2 * i - 0.5);
    EXPECT_EQ(finals.matchFlow()->book()->matchShotsFired(), 5);
    for (QSize size : kSizes) {
        ASSERT_TRUE(resized(size));
        EXPECT_TRUE(item("finalsInfoSlot")->isVisible());
        expectInside({"targetDisplay", "seriesGrid", "matchTimer"});
        screenshot(QStringLiteral("final-%1").arg(sizeName(size)));
    }
    expectNoProblems();

    // Rapid fire shows its five targets; its shots carry their target numbers.
    HomeScreenState &rapid = make(configFor(MatchMode::match60, EventType::rapidFire25m));
    ASSERT_TRUE(rapid.scoreSheet()->isRapidFire());
    show(QSize(1280, 800), false);
    rapid.matchFlow()->clock()->changePhase(MatchPhase::match);
    for (int t = 1; t <= 5; ++t) {
        Shot shot = hit(8.0 + 0.3 * t, 30.0 * t - 90, 20.0 - 10 * t);
        shot.t = t;
        runTask(rapid.matchFlow()->road()->handleShot(shot));
    }
    ASSERT_TRUE(smoke->nextFrame());
    EXPECT_EQ(rapid.scoreSheet()->rapidFire()->countText(), QStringLiteral(" (5/5)"));
    EXPECT_EQ(rapid.matchFlow()->book()->series()[0].shots.size(), 5);
    for (QSize size : kSizes) {
        ASSERT_TRUE(resized(size));
        expectInside({"targetArea", "seriesGrid", "matchTimer"});
        screenshot(QStringLiteral("rapidfire-%1").arg(sizeName(size)));
    }
    expectNoProblems();
}

TEST_F(HomeScreenOnTheWireTest, ALaneLockedByTheRangeControllerShowsTheCompetitionBanner)
{
    target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane7","CTRL_LOCKED":true)"),
                                QByteArrayLiteral("Lane7"));
    HomeScreenState &s = connect(configFor(MatchMode::match60, EventType::airPistol10m));
    show(QSize(400, 800), false);
    ASSERT_TRUE(waitUntil([&] { return item("competitionBanner") && item("competitionBanner")->isVisible(); }));
    EXPECT_EQ(item("competitionLaneText")->property("text").toString(), QStringLiteral("COMPETITION — Lane 7"));
    EXPECT_FALSE(item("competitionShooterName")->isVisible()) << "no shooter named yet";
    EXPECT_FALSE(item("competitionPausedBadge")->isVisible());

    target.send(R"(>{"type":"SESSION_CONFIG","lane":7,"data":{"shooter":{"name":"Ana Lima","club":"Porto SC"}}})");
    ASSERT_TRUE(waitUntil([&] { return s.competition()->state().shooterName().has_value(); }));
    EXPECT_TRUE(waitUntil([&] { return item("competitionShooterName")->isVisible(); }));
    EXPECT_EQ(item("competitionShooterName")->property("text").toString(), QStringLiteral("Ana Lima"));
    target.send(R"(>{"type":"TIMER_PAUSE","lane":7,"data":{"elapsed":30}})");
    ASSERT_TRUE(waitUntil([&] { return s.competition()->state().isPaused(); }));
    EXPECT_TRUE(waitUntil([&] { return item("competitionPausedBadge")->isVisible(); }));
    ASSERT_TRUE(atRest());
    expectInside({"competitionBanner", "competitionPausedBadge", "competitionLaneText"});
    screenshot(QStringLiteral("banner-400x800"));
    expectNoProblems();
}

TEST_F(HomeScreenOnTheWireTest, TheFullscreenViewShowsEachNewShotFromTheTarget)
{
    HomeScreenState &s = connect(configFor(MatchMode::match60, EventType::airRifle10m));
    MatchFlow &flow = *s.matchFlow();
    flow.clock()->changePhase(MatchPhase::match);
    show(QSize(1280, 800), false);

    // The first match shot hides the bars; the focus button then reads "Full" and enters
    // fullscreen, the window's own full-screen with it.
    target.send(FakeTarget::shotMessage(1.0, -1.0));
    ASSERT_TRUE(waitUntil([&] { return flow.book()->matchShotsFired() == 1; }));
    ASSERT_TRUE(atRest()) << "the bars fold";
    ASSERT_TRUE(s.layout()->barsHidden());
    EXPECT_TRUE(item("immersiveBarSlot")->isVisible());
    EXPECT_EQ(item("immersiveSeriesLabel")->property("text").toString(), QStringLiteral("Series 1"));
    screenshot(QStringLiteral("bars-hidden-1280x800"));
    click(item("focusCycleButtonSlot"));
    ASSERT_TRUE(s.layout()->isFullscreen());
    ASSERT_TRUE(waitUntil([&] { return item("fullscreenView") != nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return smoke->window()->visibility() == QWindow::FullScreen; }));
    EXPECT_FALSE(smoke->findShown(QStringLiteral("mainArea"))) << "the frame is not shown under the fullscreen view";
    EXPECT_FALSE(smoke->findShown(QStringLiteral("fullscreenShotPanel"))) << "no panel until a shot arrives";
    EXPECT_EQ(item("fullscreenTimeBadge")->isVisible(), true);

    // Each new shot: the fullscreen page of its series with every shot of it, and the panel.
    for (int i = 1; i < 13; ++i) {
        SCOPED_TRACE(i);
        target.send(FakeTarget::shotMessage(0.4 * i - 2.5, 1.5 - 0.3 * i));
        ASSERT_TRUE(waitUntil([&] { return flow.book()->matchShotsFired() == i + 1; }));
        const int series = flow.book()->currentSeriesIndex();
        const Shot &last = flow.book()->series()[series].shots.last();
        const QString head = QStringLiteral("S%1 #%2").arg(series + 1).arg(last.shotIndex + 1);
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem *pages = smoke->findShown(QStringLiteral("pageView"));
            auto *face = qobject_cast<TargetPageItem *>(smoke->findShown(QStringLiteral("page%1").arg(series)));
            QQuickItem *panel = smoke->findShown(QStringLiteral("fullscreenShotPanel"));
            return pages && pages->property("currentIndex").toInt() == series && face && face->painter()
                   && face->painter()->shots.size() == flow.book()->series()[series].shots.size() && panel
                   && panel->isVisible() && panel->property("headText").toString() == head;
        })) << "series " << series + 1;
        EXPECT_EQ(item("fullscreenShotPanel")->property("scoreText").toString(),
                  ScreenViews::fullscreenShotScoreText(last, flow.book()->showDecimalScores()));
    }
    EXPECT_EQ(flow.book()->currentSeriesIndex(), 1);
    EXPECT_EQ(item("seriesTitle")->property("text").toString(), QStringLiteral("Series 2"))
        << "the fullscreen pages show their own heading";
    for (QSize size : kSizes) {
        smoke->window()->showNormal();
        ASSERT_TRUE(resized(size));
        expectInside({"fullscreenTargetArea", "fullscreenZoomPanel", "fullscreenTimeBadge", "fullscreenShotPanel"});
        screenshot(QStringLiteral("fullscreen-%1").arg(sizeName(size)));
    }

    // Ten seconds after the last shot the panel goes; a double tap beside the face goes back to
    // the hidden bars.
    clock->advance(ScreenViews::kShotInfoMs);
    EXPECT_TRUE(waitUntil([&] { return !smoke->findShown(QStringLiteral("fullscreenShotPanel")); }));
    QQuickItem *area = item("fullscreenTargetArea");
    const QPoint corner = area->mapToScene(QPointF(area->width() - 4, area->height() - 4)).toPoint();
    QTest::mouseDClick(smoke->window(), Qt::LeftButton, Qt::NoModifier, corner);
    ASSERT_TRUE(smoke->nextFrame());
    EXPECT_FALSE(s.layout()->isFullscreen());
    EXPECT_TRUE(s.layout()->barsHidden());
    EXPECT_TRUE(smoke->findShown(QStringLiteral("mainArea")));
    expectNoProblems();
}

// The link drops while the bars are out of sight, hidden by a match shot, by the Focus button or
// under the fullscreen view: the bars come back with the lost link on the app bar. Hidden again
// by the shooter, the thin bar names the link as lost, not by the target's name.
TEST_F(HomeScreenOnTheWireTest, TheBarsComeBackWhenTheLinkDrops)
{
    enum class HiddenBy { matchShot, focusButton, fullscreen };
    const std::pair<const char *, HiddenBy> cases[] = {
        {"match-shot", HiddenBy::matchShot},
        {"focus-button", HiddenBy::focusButton},
        {"fullscreen", HiddenBy::fullscreen},
    };
    bool listening = true;
    for (const auto &[name, hiddenBy] : cases) {
        SCOPED_TRACE(name);
        if (!listening) {
            ASSERT_TRUE(target.listen(QHostAddress(QString::fromLatin1(LinkSupervision::kDefaultAddress)),
                                      LinkSupervision::kDefaultPort));
            listening = true;
        }
        HomeScreenState &s = connect(configFor(MatchMode::match60, EventType::airRifle10m));
        LinkSupervision &link = *s.linkSupervision();
        ASSERT_TRUE(waitUntil([&] { return link.targetName() == QStringLiteral("Lane 3"); }));
        MatchFlow &flow = *s.matchFlow();
        flow.clock()->changePhase(MatchPhase::match);
        show(QSize(1280, 800), false);
        target.send(FakeTarget::shotMessage(1.0, -1.0));
        ASSERT_TRUE(waitUntil([&] { return flow.book()->matchShotsFired() == 1; }));
        ASSERT_TRUE(atRest());
        ASSERT_TRUE(s.layout()->barsHidden()) << "a match shot hides the bars";
        if (hiddenBy == HiddenBy::focusButton) {
            s.layout()->setBarsHidden(false);
            ASSERT_TRUE(atRest());
        }
        if (hiddenBy != HiddenBy::matchShot)
            click(item("focusCycleButtonSlot"));
        ASSERT_TRUE(atRest());
        ASSERT_EQ(s.views()->view(), hiddenBy == HiddenBy::fullscreen ? ScreenViews::View::Fullscreen : ScreenViews::View::BarsHidden);
        if (hiddenBy != HiddenBy::fullscreen) {
            EXPECT_EQ(item("immersiveTargetName")->property("text").toString(), QStringLiteral("Lane 3"));
        }

        target.stopListening(); // the link's own reconnect finds no target
        listening = false;
        target.closeClients();
        ASSERT_TRUE(waitUntil([&] { return !link.isConnected(); }));
        ASSERT_TRUE(atRest()) << "the bars unfold";
        EXPECT_EQ(s.views()->view(), ScreenViews::View::Normal);
        EXPECT_NE(smoke->findShown(QStringLiteral("targetStatusText")), nullptr) << "the app bar is in view";
        EXPECT_EQ(item("targetStatusText")->property("text").toString(), QStringLiteral("NOT CONNECTED"));
        expectInside({"appBar", "toolbar", "targetDisplay"});
        screenshot(QStringLiteral("link-lost-after-") + QString::fromLatin1(name));

        // Hidden again while the link is down: the thin bar says so.
        click(item("focusCycleButtonSlot"));
        ASSERT_TRUE(atRest());
        ASSERT_TRUE(s.layout()->barsHidden());
        EXPECT_EQ(item("immersiveTargetName")->property("text").toString(), QStringLiteral("Disconnected"));
        EXPECT_FALSE(item("immersiveBarSlot")->property("connected").toBool());
        expectNoProblems();
    }
    for (QSize size : kSizes) {
        ASSERT_TRUE(resized(size));
        screenshot(QStringLiteral("link-lost-bars-hidden-") + sizeName(size));
    }
}

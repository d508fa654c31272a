// The scoring screen's frame over a real screen state, under Xvfb: the split of the window, the
// panels and overlays by mode, the competition banner, the focus panel, the target controls and
// the exit confirmation.

#include "home_screen_view_fixture.h"

#include <QAccessible>
#include <QPointer>

#include "connection/connection_dropdown_state.h"
#include "connection/connection_menus.h"
#include "scoring_screen/screen_exit.h"
#include "scoring_screen/screen_views.h"
#include "scoring_screen/shot_info_card.h"
#include "connection_wing.h"

Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_TargetPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_ScoringScreenPlugin)

TEST_F(HomeScreenViewsTest, TheFrameSplitsTheWindowByItsShapeAndPlacesThePanelsOfItsMode)
{
    struct Mode { const char *name; MatchConfig config; bool finals; };
    const Mode modes[] = {
        {"practice", configFor(MatchMode::practice, EventType::airPistol10m), false},
        {"final", configFor(MatchMode::finals, EventType::airRifle10m), true},
    };
    for (const Mode &mode : modes) {
        make(mode.config);
        for (QSize size : kSizes) {
            SCOPED_TRACE(std::string(mode.name) + " " + sizeName(size).toStdString());
            show(size);
            QQuickItem *target = item("targetArea");
            QQuickItem *main = item("mainArea");
            ASSERT_NE(target, nullptr);
            if (FrameLayout::stacksTargetAbovePanel(size.width(), size.height())) {
                // An upright phone: the face takes the whole width, the panel is below it, and the
                // face gives way where the panel's series would have less than their least room.
                EXPECT_EQ(target->width(), main->width());
                QQuickItem *grid = item("seriesGridGuard");
                ASSERT_NE(grid, nullptr);
                const double panelRoom = grid->property("panelRoom").toDouble();
                EXPECT_NEAR(target->height(), std::floor(FrameLayout::stackedTargetHeight(main->width(), main->height(), panelRoom)), 1.0);
                EXPECT_GE(item("scorePanel")->y(), target->height());
                EXPECT_GE(grid->height(), grid->property("leastHeight").toDouble() - 1);
            } else {
                const FrameLayout::Split split = FrameLayout::targetSplit(size.width(), size.height());
                EXPECT_NEAR(target->width(), std::floor(main->width() * split.target / (split.target + split.panel)), 1.0);
            }
            EXPECT_EQ(item("finalsInfoSlot")->isVisible(), mode.finals);
            EXPECT_EQ(item("finalsCommandOverlaySlot")->isVisible(), mode.finals);
            EXPECT_FALSE(item("threePositionsRow")->isVisible());
            EXPECT_FALSE(item("competitionBanner")->isVisible());
            EXPECT_FALSE(item("matchCompleteOverlay")->isVisible());
            EXPECT_FALSE(item("focusPanelSlot")->isVisible());
            EXPECT_TRUE(item("seriesGrid")->isVisible());
            EXPECT_GT(item("seriesGrid")->height(), 0.0);
            expectInside({"appBar", "toolbar", "targetControlRow", "targetArea", "scorePanel", "matchTimer",
                          "seriesGrid", "targetDisplay"});
            // The toolbar's texts go in a compact window.
            const bool compact = FrameLayout::isCompactToolbar(size.width(), size.height());
            EXPECT_EQ(item("zoomText")->isVisible(), !compact);
            EXPECT_EQ(item("autoZoomLabel")->isVisible(), !compact);
            screenshot(QStringLiteral("frame-%1-%2").arg(QLatin1String(mode.name), sizeName(size)));
            expectNoProblems();
        }
    }
}

// The shot card keeps clear of the face at every size, before the first shot ("Ready to Shoot")
// and with a shot: beside the face where the target area has room, else in the panel's foot left
// of the Focus button, where the series end above it.
TEST_F(HomeScreenViewsTest, TheShotCardNeverCoversTheFaceTheSeriesOrTheFocusButton)
{
    struct Mode { const char *name; MatchConfig config; const char *face; };
    const Mode modes[] = {
        {"practice", configFor(MatchMode::practice, EventType::airPistol10m), "pageView"},
        {"standard-pistol", configFor(MatchMode::match40, EventType::standardPistol25m), "pageView"},
        {"rapid-fire", configFor(MatchMode::match60, EventType::rapidFire25m), "targetArea"},
    };
    for (const Mode &mode : modes) {
        make(mode.config);
        for (QSize size : kSizes) {
            for (const bool shot : {false, true}) {
                SCOPED_TRACE(std::string(mode.name) + " " + sizeName(size).toStdString() + (shot ? " shot" : " ready"));
                if (shot)
                    runTask(state->matchFlow()->road()->handleShot(hit(9.4)));
                show(size, false);
                EXPECT_EQ(state->shotCard()->hasShot(), shot);
                expectInside({"shotInfoCardSlot"});
                expectApart("shotInfoCardSlot", mode.face);
                expectApart("shotInfoCardSlot", "seriesGrid");
                expectApart("shotInfoCardSlot", "focusCycleButtonSlot");
                screenshot(QStringLiteral("shot-card-%1-%2-%3").arg(QLatin1String(mode.name), sizeName(size),
                                                                   shot ? QStringLiteral("shot") : QStringLiteral("ready")));
                expectNoProblems();
            }
            make(mode.config);
        }
    }
}

TEST_F(HomeScreenViewsTest, TheFocusPanelTheTargetControlsAndTheBarsFollowTheState)
{
    HomeScreenState &s = make(configFor(MatchMode::match60, EventType::airPistol10m));
    show(QSize(400, 800));

    // The focus panel starts at (20, 100), larger than the window's width allows: it is held
    // inside, and a drag far away leaves it inside.
    s.layout()->setShowFocusWidget(true);
    ASSERT_TRUE(atRest());
    QQuickItem *focus = item("focusPanelSlot");
    ASSERT_TRUE(focus->isVisible());
    expectInside({"focusPanelSlot"});
    const QPoint from = focus->mapToScene(QPointF(40, 200)).toPoint();
    QTest::mousePress(smoke->window(), Qt::LeftButton, Qt::NoModifier, from);
    // Toward the bottom-right corner, past the window's edge.
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(smoke->window(), from + QPoint(step * 30, step * 55));
    QTest::mouseRelease(smoke->window(), Qt::LeftButton, Qt::NoModifier, from + QPoint(300, 550));
    ASSERT_TRUE(atRest());
    expectInside({"focusPanelSlot"});
    click(item("focusPanelClose"));
    EXPECT_FALSE(s.layout()->showFocusWidget());

    // "Auto" turns the automatic zoom on and off; the slider sets the zoom.
    click(item("autoZoomButton"));
    EXPECT_TRUE(s.layout()->autoZoom());
    click(item("autoZoomButton"));
    EXPECT_FALSE(s.layout()->autoZoom());
    QQuickItem *slider = item("zoomSlider");
    const QPointF end = slider->mapToScene(QPointF(slider->width() - 2, slider->height() / 2));
    QTest::mouseClick(smoke->window(), Qt::LeftButton, Qt::NoModifier, end.toPoint());
    ASSERT_TRUE(smoke->nextFrame());
    EXPECT_GT(s.layout()->zoom(), 7.0);
    EXPECT_NEAR(s.scoreSheet()->display()->zoom(), s.layout()->zoom(), 1e-9) << "the target follows the slider";

    // Bars hidden: the immersive bar's place brings them back (a downward swipe on it).
    s.layout()->setBarsHidden(true);
    ASSERT_TRUE(atRest()) << "the bars fold";
    EXPECT_TRUE(item("immersiveBarSlot")->isVisible());
    EXPECT_LT(item("bars")->height(), 1.0);
    swipeDown(item("immersiveSeriesLabel"));
    EXPECT_FALSE(s.layout()->barsHidden());
    expectNoProblems();
}

// While the session's saves fail, the red band says so under the bars at every size: the target
// area and the score panel make room for it, so it covers neither the face nor a control. It is an
// alert for assistive technology, and it stays drawn over the match-complete cover. The fullscreen
// view shows it above the face, the time badge and the zoom panel; the mode change and the exit
// confirmation carry it, and the mode change promises no kept progress then. The first save that
// succeeds takes it away and gives the room back.
TEST_F(HomeScreenViewsTest, AFailingSaveIsSaidUnderTheBarsWithoutCoveringTheFaceOrTheControls)
{
    HomeScreenState &s = make(configFor(MatchMode::match60, EventType::airRifle10m));
    MatchFlow &flow = *s.matchFlow();
    SessionSaver &saver = flow.saver();
    store.failWrites = true;
    store.failFault = WriteFault::diskFull;
    runTask(flow.road()->handleShot(hit(9.4)));
    ASSERT_TRUE(waitUntil([&] { return !saver.isSaving(); }));
    ASSERT_TRUE(saver.isFailing());
    const QString failure = QStringLiteral("Shots are not being saved: the disk is full");

    for (QSize size : kSizes) {
        SCOPED_TRACE(sizeName(size).toStdString());
        show(size, false);
        QQuickItem *banner = item("saveFailureBanner");
        ASSERT_NE(banner, nullptr);
        ASSERT_TRUE(banner->isVisible());
        EXPECT_EQ(item("saveFailureText")->property("text").toString(), failure);
        expectInside({"saveFailureBanner"});
        for (const char *other : {"appBar", "toolbar", "targetArea", "pageView", "scorePanel", "matchTimer",
                                  "seriesGrid", "shotInfoCardSlot", "focusCycleButtonSlot"})
            expectApart("saveFailureBanner", other);
        QQuickItem *main = item("mainArea");
        EXPECT_NEAR(main->mapToScene(QPointF(0, 0)).y(), banner->mapToScene(QPointF(0, banner->height())).y(), 0.5)
            << "the main area starts right under the band";
        EXPECT_NEAR(main->mapToScene(QPointF(0, main->height())).y(), size.height(), 0.5);
        screenshot(QStringLiteral("save-failing-%1").arg(sizeName(size)));

        click(item("modeButton"));
        ASSERT_TRUE(isOpen("changeModeDialog"));
        EXPECT_TRUE(item("changeModeSaveFailure")->isVisible());
        EXPECT_FALSE(item("changeModeText")->property("text").toString().contains(QStringLiteral("preserved")));
        expectInside({"changeModeSaveFailure"});
        screenshot(QStringLiteral("save-failing-change-mode-%1").arg(sizeName(size)));
        click(item("changeModeCancelButton"));
        EXPECT_FALSE(isOpen("changeModeDialog"));
        click(item("exitButton"));
        ASSERT_TRUE(isOpen("exitDialog"));
        EXPECT_TRUE(item("exitSaveFailure")->isVisible());
        expectInside({"exitSaveFailure"});
        screenshot(QStringLiteral("save-failing-exit-%1").arg(sizeName(size)));
        click(item("exitCancelButton"));
        EXPECT_FALSE(isOpen("exitDialog"));
        expectNoProblems();
    }
    QAccessibleInterface *alert = QAccessible::queryAccessibleInterface(item("saveFailureBanner"));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->role(), QAccessible::AlertMessage);
    EXPECT_EQ(alert->text(QAccessible::Name), failure);

    show(QSize(1280, 800), false);
    s.views()->toggleFullscreen();
    ASSERT_TRUE(atRest());
    ASSERT_TRUE(item("fullscreenSaveFailureBanner")->isVisible());
    for (const char *other : {"fullscreenTimeBadge", "fullscreenZoomPanel", "pageView"})
        expectApart("fullscreenSaveFailureBanner", other);
    screenshot(QStringLiteral("save-failing-fullscreen-1280x800"));
    s.views()->toggleFullscreen();
    ASSERT_TRUE(atRest());

    // Over the match-complete cover the band keeps its own red.
    runTask(s.matchFlow()->handleMatchComplete());
    ASSERT_TRUE(waitUntil([&] { return item("matchCompleteOverlay")->isVisible(); }));
    ASSERT_TRUE(atRest());
    QQuickItem *banner = item("saveFailureBanner");
    ASSERT_TRUE(banner->isVisible());
    const QImage picture = smoke->window()->grabWindow();
    const QPointF edge = banner->mapToScene(QPointF(banner->width() - 2, banner->height() / 2));
    EXPECT_EQ(picture.pixelColor(edge.toPoint()).name(), QStringLiteral("#dc2626"));
    screenshot(QStringLiteral("save-failing-complete-1280x800"));

    // Room on the disk again: the next try stores the match and the band goes.
    store.failWrites = false;
    clock->advance(SessionSaver::kRetryDelayMs);
    ASSERT_TRUE(waitUntil([&] { return !saver.isSaving() && !saver.isFailing(); }));
    ASSERT_TRUE(atRest());
    EXPECT_FALSE(item("saveFailureBanner")->isVisible());
    QQuickItem *bars = item("bars");
    EXPECT_NEAR(item("mainArea")->mapToScene(QPointF(0, 0)).y(), bars->mapToScene(QPointF(0, bars->height())).y(), 0.5);
    EXPECT_EQ(store.savedSessions.last().series[0].sightingShots.size(), 1);
    expectNoProblems();
}

TEST_F(HomeScreenViewsTest, EscapeAsksBeforeExitAndExitWaitsForTheSave)
{
    HomeScreenState &s = make(configFor(MatchMode::practice, EventType::airPistol10m));
    QSignalSpy exit(s.screenExit(), &ScreenExit::exitRequested);
    show(QSize(1280, 800));

    key(Qt::Key_Escape);
    ASSERT_TRUE(isOpen("exitDialog"));
    EXPECT_EQ(smoke->find(QStringLiteral("exitDialog"))->property("title").toString(), QStringLiteral("Exit Tarvex"));
    EXPECT_EQ(item("exitDialogText")->property("text").toString(), QStringLiteral("Are you sure you want to exit the app?"));
    screenshot(QStringLiteral("exit-1280x800"));
    // A press outside does not close it.
    QTest::mouseClick(smoke->window(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_TRUE(smoke->nextFrame());
    EXPECT_TRUE(isOpen("exitDialog"));
    click(item("exitCancelButton"));
    EXPECT_FALSE(isOpen("exitDialog"));
    EXPECT_EQ(exit.count(), 0);

    s.matchFlow()->saver().markChanged();
    store.holdWrites = true;
    ASSERT_TRUE(atRest());
    ASSERT_TRUE(item("exitButton")->isVisible());
    click(item("exitButton"));
    ASSERT_TRUE(isOpen("exitDialog")) << smoke->problems().join(u'\n').toStdString();
    click(item("exitConfirmButton"));
    EXPECT_FALSE(isOpen("exitDialog"));
    ASSERT_TRUE(smoke->nextFrame());
    EXPECT_EQ(exit.count(), 0) << "the save is still running";
    store.release();
    ASSERT_TRUE(waitUntil([&] { return exit.count() == 1; }));
    expectNoProblems();
}


TEST_F(HomeScreenViewsTest, TheBarsOpenTheirSheetsAndDialogsAndStepThroughTheThreeViews)
{
    const QVariantList rows = {
        QVariantMap{{QStringLiteral("icon"), QStringLiteral("\ue0cd")}, {QStringLiteral("text"), QStringLiteral("+44 20 7946 0001")}},
        QVariantMap{{QStringLiteral("icon"), QStringLiteral("\ue158")}, {QStringLiteral("text"), QStringLiteral("support@example.invalid")}},
    };
    HomeScreenState &s = make(configFor(MatchMode::match60, EventType::airPistol10m));
    for (QSize size : kSizes) {
        SCOPED_TRACE(sizeName(size).toStdString());
        show(size); // Escape below needs the keyboard
        QObject *home = smoke->find(QStringLiteral("homeScreen"));
        ASSERT_NE(home, nullptr);
        home->setProperty("contactRows", rows);
        QSignalSpy contact(home, SIGNAL(contactActivated(int)));
        QSignalSpy help(home, SIGNAL(helpRequested()));
        ASSERT_TRUE(atRest());
        expectInside({"appBar", "toolbar", "modeButton", "appBarLogo", "helpButton", "exitButton", "reviewTool",
                      "targetStatusBox", "targetControlRow", "shotInfoCardSlot", "focusCycleButtonSlot"});
        const QRectF logo = item("appBarLogo")->mapRectToScene(item("appBarLogo")->childrenRect());
        const QRectF mode = item("modeButton")->mapRectToScene(QRectF(0, 0, item("modeButton")->width(), item("modeButton")->height()));
        EXPECT_GT(logo.left(), mode.right()) << "the logo keeps clear of the Mode button";
        screenshot(QStringLiteral("bars-%1").arg(sizeName(size)));

        click(item("reviewTool"));
        ASSERT_TRUE(isOpen("reviewOptionsSheet"));
        EXPECT_EQ(item("performanceHistoryEntry")->property("subtitle").toString(),
                  QStringLiteral("60 Shot Match history & trends"));
        screenshot(QStringLiteral("review-options-%1").arg(sizeName(size)));
        QMetaObject::invokeMethod(smoke->find(QStringLiteral("reviewOptionsSheet")), "close");
        EXPECT_FALSE(isOpen("reviewOptionsSheet"));

        // Training opens the training panel for the session's player; closing it disposes of it.
        click(item("trainingTool"));
        ASSERT_TRUE(isOpen("trainingControlsModal"));
        QObject *training = smoke->find(QStringLiteral("trainingControlsModal"));
        QPointer<QObject> trainingPanel = training->property("panel").value<QObject *>();
        ASSERT_FALSE(trainingPanel.isNull());
        EXPECT_FALSE(trainingPanel->property("isConnected").toBool());
        screenshot(QStringLiteral("training-%1").arg(sizeName(size)));
        QMetaObject::invokeMethod(training, "close");
        waitUntil([&] { return trainingPanel.isNull(); });
        EXPECT_TRUE(trainingPanel.isNull()) << "the panel goes with its sheet";
        EXPECT_EQ(smoke->find(QStringLiteral("trainingControlsModal")), nullptr) << "and the sheet with it";

        click(item("appBarLogo"));
        ASSERT_TRUE(isOpen("contactDialog"));
        screenshot(QStringLiteral("contact-%1").arg(sizeName(size)));
        click(item("contactRow1"));
        EXPECT_EQ(contact.count(), 1);
        EXPECT_EQ(contact.first().first().toInt(), 1);
        EXPECT_TRUE(isOpen("contactDialog")) << "a row leaves the dialog open";
        click(item("contactClose"));
        EXPECT_FALSE(isOpen("contactDialog"));

        click(item("helpButton"));
        EXPECT_EQ(help.count(), 1);
        click(item("targetStatusBox"));
        EXPECT_TRUE(isOpen("connectionQuickMenu"));
        QMetaObject::invokeMethod(popup("connectionQuickMenu"), "close");
        EXPECT_FALSE(isOpen("connectionQuickMenu"));
        click(item("connectionModeBadge"));
        EXPECT_TRUE(isOpen("connectionDropdown"));
        QMetaObject::invokeMethod(popup("connectionDropdown"), "close");
        EXPECT_FALSE(isOpen("connectionDropdown"));
        // The quick menu's Saved opens the dropdown under the badge.
        click(item("targetStatusBox"));
        ASSERT_TRUE(isOpen("connectionQuickMenu"));
        click(item("quickSavedTargets"));
        ASSERT_TRUE(isOpen("connectionDropdown"));
        EXPECT_FALSE(isOpen("connectionQuickMenu"));
        EXPECT_TRUE(connectionWing(s)->menus()->dropdown()->isOpen());
        QQuickItem *badge = item("connectionBadgeFrame");
        QQuickItem *header = item("dropdownHeader");
        const QRectF under = badge->mapRectToScene(QRectF(0, 0, badge->width(), badge->height()));
        const QRectF menu = header->mapRectToScene(QRectF(0, 0, header->width(), header->height()));
        EXPECT_GT(menu.top(), under.bottom());
        // Right-aligned with the badge, unless that would push it off the window's left edge.
        EXPECT_NEAR(menu.left(), std::max(qreal(0), under.right() - menu.width()), 1.0);
        screenshot(QStringLiteral("connection-dropdown-%1").arg(sizeName(size)));
        key(Qt::Key_Escape);
        EXPECT_FALSE(isOpen("connectionDropdown"));
        EXPECT_FALSE(connectionWing(s)->menus()->dropdown()->isOpen());
        click(item("modeButton"));
        EXPECT_TRUE(isOpen("changeModeDialog"));
        click(item("changeModeCancelButton"));
        EXPECT_FALSE(isOpen("changeModeDialog"));

        // Focus: bars hidden; Full: fullscreen; Exit: normal again.
        click(item("focusCycleButtonSlot"));
        ASSERT_TRUE(atRest()) << "the bars fold";
        EXPECT_EQ(s.views()->view(), ScreenViews::View::BarsHidden);
        EXPECT_TRUE(item("immersiveBarSlot")->isVisible());
        expectInside({"immersiveBarSlot", "immersiveClock", "immersiveZoomValue"});
        screenshot(QStringLiteral("bars-hidden-%1").arg(sizeName(size)));
        click(item("focusCycleButtonSlot"));
        ASSERT_TRUE(waitUntil([&] { return smoke->findShown(QStringLiteral("fullscreenView")) != nullptr; }));
        ASSERT_TRUE(atRest());
        expectInside({"fullscreenZoomPanel", "fullscreenTimeBadge"});
        screenshot(QStringLiteral("fullscreen-%1").arg(sizeName(size)));
        click(smoke->findShown(QStringLiteral("focusCycleButton")));
        EXPECT_EQ(s.views()->view(), ScreenViews::View::Normal);
        EXPECT_FALSE(s.layout()->shotColumnCollapsed()) << "Exit unfolds the shot column";
        expectNoProblems();
    }
}

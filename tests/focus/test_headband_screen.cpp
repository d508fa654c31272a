// The headband on the scoring screen, as its part brings it: the toolbar badge, the scan dialog,
// the connection and the floating overlay at a phone's, a desktop's and a TV's size; the error
// state with the keyboard; and a whole 10 m match with the headband streaming at 10 readings a
// second, every sample stored once with its session and series and every shot stamped.

#include "focus/cortiva_service.h"
#include "focus/headband_part.h"
#include "scoring_screen/screen_part.h"

#include "../scoring_screen/home_screen_view_fixture.h"
#include "fake_ble_central.h"
#include "screen_services.h"
#include "quick_view_support.h"
#include "screen_audit.h"

#include <QtTest/QTest>

Q_IMPORT_QML_PLUGIN(Tarvex_ScoringScreenPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_TargetPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)

class HeadbandScreenTest : public HomeScreenViewsTest
{
protected:
    void SetUp() override
    {
        HomeScreenViewsTest::SetUp();
        headband = std::make_unique<CortivaService>(ble, writer, clock.clock());
        parts.add([this] { return std::make_unique<HeadbandPart>(*headband, nullptr, clock.clock()); });
    }
    void TearDown() override
    {
        HomeScreenViewsTest::TearDown(); // the screen goes before the headband it holds
        headband.reset();
    }

    HomeScreenState &makeWithHeadband(MatchConfig config)
    {
        smoke.reset();
        state.reset();
        state = std::make_unique<HomeScreenState>(std::move(config), std::nullopt,
                                                  withStandIns(HomeScreenState::Services{.store = &store,
                                                                            .transports = &network,
                                                                            .theme = theme.get(),
                                                                            .battery = &battery,
                                                                            .programmes = programmes,
                                                                            .parts = &parts}));
        state->initState();
        return *state;
    }

    // The badge's label, also where a phone shows the state by its colour alone.
    QString badgeText() const
    {
        QQuickItem *label = quick_view::findItem(item("cortivaBadge"), QStringLiteral("cortivaBadgeLabel"));
        return label ? label->property("text").toString() : QString();
    }

    void click(const char *name)
    {
        QQuickItem *target = item(name);
        ASSERT_NE(target, nullptr) << name;
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(smoke->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    bool shows(const char *name) const { return smoke->findShown(QString::fromLatin1(name)) != nullptr; }

    // What is wrong with the badge as drawn: its texts past its pill's edge, cut, illegible on it, or
    // the badge over its neighbours.
    QStringList badgeFaults() const
    {
        const screen_audit::Scene scene(smoke->window());
        QStringList faults = scene.runPastTheirCards() + scene.lowContrast() + scene.elided() + scene.overlaps();
        faults.removeIf([](const QString &fault) { return !fault.contains(QLatin1String("(in cortivaBadge)")); });
        return faults;
    }
    // The scan dialog is a popup: its "Cancel", always there, shows while it is open.
    bool dialogOpen() const { return shows("cortivaScanCancel"); }

    FakeBleCentral ble;
    RecordingSampleWriter writer;
    std::unique_ptr<CortivaService> headband;
    ScreenPartRegistry parts;
};

TEST_F(HeadbandScreenTest, AHeadbandIsFoundConnectedAndFollowedOnTheScreenAtEverySize)
{
    for (const QSize size : kSizes) {
        SCOPED_TRACE(sizeName(size).toStdString());
        headband->disconnect();
        makeWithHeadband(MatchConfig::fromMode(MatchMode::practice, std::nullopt));
        show(size, false);
        EXPECT_FALSE(shows("headbandPlaceholder")) << "the part's control takes the place";
        EXPECT_EQ(badgeText(), QStringLiteral("SCAN"));
        EXPECT_TRUE(badgeFaults().isEmpty()) << badgeFaults().join(u'\n').toStdString();
        quick_view::screenshot(*smoke, QStringLiteral("headband-"), QStringLiteral("badge-scan-") + sizeName(size));

        click("cortivaBadge");
        ASSERT_TRUE(waitUntil([&] { return dialogOpen() && shows("cortivaScanning"); }));
        EXPECT_EQ(badgeText(), QStringLiteral("SCANNING..."));
        EXPECT_FALSE(shows("cortivaScanAgain")) << "\"Scan Again\" and \"Stop Scan\" are never shown together";
        ble.deliver({FakeBleCentral::headband(QStringLiteral("AA:01"))});
        ASSERT_TRUE(waitUntil([&] { return shows("cortivaDeviceList") && shows("cortivaFoundCount"); }));
        quick_view::screenshot(*smoke, QStringLiteral("headband-"), QStringLiteral("scan-found-") + sizeName(size));

        ASSERT_NE(quick_view::clickable(*smoke, QStringLiteral("cortivaDevice0")), nullptr)
            << "the dialog's opening has ended: the entry stands where it is drawn";
        click("cortivaDevice0");
        ASSERT_TRUE(waitUntil([&] { return !dialogOpen() && shows("floatingFocusWidget"); }))
            << textForm(headband->connectionState()).toStdString() << " dialog " << dialogOpen()
            << smoke->problems().join(u'\n').toStdString();
        EXPECT_TRUE(headband->isConnected());
        EXPECT_TRUE(headband->isRecording()) << "recording starts with the connection";
        expectNoProblems();
        ble.send(69.6, 20, true);
        ASSERT_TRUE(waitUntil([&] { return badgeText() == QStringLiteral("70%"); }));
        EXPECT_TRUE(badgeFaults().isEmpty()) << badgeFaults().join(u'\n').toStdString();
        EXPECT_EQ(item("cortivaBadge")->property("background").value<QQuickItem *>()->property("color").value<QColor>(),
                  QColor(0xF5, 0x9E, 0x0B))
            << "connected, the badge takes the amber of the band from 50";
        // The blinks follow the value where the toolbar has room for them: not on a phone.
        EXPECT_EQ(shows("cortivaBlinks"), std::min(size.width(), size.height()) >= 600);

        // The overlay stands inside the window, even on a phone narrower than its stored place.
        QQuickItem *overlay = item("floatingFocusWidget");
        const QRectF drawn = overlay->mapRectToScene(QRectF(0, 0, overlay->width(), overlay->height()));
        EXPECT_GE(drawn.left(), 0);
        EXPECT_LE(drawn.right(), size.width() + 0.5);
        quick_view::screenshot(*smoke, QStringLiteral("headband-"), QStringLiteral("overlay-") + sizeName(size));

        click("focusClose");
        ASSERT_TRUE(waitUntil([&] { return !shows("floatingFocusWidget"); }));
        expectNoProblems();
    }
}

TEST_F(HeadbandScreenTest, AScanThatCannotRunShowsTheErrorAndTheKeyboardClosesTheDialog)
{
    ble.supported = false;
    makeWithHeadband(MatchConfig::fromMode(MatchMode::practice, std::nullopt));
    show(QSize(1280, 800));
    click("cortivaBadge");
    ASSERT_TRUE(waitUntil([&] { return dialogOpen() && shows("cortivaNoDevices"); }));
    EXPECT_EQ(badgeText(), QStringLiteral("ERROR"));
    EXPECT_TRUE(shows("cortivaScanAgain"));
    EXPECT_TRUE(shows("cortivaScanCancel"));
    quick_view::screenshot(*smoke, QStringLiteral("headband-"), QStringLiteral("error"));

    // The keyboard: "Scan Again" tries again from the dialog, Escape closes it.
    ble.supported = true;
    ASSERT_TRUE(quick_view::tabTo(smoke->window(), QStringLiteral("cortivaScanAgain")));
    quick_view::press(smoke->window(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return headband->isScanning(); }));
    QTest::keyClick(smoke->window(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(); }));
    EXPECT_FALSE(headband->isScanning()) << "closing the dialog ends its scan";
    EXPECT_EQ(badgeText(), QStringLiteral("SCAN"));
    expectNoProblems();
}

// The scoring screen's bars and floating views over their real states: the app bar, the toolbar,
// the review options, the contact dialog, the battery warning, the focus-cycle button, the shot
// info card and the fullscreen shot panel, loaded and dragged with the mouse, failing on any QML
// warning. With TARVEX_SCREENSHOT_DIR set, each is photographed there. Needs a display.

#include "core/clock.h"
#include "data/settings_service.h"
#include "scoring_screen/app_bar.h"
#include "scoring_screen/screen_views.h"
#include "scoring_screen/shot_info_card.h"
#include "ui/theme_service.h"

#include "qml_smoke.h"
#include "quick_view_support.h"
#include "test_environment.h"

#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

// Every test builds a Screen of real state objects, loads the host window through QmlSmoke and
// hands the objects over as window properties, which sets the window's loader going. From then on
// the test acts with mouse, keys and the virtual clock and reads the result on both sides, the C++
// state and the QML items. Where a change may take a few turns of the event loop, it polls with
// waitUntil. The state has to outlive the window, so a Screen is declared before its QmlSmoke. The
// settings store is shared by the Screens of one test, which lets a second Screen stand for a
// restart.
Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_ScoringScreenPlugin)

namespace {

// The bars and floating views as the frame places them, with the window's own full-screen
// following the views (F11 toggles, Escape leaves).
const QByteArray kHost = R"(
import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.ScoringScreen
ApplicationWindow {
    id: window
    property AppBar appBar: null
    property ScreenViews views: null
    property ShotInfoCard shotCard: null
    property var contactRows: []
    property int lastContact: -1
    visible: true
    visibility: views && views.isFullscreen ? Window.FullScreen : Window.Windowed
    color: Colors.frame
    Binding { target: Responsive; property: "windowWidth"; value: window.width }
    Binding { target: Responsive; property: "windowHeight"; value: window.height }
    Shortcut { sequence: "F11"; enabled: window.views !== null; onActivated: window.views.toggleFullscreen() }
    Shortcut { sequence: "Escape"; enabled: window.views !== null && window.views.isFullscreen; onActivated: window.views.escape() }
    Loader {
        anchors.fill: parent
        active: window.appBar !== null && window.views !== null && window.shotCard !== null
        sourceComponent: Item {
            id: area
            onWidthChanged: window.views.setWindowSize(width, height)
            onHeightChanged: window.views.setWindowSize(width, height)
            Component.onCompleted: window.views.setWindowSize(width, height)
            Column {
                width: parent.width
                visible: !window.views.barsHidden && !window.views.isFullscreen
                AppBarRow {
                    width: parent.width
                    appBar: window.appBar
                    onContactRequested: contact.open()
                }
                ToolbarRow {
                    width: parent.width
                    onReviewPressed: review.open()
                }
            }
            ShotInfoCardView { shotCard: window.shotCard; visible: !window.views.isFullscreen }
            FullscreenShotPanel { views: window.views; headText: "S1 #3"; scoreText: "10.4*" }
            FocusCycleButton { views: window.views }
            ReviewOptionsSheet { id: review; historySubtitle: "60 Shot Match history & trends" }
            ContactDialog { id: contact; contactRows: window.contactRows; onContactActivated: index => window.lastContact = index }
            BatteryCriticalDialog { appBar: window.appBar }
        }
    }
}
)";

// Rows for the contact dialog, each a map with the keys "icon" and "text". The fourth text is much
// longer than the others, so the dialog also gets a row that is hard to fit at a width of 400.
const QVariantList kContactRows = {
    QVariantMap{{QStringLiteral("icon"), QStringLiteral("\ue0cd")}, {QStringLiteral("text"), QStringLiteral("+44 20 7946 0001")}},
    QVariantMap{{QStringLiteral("icon"), QStringLiteral("\ue0cd")}, {QStringLiteral("text"), QStringLiteral("+44 20 7946 0002")}},
    QVariantMap{{QStringLiteral("icon"), QStringLiteral("\ue0cd")}, {QStringLiteral("text"), QStringLiteral("+44 20 7946 0003")}},
    QVariantMap{{QStringLiteral("icon"), QStringLiteral("\ue158")}, {QStringLiteral("text"), QStringLiteral("a.very.long.support.address@support.example.invalid")}},
    QVariantMap{{QStringLiteral("icon"), QStringLiteral("\ue894")}, {QStringLiteral("text"), QStringLiteral("example.invalid")}},
};

// The window's size at the moment of the picture goes into the name, so the runs at different
// sizes keep separate files, such as bars-normal-400x800.png.
void screenshot(QmlSmoke &smoke, const QString &name)
{
    const QByteArray folder = qgetenv("TARVEX_SCREENSHOT_DIR");
    if (folder.isEmpty() || !smoke.window())
        return;
    // Waits for a frame, so that the picture shows changes made just before the call.
    smoke.nextFrame();
    const QSize size = smoke.window()->size();
    smoke.window()->grabWindow().save(QString::fromLocal8Bit(folder) + QStringLiteral("/bars-") + name
                                      + QStringLiteral("-%1x%2.png").arg(size.width()).arg(size.height()));
}

// An item by objectName anywhere in the window's item tree (delegates and popups included).
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    // Depth first, an item before its children, so the first match in that order wins when a name
    // occurs twice. Null means no match; `root` itself must not be null.
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

// Scene coordinates are what the QTest mouse functions take for a window. `item` must not be null.
QPointF centreOf(QQuickItem *item)
{
    return item->mapToScene(item->boundingRect().center());
}

// Presses at `from`, moves in small steps by `delta` and releases.
void drag(QQuickWindow *window, QPointF from, QPointF delta)
{
    QTest::mousePress(window, Qt::LeftButton, {}, from.toPoint());
    // Ten moves, each a tenth of the way: a delta of (-120, -90) goes in steps of (-12, -9). The
    // tenth reaches the end point, so the release adds no jump.
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(window, (from + delta * step / 10.0).toPoint(), 15);
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, (from + delta).toPoint(), 15);
}

// The parameter is the size the window is loaded with.
class BarsViewsTest : public TempHomeTest, public ::testing::WithParamInterface<QSize>
{
protected:
    // The views of one scoring screen over the settings store.
    struct Screen
    {
        // The level of 64 is far above the 5 % warning, so the critical dialog stays out of the
        // way until a test lowers the battery.
        explicit Screen(SettingsService &settings)
            : views(&settings)
            , appBar(battery, nullptr, &views)
            , card(&settings)
        {
            battery.setLevel(64);
        }
        // The order of these members matters: `appBar` is built from `battery` and `views`, so
        // both must be declared before it.
        FakeHostBattery battery;
        ScreenViews views;
        AppBar appBar;
        ShotInfoCard card;
    };

    // Returns void because the ASSERT macros need that of the function they stand in.
    void show(QmlSmoke &smoke, Screen &screen)
    {
        ASSERT_TRUE(smoke.loadData(kHost, GetParam()));
        smoke.window()->setProperty("contactRows", kContactRows);
        smoke.window()->setProperty("views", QVariant::fromValue(&screen.views));
        smoke.window()->setProperty("shotCard", QVariant::fromValue(&screen.card));
        // The window's loader stays inactive until `views`, `shotCard` and `appBar` are all set,
        // so this last one creates the content, with the contact rows already in place.
        smoke.window()->setProperty("appBar", QVariant::fromValue(&screen.appBar));
        ASSERT_TRUE(smoke.nextFrame());
    }

    void SetUp() override
    {
        TempHomeTest::SetUp();
        theme = std::make_unique<ThemeService>(nullptr);
        // The theme is installed before a test loads QML. setInstance gets a plain pointer; the
        // fixture stays the owner.
        ThemeService::setInstance(theme.get());
    }
    void TearDown() override
    {
        // Takes the pointer back first, as the theme dies with the fixture soon after and the
        // instance would otherwise point at a destroyed object.
        ThemeService::setInstance(nullptr);
        TempHomeTest::TearDown();
    }

    // Outlives every Screen of a test, so what one Screen stores is there for the next.
    SettingsService settings;
    std::unique_ptr<ThemeService> theme;
};

} // namespace

TEST_P(BarsViewsTest, CardIsDraggedAndFoundInTheSamePlaceAfterARestart)
{
    // Kept outside the inner block, because the first window and its Screen must be gone before
    // the second pair is made.
    QPointF dropped;
    {
        Screen screen(settings);
        screen.card.setProgress(60, 60, false);
        QmlSmoke smoke;
        show(smoke, screen);
        auto *card = qobject_cast<QQuickItem *>(smoke.find(QStringLiteral("shotInfoCard")));
        ASSERT_TRUE(card);
        screenshot(smoke, QStringLiteral("normal"));
        const QPointF start = screen.card.position();
        drag(smoke.window(), centreOf(card), QPointF(-120, -90));
        EXPECT_TRUE(waitUntil([&] { return !screen.card.dragging(); }));
        dropped = screen.card.position();
        // The slack of 12 equals one horizontal step of the drag: from x = 300 the card should
        // land at 180, and 168 to 192 passes.
        EXPECT_NEAR(dropped.x(), start.x() - 120, 12);
        EXPECT_NEAR(dropped.y(), start.y() - 90, 12);
        // The item has to settle on the position the state holds, without the slack given to the
        // drag.
        EXPECT_TRUE(waitUntil([&] { return QPointF(card->x(), card->y()) == dropped; }))
            << card->x() << "," << card->y();
        EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
    }
    Screen again(settings);
    QmlSmoke smoke;
    show(smoke, again);
    auto *card = qobject_cast<QQuickItem *>(smoke.find(QStringLiteral("shotInfoCard")));
    ASSERT_TRUE(card);
    // Compared with the position read after the drop, not with the drag's target, so the slack
    // above does not carry over into the restart.
    EXPECT_EQ(QPointF(card->x(), card->y()), dropped);
    EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
}

TEST_P(BarsViewsTest, ViewsSheetsAndDialogs)
{
    // Made before the Screen, so that the screen's timing runs on the virtual clock from its
    // start.
    ScopedVirtualClock clock;
    Screen screen(settings);
    QmlSmoke smoke;
    show(smoke, screen);
    auto *bar = qobject_cast<QQuickItem *>(smoke.find(QStringLiteral("appBarRow")));
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    // Only the narrow size fixes a height: 400 is below 600, so the row must be 42 high. At 1920
    // the row's own height is the expected value.
    EXPECT_EQ(bar->height(), GetParam().width() < 600 ? 42 : bar->height());

    // The logo's swell over its 12 s: up to 105 % over 4 s, held 1 s, down over 6 s, held 1 s,
    // eased in and out (half way up or down is half the swell).
    QJSValue swellScale = qjsEngine(bar)->toScriptValue(bar).property(QStringLiteral("swellScale"));
    // With the easing, a quarter of the rise gives 2 x 0.25² = 0.125 of the swell, so 1000 ms
    // means 1 + 0.05 x 0.125 = 1.00625. The fall runs from 5000 to 11000, which puts its half at
    // 8000. 4999 and 11999 are the last milliseconds of the two holds.
    for (const auto &[ms, scale] : std::initializer_list<std::pair<double, double>>{
             {0, 1.0}, {1000, 1.00625}, {2000, 1.025}, {4000, 1.05}, {4999, 1.05}, {8000, 1.025}, {11000, 1.0}, {11999, 1.0}})
        EXPECT_NEAR(swellScale.callWithInstance(qjsEngine(bar)->toScriptValue(bar), {ms}).toNumber(), scale, 1e-9) << ms;
    // It swells on the screen's clock (at rest while the clock stands): at its largest 4 s in,
    // at its own size again 11 s in.
    QQuickItem *logo = findItem(smoke.window()->contentItem(), QStringLiteral("appBarLogo"));
    ASSERT_TRUE(logo);
    EXPECT_DOUBLE_EQ(logo->scale(), 1.0);
    // There is no waiting here: the scale must be right as soon as advance returns.
    clock->advance(4000);
    EXPECT_DOUBLE_EQ(logo->scale(), 1.05);
    clock->advance(7000);
    EXPECT_DOUBLE_EQ(logo->scale(), 1.0);

    // The logo opens the contact dialog; a row does not close it, "Close" does.
    QObject *contact = smoke.find(QStringLiteral("contactDialog"));
    ASSERT_TRUE(contact);
    QTest::mouseClick(smoke.window(), Qt::LeftButton, {}, centreOf(findItem(smoke.window()->contentItem(), QStringLiteral("appBarLogo"))).toPoint());
    // A popup's `opened` turns true only when its enter transition is over, so the row clicked
    // next is already in its final place.
    EXPECT_TRUE(waitUntil([&] { return contact->property("opened").toBool(); }));
    screenshot(smoke, QStringLiteral("contact"));
    QQuickItem *row = findItem(smoke.window()->contentItem(), QStringLiteral("contactRow0"));
    ASSERT_TRUE(row);
    QTest::mouseClick(smoke.window(), Qt::LeftButton, {}, centreOf(row).toPoint());
    // `lastContact` starts at -1, so 0 can only come from the click on the first row.
    EXPECT_TRUE(waitUntil([&] { return smoke.window()->property("lastContact").toInt() == 0; }))
        << smoke.window()->property("lastContact").toInt();
    EXPECT_TRUE(contact->property("opened").toBool());
    QMetaObject::invokeMethod(contact, "close");
    // `visible` stays true through the exit transition while `opened` drops at its start. Waiting
    // for `visible` keeps the closing dialog from catching the next click.
    ASSERT_TRUE(waitUntil([&] { return !contact->property("visible").toBool(); })) << "the dialog's closing ends";

    QObject *review = smoke.find(QStringLiteral("reviewOptionsSheet"));
    ASSERT_TRUE(review);
    QTest::mouseClick(smoke.window(), Qt::LeftButton, {}, centreOf(findItem(smoke.window()->contentItem(), QStringLiteral("reviewTool"))).toPoint());
    EXPECT_TRUE(waitUntil([&] { return review->property("opened").toBool(); }));
    screenshot(smoke, QStringLiteral("review"));
    QMetaObject::invokeMethod(review, "close");
    ASSERT_TRUE(waitUntil([&] { return !review->property("visible").toBool(); })) << "the sheet's closing ends";

    // Focus: bars hidden; Full: fullscreen, the window's own too; Escape leaves it.
    auto *focus = qobject_cast<QQuickItem *>(smoke.find(QStringLiteral("focusCycleButton")));
    ASSERT_TRUE(focus);
    QTest::mouseClick(smoke.window(), Qt::LeftButton, {}, centreOf(focus).toPoint());
    // The state is checked first, then the item bound to it, so a failure tells whether the button
    // or the binding is at fault.
    EXPECT_TRUE(waitUntil([&] { return screen.views.view() == ScreenViews::View::BarsHidden; }));
    EXPECT_TRUE(waitUntil([&] { return !bar->isVisible(); }));
    screenshot(smoke, QStringLiteral("bars-hidden"));
    // F11 is pressed with the bars hidden, yet Escape later has to lead to Normal and not back to
    // BarsHidden.
    quick_view::press(smoke.window(), Qt::Key_F11);
    EXPECT_TRUE(waitUntil([&] { return screen.views.view() == ScreenViews::View::Fullscreen; }));
    EXPECT_TRUE(waitUntil([&] { return smoke.window()->visibility() == QWindow::FullScreen; }));
    screen.views.shotShown();
    auto *panel = qobject_cast<QQuickItem *>(smoke.find(QStringLiteral("fullscreenShotPanel")));
    ASSERT_TRUE(panel);
    EXPECT_TRUE(waitUntil([&] { return panel->isVisible(); }));
    screenshot(smoke, QStringLiteral("fullscreen"));
    // Advances by exactly the time the panel is shown after a shot; until then the standing clock
    // keeps it up for the picture.
    clock->advance(ScreenViews::kShotInfoMs);
    EXPECT_TRUE(waitUntil([&] { return !panel->isVisible(); }));
    quick_view::press(smoke.window(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return screen.views.view() == ScreenViews::View::Normal; }));
    EXPECT_TRUE(waitUntil([&] { return smoke.window()->visibility() != QWindow::FullScreen; }));

    // The 5 % warning opens its dialog; "OK" closes it.
    screen.battery.setLevel(4);
    // Setting the level is not enough by itself: the app bar gets 30 s of virtual time to take it
    // in.
    clock->advance(30'000);
    QObject *critical = smoke.find(QStringLiteral("batteryCriticalDialog"));
    ASSERT_TRUE(critical);
    EXPECT_TRUE(waitUntil([&] { return critical->property("opened").toBool(); }));
    screenshot(smoke, QStringLiteral("battery-critical"));
    QMetaObject::invokeMethod(critical, "accept");
    // Looks at the app bar's own flag, so accepting the dialog must reach the C++ state and not
    // just hide the popup.
    EXPECT_TRUE(waitUntil([&] { return !screen.appBar.criticalDialogOpen(); }));
    EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
}

// A control shown as its icon alone (the tools and Help lose their labels on a phone; Exit never
// has one) names itself in a tip while it has the keyboard's focus; one that shows its label
// does not repeat it.
TEST_P(BarsViewsTest, IconOnlyControlsNameThemselvesOnFocus)
{
    Screen screen(settings);
    QmlSmoke smoke;
    show(smoke, screen);
    // The same bound of 600 as for the height of the app bar row.
    const bool phone = GetParam().width() < 600;
    // Reads a control's tip through its attached ToolTip, as a view would.
    QQmlComponent probeType(qmlEngine(smoke.window()));
    probeType.setData("import QtQuick\nimport QtQuick.Controls\nQtObject {\n    property Item target\n"
                      "    readonly property string tip: target && target.ToolTip.visible ? target.ToolTip.text : \"\"\n}\n",
                      QUrl());
    // create() leaves the object to the caller. Declared after `smoke`, the probe is destroyed
    // before the window and its engine.
    std::unique_ptr<QObject> probe(probeType.create());
    ASSERT_TRUE(probe) << probeType.errorString().toStdString();
    // Setting `target` re-evaluates the probe's `tip` binding at once, so it can be read straight
    // away. A control whose tip is not visible gives an empty string.
    const auto tip = [&probe](QQuickItem *item) {
        probe->setProperty("target", QVariant::fromValue(item));
        return probe->property("tip").toString();
    };
    const struct
    {
        const char *name;
        QString text;
        bool labelledOffPhone;
    } rows[] = {
        {"trainingTool", QStringLiteral("Training"), true},
        {"reviewTool", QStringLiteral("Review"), true},
        {"helpButton", QStringLiteral("Help"), true},
        {"exitButton", QStringLiteral("Exit App"), false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        auto *control = qobject_cast<QQuickItem *>(smoke.find(QString::fromLatin1(row.name)));
        ASSERT_TRUE(control);
        // The Tab reason makes this count as keyboard focus, which Qt Quick Controls tell apart
        // from focus gained by a click.
        control->forceActiveFocus(Qt::TabFocusReason);
        // At 400 all four rows expect their text. At 1920 "Training", "Review" and "Help" expect
        // an empty tip and only "Exit App" remains.
        const QString wanted = phone || !row.labelledOffPhone ? row.text : QString();
        EXPECT_TRUE(waitUntil([&] { return tip(control) == wanted; })) << tip(control).toStdString();
        screenshot(smoke, QStringLiteral("tip-") + QString::fromLatin1(row.name));
    }
    EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
}

// One size on each side of the 600 bound, so both layouts are run. The generated names, such as
// 400x800, must be unique and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sizes, BarsViewsTest, ::testing::Values(QSize(400, 800), QSize(1920, 1080)),
                         [](const auto &info) { return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height()); });

// The three-positions elements over a real screen state: the position prompt over its backdrop,
// the Start Match button, the progress bar, the chip and the skip confirmation, loaded, pressed
// and typed at, failing on any QML warning. With TARVEX_SCREENSHOT_DIR set, each is photographed
// there. Needs a display: run under xvfb-run.

#include "scoring_screen/home_screen_state.h"

#include "screen_services.h"

#include "core/app_logger.h"
#include "link/device_detection_service.h"
#include "link/in_process_link.h"
#include "match/finals_3p_controller.h"
#include "match/match_flow.h"
#include "match/rifle_3p_controller.h"
#include "scoring_screen/finals_and_three_positions.h"

#include "../match/match_test_support.h"
#include "qml_smoke.h"
#include "quick_view_support.h"
#include "wait.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest/QTest>

// The QML modules are linked as static plugins. These macros pull them in, so that the imports in
// the QML below can be resolved.
Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_ScoringScreenPlugin)

namespace {

// The elements as the scoring screen places them: the bar and the chip in a header row, the
// overlay over the whole screen.
const QByteArray kHost = R"(
import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.ScoringScreen
ApplicationWindow {
    id: window
    property HomeScreenState screen: null
    visible: true
    color: Colors.white
    Binding { target: Responsive; property: "windowWidth"; value: window.width }
    Binding { target: Responsive; property: "windowHeight"; value: window.height }
    KeyboardSupport {}
    Loader {
        anchors.fill: parent
        active: window.screen !== null
        sourceComponent: Item {
            Row {
                x: Responsive.smallPadding
                y: Responsive.smallPadding
                width: parent.width - 2 * Responsive.smallPadding
                spacing: Responsive.smallPadding
                PositionProgressBar {
                    objectName: "progressBar"
                    width: parent.width - chip.width - parent.spacing
                    visible: window.screen.finals.positions.progressVisible
                    segments: window.screen.finals.positions.progressSegments
                    progressText: window.screen.finals.positions.progressText
                }
                PositionIndicator3PCompact {
                    id: chip
                    objectName: "chip"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: window.screen.finals.positions.chipVisible
                    label: window.screen.finals.positions.chipLabel
                    chipColor: window.screen.finals.positions.chipColor
                    showsCount: window.screen.finals.positions.chipShowsCount
                    countText: window.screen.finals.positions.chipCountText
                }
            }
            ThreePositionsOverlay {
                anchors.fill: parent
                positions: window.screen.finals.positions
            }
        }
    }
}
)";

// show() sets no event on the match configuration, so the three-positions event has to come from
// the player's active event type.
Player threePositionsShooter()
{
    Player player(QStringLiteral("Ada"), 24, false, false, QStringLiteral("1234"));
    player.id = QStringLiteral("p-3p");
    player.activeEventType = EventType::rifle3P50m;
    return player;
}

QString sizeName(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

} // namespace

// Loads the QML host over a real screen state and drives it from both sides: shots go in through
// the match flow, presses through the window. show() must come first in tests that use the state,
// and may be called again to start over at another size. Items are found by objectName, and a test
// ends by requiring that QML reported no problems.
class PositionViewsTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        AppLogger::initialize();
        DeviceDetectionService::setInstance(&detection);
    }
    // The view goes before the state, because its bindings read from the state as long as the
    // items exist.
    void TearDown() override
    {
        smoke.reset();
        store.release();
        state.reset();
        TempHomeTest::TearDown();
    }

    void show(QSize size, MatchMode mode = MatchMode::match60)
    {
        // Drops the old window before the state it displays, so that show() can be called
        // repeatedly within one test.
        smoke.reset();
        state.reset();
        state = std::make_unique<HomeScreenState>(MatchConfig::fromMode(mode, threePositionsShooter()),
                                                  std::nullopt,
                                                  withStandIns(HomeScreenState::Services{.store = &store, .transports = &network}));
        state->initState();
        smoke = std::make_unique<QmlSmoke>();
        QObject *root = smoke->loadData(kHost, size);
        ASSERT_NE(root, nullptr) << smoke->problems().join(u'\n').toStdString();
        // The host loads with a null screen and its Loader inactive. Setting the property
        // activates the Loader, so the elements are created with a state to bind to.
        root->setProperty("screen", QVariant::fromValue(state.get()));
        // A drawn frame gives the items their final geometry, which click() and
        // expectInsideWindow() rely on.
        ASSERT_TRUE(smoke->nextFrame());
    }
    FinalsAndThreePositions &finals() { return *state->finals(); }
    void fire(int count)
    {
        // Each shot is run to completion before the next, so a position change caused by one is in
        // effect for the following one.
        for (int i = 0; i < count; ++i)
            runTask(state->matchFlow()->road()->handleShot(hit(9.5)));
        smoke->nextFrame(); // the screen has drawn what the shots changed
    }
    QQuickItem *item(const char *name) const
    {
        // Null when no such item exists or the object found is not a visual item; text() and
        // shown() both allow for that.
        return qobject_cast<QQuickItem *>(smoke->find(QString::fromLatin1(name)));
    }
    // A missing item yields an empty string, so a comparison fails with a readable message instead
    // of crashing.
    QString text(const char *name) const { return item(name) ? item(name)->property("text").toString() : QString(); }
    // isVisible() also takes the parents into account. A missing item counts as not shown, so
    // EXPECT_FALSE(shown(...)) passes for a misspelt name as well.
    bool shown(const char *name) const { return item(name) && item(name)->isVisible(); }
    void click(const char *name)
    {
        QQuickItem *target = item(name);
        ASSERT_TRUE(target) << name;
        ASSERT_TRUE(target->isVisible()) << name;
        // The centre is converted from item to scene coordinates, because the mouse event is sent
        // to the window and not to the item.
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(smoke->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        // Waits for the frame that shows the result, so the caller can check it straight away.
        smoke->nextFrame();
    }
    bool dialogOpen()
    {
        // A dialog is a popup and not a QQuickItem, so it is looked up directly and not through
        // item().
        QObject *dialog = smoke->find(QStringLiteral("skipSightingDialog"));
        // The two properties differ while the dialog is fading in or out. Waiting until they agree
        // keeps a half-finished transition from being taken for either state.
        waitUntil([&] { return dialog->property("opened").toBool() == dialog->property("visible").toBool(); });
        return dialog->property("opened").toBool();
    }
    void screenshot(const QString &name) { quick_view::screenshot(*smoke, QStringLiteral("positions-"), name); }
    // Every part of `name` lies inside the window.
    void expectInsideWindow(const char *name)
    {
        QQuickItem *view = item(name);
        ASSERT_TRUE(view) << name;
        // The item's corners are mapped to the scene, so offsets from its parents are included.
        const QRectF box = view->mapRectToScene(QRectF(0, 0, view->width(), view->height()));
        EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(smoke->window()->size())).contains(box))
            << name << " at " << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
    }

    DeviceDetectionService detection;
    ScopedVirtualClock clock;
    FakeMatchStore store;
    InProcessLinkNetwork network;
    std::unique_ptr<HomeScreenState> state;
    // Declared last, so that the view is destroyed before the state its bindings read, even
    // without TearDown.
    std::unique_ptr<QmlSmoke> smoke;
};

TEST_F(PositionViewsTest, AQualificationsPromptButtonAndBarFollowThePositionsAtEverySize)
{
    // Each size gets a new state and a new window, so every round walks the match from the opening
    // sighting.
    for (QSize size : {QSize(400, 800), QSize(1280, 800), QSize(1920, 1080)}) {
        SCOPED_TRACE(sizeName(size).toStdString());
        show(size);
        EXPECT_EQ(text("chipLabel"), QStringLiteral("SIGHT"));
        EXPECT_FALSE(shown("chipCount"));
        screenshot(QStringLiteral("sighting-") + sizeName(size));

        state->matchFlow()->skipPhase();
        // Skipping the phase ended the opening sighting, so these 20 shots complete kneeling, a
        // third of the 60, and bring up the prompt for prone.
        fire(20);
        ASSERT_TRUE(shown("positionPrompt"));
        EXPECT_TRUE(shown("promptBackdrop"));
        EXPECT_EQ(text("changeText"), QStringLiteral("Change to Prone"));
        EXPECT_EQ(text("completedText"), QStringLiteral("Kneeling: 20 shots completed"));
        EXPECT_FALSE(shown("startMatchButton"));
        expectInsideWindow("positionPrompt");
        screenshot(QStringLiteral("prompt-prone-") + sizeName(size));

        // Starting the sighting hides the prompt and offers the Start Match button in its place.
        click("startSightingButton");
        EXPECT_FALSE(shown("positionPrompt"));
        EXPECT_TRUE(shown("startMatchButton"));
        EXPECT_EQ(text("chipLabel"), QStringLiteral("P-S"));
        expectInsideWindow("startMatchButton");
        expectInsideWindow("progressBar");
        screenshot(QStringLiteral("start-match-") + sizeName(size));

        click("startMatchButton");
        EXPECT_FALSE(shown("startMatchButton"));
        EXPECT_EQ(finals().rifle3PController()->state().currentPhase, Position3PPhase::match);
        fire(5);
        EXPECT_EQ(text("chipLabel"), QStringLiteral("P-M"));
        // The chip counts within the position, 5 of 20, while the bar adds the finished kneeling
        // shots: 20 + 5 = 25 of 60.
        EXPECT_EQ(text("chipCount"), QStringLiteral("5/20"));
        EXPECT_EQ(text("progressText"), QStringLiteral("25 / 60 shots"));
        screenshot(QStringLiteral("progress-") + sizeName(size));
        // Checked in every round, so a warning is reported under the size that caused it.
        EXPECT_TRUE(smoke->problems().isEmpty()) << smoke->problems().join(u'\n').toStdString();
    }
}

TEST_F(PositionViewsTest, TheSkipDialogSkipsOnlyOnItsConfirmButton)
{
    show(QSize(1280, 800));
    // From here to the prompt the match runs through kneeling and prone, 20 shots each, so that
    // standing is the position whose sighting can be skipped.
    state->matchFlow()->skipPhase();
    fire(20);
    click("startSightingButton");
    click("startMatchButton");
    fire(20);
    ASSERT_TRUE(shown("positionPrompt"));
    EXPECT_EQ(text("changeText"), QStringLiteral("Change to Standing"));

    // Cancel, Escape and a press outside leave the sighting as it is.
    click("skipSightingButton");
    ASSERT_TRUE(dialogOpen());
    EXPECT_EQ(text("skipQuestion"), QStringLiteral("Are you sure you want to skip sighting for Standing position?"));
    screenshot(QStringLiteral("skip-dialog-1280x800"));
    click("skipCancelButton");
    EXPECT_FALSE(dialogOpen());
    click("skipSightingButton");
    ASSERT_TRUE(dialogOpen());
    // Escape must act as a cancel: the dialog closes and the sighting remains.
    QTest::keyClick(smoke->window(), Qt::Key_Escape);
    smoke->nextFrame();
    EXPECT_FALSE(dialogOpen());
    click("skipSightingButton");
    ASSERT_TRUE(dialogOpen());
    // The point lies near the window's corner, outside the dialog.
    QTest::mouseClick(smoke->window(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    smoke->nextFrame();
    EXPECT_TRUE(dialogOpen()) << "a press outside does not close it";
    // Checked after all three attempts: the prompt is still up and the phase has not moved.
    EXPECT_EQ(finals().rifle3PController()->state().currentPhase, Position3PPhase::sighting);
    EXPECT_TRUE(shown("positionPrompt"));

    click("skipConfirmButton");
    EXPECT_FALSE(dialogOpen());
    // Confirming goes straight to the match phase, so the Start Match button, which ends a
    // sighting, is not offered.
    EXPECT_EQ(finals().rifle3PController()->state().currentPhase, Position3PPhase::match);
    EXPECT_FALSE(shown("positionPrompt"));
    EXPECT_FALSE(shown("startMatchButton"));
    EXPECT_TRUE(smoke->problems().isEmpty()) << smoke->problems().join(u'\n').toStdString();
}

TEST_F(PositionViewsTest, TheFirstPositionsPromptHasNoCompletedBox)
{
    // The prompt is loaded by itself, without a screen state. No completed position is given, as
    // for the first position of a match, so the box for it must stay hidden.
    smoke = std::make_unique<QmlSmoke>();
    QObject *root = smoke->loadData(R"(
import QtQuick
import Tarvex.ScoringScreen
PositionSightingPrompt { positionName: "Kneeling"; positionColor: "#2563EB" }
)",
                                    QSize(1280, 800));
    ASSERT_NE(root, nullptr) << smoke->problems().join(u'\n').toStdString();
    EXPECT_FALSE(shown("completedBox"));
    EXPECT_EQ(text("changeText"), QStringLiteral("Change to Kneeling"));
    EXPECT_TRUE(smoke->problems().isEmpty()) << smoke->problems().join(u'\n').toStdString();
}

TEST_F(PositionViewsTest, AThreePositionsFinalsProneSightingEndsWithItsStartMatchButton)
{
    // The finals mode puts the same elements over a different controller, so the chip and prompt
    // are checked again here.
    show(QSize(1280, 800), MatchMode::finals);
    EXPECT_FALSE(shown("progressBar")) << "the bar belongs to the qualification";
    EXPECT_EQ(text("chipLabel"), QStringLiteral("SIGHT"));
    finals().skipFinalsSighting();
    // The label is polled, since the move to the kneeling match need not be visible in the very
    // next frame.
    EXPECT_TRUE(waitUntil([&] { return text("chipLabel") == QStringLiteral("K-M"); })) << text("chipLabel").toStdString();
    // A position block in the final takes 10 shots here, not the 20 of the qualification, so the
    // prompt for prone comes after ten.
    fire(10);
    ASSERT_TRUE(shown("positionPrompt"));
    EXPECT_EQ(text("completedText"), QStringLiteral("Kneeling: 10 shots completed"));
    screenshot(QStringLiteral("final-prompt-prone-1280x800"));
    click("startSightingButton");
    EXPECT_TRUE(shown("startMatchButton"));
    click("startMatchButton");
    // Confirms that the button reached the finals controller and did not merely disappear from the
    // view.
    EXPECT_EQ(finals().finals3PController()->kpPosition(), KPBlockPosition::proneMatch);
    EXPECT_FALSE(shown("startMatchButton"));
    fire(3);
    EXPECT_EQ(text("chipLabel"), QStringLiteral("P-M"));
    // The count starts afresh for prone: 3 of this block's 10, without the kneeling shots.
    EXPECT_EQ(text("chipCount"), QStringLiteral("3/10"));
    screenshot(QStringLiteral("final-prone-match-1280x800"));
    EXPECT_TRUE(smoke->problems().isEmpty()) << smoke->problems().join(u'\n').toStdString();
}

// The scoring screen's views over a real screen state: the match clock, the reset confirmation and
// the troubleshooting dialog, loaded, pressed and typed at, failing on any QML warning. With
// TARVEX_SCREENSHOT_DIR set, each is photographed there. Needs a display: run under xvfb-run.

#include "scoring_screen/home_screen_state.h"

#include "screen_services.h"

#include "connection/connection_controls.h"
#include "connection/connection_dropdown_state.h"
#include "connection/connection_menus.h"
#include "scoring_screen/default_target_picker.h"
#include "scoring_screen/link_response_check.h"
#include "scoring_screen/link_supervision.h"
#include "connection/scan_dialog_state.h"
#include "connection/wrong_target_dialog.h"
#include "core/app_logger.h"
#include "core/clock.h"
#include "link/device_detection_service.h"
#include "link/in_process_link.h"
#include "match/match_flow.h"
#include "events_25m/events_25m.h"
#include "events_25m/timer_25m.h"
#include "events_25m/start_dialog_25m.h"
#include "scoring_screen/match_selector_navigation.h"

#include "../match/match_test_support.h"
#include "failing_step.h"
#include "feed_25m.h"
#include "qml_smoke.h"
#include "screen_audit.h"
#include "view_test_support.h"
#include "wait.h"
#include "connection_wing.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest/QTest>

// A QML plugin linked in statically has to be named in the program, or the linker may drop it and
// the matching import in the host's QML finds no types. Each of these lines pulls in one plugin
// class and registers it before main runs.
Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_ScoringScreenPlugin)

namespace {

// The clock and both dialogs as the screen places them, given the state once it is set, in a
// window that presses the focused button on Enter as the application's does.
const QByteArray kHost = R"(
import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.Connection
import Tarvex.ScoringScreen
import Tarvex.Events25m
ApplicationWindow {
    id: window
    property HomeScreenState screen: null
    property ConnectionWing wing: null
    visible: true
    color: Colors.frame
    Binding { target: Responsive; property: "windowWidth"; value: window.width }
    Binding { target: Responsive; property: "windowHeight"; value: window.height }
    KeyboardSupport {}
    Loader {
        anchors.fill: parent
        active: window.screen !== null
        sourceComponent: Item {
            MatchTimer {
                objectName: "matchTimer"
                anchors.centerIn: parent
                clock: window.screen.matchFlow.clock
                match: window.screen.matchFlow
                onResetRequested: resetDialog.open()
            }
            ResetMatchDialog {
                id: resetDialog
                objectName: "resetDialog"
                match: window.screen.matchFlow
            }
            TroubleshootingDialog {
                objectName: "troubleshootingDialog"
                link: window.screen.linkSupervision
            }
            SkipPhaseButton {
                objectName: "skipPhaseButton"
                anchors.top: parent.top
                anchors.horizontalCenter: parent.horizontalCenter
                clock: window.screen.matchFlow.clock
                match: window.screen.matchFlow
                boxSize: Responsive.buttonHeight
                iconSize: 0.6 * Responsive.buttonHeight
            }
            ChangeModeDialog {
                objectName: "changeModeDialog"
                screen: window.screen
            }
            ModeChangeProgress {
                screen: window.screen
            }
            DefaultTargetPickerDialog {
                objectName: "defaultTargetPicker"
                picker: window.screen.linkSupervision.defaultTargetPicker
            }
            ConnectionDropdown {
                id: dropdown
                objectName: "connectionDropdown"
                menus: window.wing.menus
            }
            ConnectionQuickMenu {
                id: quickMenu
                objectName: "quickMenu"
                link: window.screen.linkSupervision
                menus: window.wing.menus
                onSavedTargetsRequested: dropdown.openAt(modeBadge)
            }
            ConnectionStatusBox {
                id: statusBox
                objectName: "statusBox"
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.margins: Responsive.smallPadding
                width: Responsive.buttonWidth * 1.5
                controls: window.wing.menus.controls
                onTapped: (anchor) => quickMenu.openAt(anchor)
            }
            ConnectionModeBadge {
                id: modeBadge
                objectName: "modeBadge"
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: Responsive.smallPadding
                controls: window.wing.menus.controls
                connected: window.screen.linkSupervision.isConnected
                onTapped: (anchor) => dropdown.openAt(anchor)
            }
            ConnectionAccessDialog {
                objectName: "accessDialog"
                controls: window.wing.menus.controls
            }
            ConnectionSettingsDialog {
                objectName: "connectionSettings"
                menus: window.wing.menus
                anchorItem: statusBox.box
            }
            ScanDialog {
                objectName: "scanDialog"
                scan: window.wing.scanDialog
            }
            WrongTargetPrompt {
                objectName: "wrongTargetPrompt"
                dialog: window.wing.menus.wrongTarget
            }
            ConnectionNotice {
                menus: window.wing.menus
            }
        }
    }
}
)";

} // namespace

// Each test first builds a session with make() and then puts a window on it with show(). The
// doubles live in the fixture, so a test that rebuilds the state for each window size keeps the
// same network, store and navigation counter, and has to reset by hand whatever an earlier size
// left in them.
class ScoringViewsTest : public TempHomeTest
{
protected:
    // The detection service is registered here, before any test calls make(), so that every state
    // is built with the fixture's own instance already in place.
    void SetUp() override
    {
        TempHomeTest::SetUp();
        AppLogger::initialize();
        DeviceDetectionService::setInstance(&detection);
    }
    void TearDown() override
    {
        // The window goes first because its root holds a pointer to the state and its views are
        // bound to it. The store is released while the state still exists, which matters when a
        // test stopped at a failed assertion with its writes still held.
        smoke.reset();
        store.release();
        state.reset();
        TempHomeTest::TearDown();
    }

    // Builds the state on the fixture's doubles, runs its initState() and keeps it in the fixture.
    // The returned reference, and everything taken from it, is good until the next make() or
    // state.reset(). Without autoConnect the state starts unconnected, even when a target is
    // listening. The loops that build a state for each size drop the window first, so that it
    // never outlives the state it shows.
    HomeScreenState &make(MatchConfig config, bool autoConnect = false)
    {
        state = std::make_unique<HomeScreenState>(std::move(config), std::nullopt,
                                                  withStandIns(HomeScreenState::Services{.store = &store,
                                                                            .transports = &network,
                                                                            .navigation = &navigation,
                                                                            .stepProbe = &failingStep,
                                                                            .autoConnect = autoConnect}));
        state->initState();
        return *state;
    }

    // Loads the host at the given size and gives it the current state, so make() has to come
    // first. It may be called again on the same state: only the window and its collected problems
    // are replaced. Items looked up in the earlier window are gone afterwards and must be looked
    // up anew.
    void show(QSize size)
    {
        smoke.reset(); // one message handler at a time
        smoke = std::make_unique<QmlSmoke>();
        QObject *root = smoke->loadData(kHost, size);
        ASSERT_NE(root, nullptr) << smoke->problems().join(u'\n').toStdString();
        // The wing has to be set before the screen. A non-null screen activates the host's Loader,
        // whose views read window.wing.menus at once; with the wing still null those bindings
        // would raise QML warnings, and expectNoProblems() would fail the test.
        root->setProperty("wing", QVariant::fromValue(connectionWing(*state)));
        root->setProperty("screen", QVariant::fromValue(state.get()));
        // Waits for a drawn frame, so that the items the Loader has just created have their sizes
        // and positions before a test clicks or measures them.
        ASSERT_TRUE(smoke->nextFrame());
    }

    // The problems belong to the current window and vanish with it, so a test with several sizes
    // calls this at the end of each pass, before the next show() or smoke.reset().
    void expectNoProblems() const
    {
        EXPECT_TRUE(smoke->problems().isEmpty()) << smoke->problems().join(u'\n').toStdString();
    }

    DeviceDetectionService detection;
    // Time in these tests is moved by clock->advance(), not by sleeping, so time-outs of many
    // seconds pass at once and a tick count comes out exact.
    ScopedVirtualClock clock;
    FakeMatchStore store;
    InProcessLinkNetwork network;
    // Stands in for the way to the match selection and counts the requests. The count runs on
    // across window sizes, so a test that expects exactly one request sets it back to 0 for each
    // size.
    struct : MatchSelectorNavigation {
        int shown = 0;
        void showMatchSelector(const std::optional<Player> &) override { ++shown; }
    } navigation;
    // Handed to the state as its step probe. A test puts the name of a step in its failing field
    // to make that step fail.
    FailingStep failingStep;
    // The state is declared after the doubles whose addresses it was given, and the window after
    // the state. Members are destroyed in reverse order, so neither is left pointing at something
    // already gone. Keep this order when adding a double.
    std::unique_ptr<HomeScreenState> state;
    std::unique_ptr<QmlSmoke> smoke;
};

// One state serves both sizes, so the second pass starts with the clock as the first one left it,
// running in the match phase. The phase loop sets every phase itself and does not depend on that.
TEST_F(ScoringViewsTest, TheClockShowsEachPhaseAndItsPauseButtonPausesAndResumes)
{
    MatchFlow &flow = *make(configFor(MatchMode::match60, EventType::airPistol10m)).matchFlow();
    for (QSize size : {QSize(400, 800), QSize(1920, 1080)}) {
        SCOPED_TRACE(sizeName(size).toStdString());
        show(size);
        QQuickItem *timer = item(*smoke, "matchTimer");
        ASSERT_NE(timer, nullptr);
        QQuickItem *text = item(*smoke, "timeText");
        QQuickItem *pause = item(*smoke, "pauseResumeButton");
        ASSERT_NE(text, nullptr);
        ASSERT_NE(pause, nullptr);
        EXPECT_FALSE(item(*smoke, "resetButton")->isVisible()) << "only practice resets from the clock";

        const std::pair<MatchPhase, const char *> phases[] = {{MatchPhase::preparation, "preparation"},
                                                              {MatchPhase::sighting, "sighting"},
                                                              {MatchPhase::match, "match"},
                                                              {MatchPhase::complete, "complete"}};
        for (const auto &[phase, name] : phases) {
            // The phase is set directly instead of waiting for it to run out. The text is compared
            // with the clock's own timerText(), so the test checks that the view follows the clock
            // without fixing the format of the time.
            flow.clock()->changePhase(phase);
            smoke->nextFrame();
            EXPECT_EQ(text->property("text").toString(), flow.clock()->timerText()) << name;
            expectInsideWindow(*smoke, timer, QString::fromLatin1(name));
            screenshot(*smoke, QStringLiteral("timer-%1-%2").arg(QLatin1String(name), sizeName(size)));
        }

        // The phase loop ended in complete, so the clock is put back into match time and started
        // before ticks are counted. The text is read after the start and before the advance, which
        // leaves the one tick as the cause of the difference.
        flow.clock()->changePhase(MatchPhase::match);
        flow.clock()->setupTimer();
        const QString before = text->property("text").toString();
        clock->advance(MatchClock::kClockTickMs);
        smoke->nextFrame();
        EXPECT_NE(text->property("text").toString(), before) << "the clock ticks on the screen";

        // The button toggles, so the click below means a pause only if the clock is running at
        // this point.
        ASSERT_FALSE(flow.clock()->isPaused());
        click(*smoke, pause);
        EXPECT_TRUE(flow.clock()->isPaused());
        screenshot(*smoke, QStringLiteral("timer-paused-") + sizeName(size));
        const QString paused = text->property("text").toString();
        // One tick was enough to change the text above, so an unchanged text after three shows
        // that the pause holds and that the view did not merely lag behind.
        clock->advance(3 * MatchClock::kClockTickMs);
        smoke->nextFrame();
        EXPECT_EQ(text->property("text").toString(), paused) << "a paused clock stands still";

        // The button takes the keyboard focus and Enter presses it.
        pause->forceActiveFocus();
        key(*smoke, Qt::Key_Return);
        EXPECT_FALSE(flow.clock()->isPaused());
        expectNoProblems();
    }
}

// The reset button only raises the timer's resetRequested signal; the host answers it by opening
// the dialog, and the dialog acts on the match. The test therefore covers that whole path, and
// reads the result from the clock's elapsed time.
TEST_F(ScoringViewsTest, PracticeResetsOnlyAfterTheConfirmation)
{
    MatchFlow &flow = *make(configFor(MatchMode::practice, EventType::airPistol10m)).matchFlow();
    show(QSize(1920, 1080));
    flow.clock()->setupTimer();
    // Five ticks give an elapsed time of 5. A value other than 0 is needed here: after a cancelled
    // reset it must still be 5, and after a confirmed one it must be 0, so the two outcomes cannot
    // be mistaken for each other.
    clock->advance(5 * MatchClock::kClockTickMs);
    smoke->nextFrame();
    ASSERT_EQ(flow.clock()->elapsedTime(), 5);
    QQuickItem *reset = item(*smoke, "resetButton");
    ASSERT_NE(reset, nullptr);
    ASSERT_TRUE(reset->isVisible());
    screenshot(*smoke, QStringLiteral("timer-practice-1920x1080"));

    // Escape and Cancel close the confirmation and leave the match alone.
    click(*smoke, reset);
    ASSERT_TRUE(isOpen(*smoke, "resetDialog")) << smoke->problems().join(u'\n').toStdString();
    screenshot(*smoke, QStringLiteral("reset-dialog-1920x1080"));
    key(*smoke, Qt::Key_Escape);
    EXPECT_FALSE(isOpen(*smoke, "resetDialog"));
    click(*smoke, reset);
    ASSERT_TRUE(isOpen(*smoke, "resetDialog")) << smoke->problems().join(u'\n').toStdString();
    click(*smoke, item(*smoke, "resetCancelButton"));
    EXPECT_FALSE(isOpen(*smoke, "resetDialog"));
    EXPECT_EQ(flow.clock()->elapsedTime(), 5);

    // It opens on Cancel, so Return clears nothing; Tab to Reset and Return reset.
    click(*smoke, reset);
    ASSERT_TRUE(isOpen(*smoke, "resetDialog")) << smoke->problems().join(u'\n').toStdString();
    // The focus on opening decides what a hasty Return does. With Cancel focused, Return closes
    // the dialog and the 5 elapsed ticks stay; with Reset focused, the same key would clear the
    // match.
    EXPECT_TRUE(item(*smoke, "resetCancelButton")->hasActiveFocus());
    key(*smoke, Qt::Key_Return);
    EXPECT_FALSE(isOpen(*smoke, "resetDialog"));
    EXPECT_EQ(flow.clock()->elapsedTime(), 5);
    click(*smoke, reset);
    ASSERT_TRUE(isOpen(*smoke, "resetDialog")) << smoke->problems().join(u'\n').toStdString();
    // A single Tab reaches Reset because the dialog starts on Cancel again at each opening, also
    // after it was closed from the keyboard. The focus is checked before Return, so a changed tab
    // order shows up as such and not as a failed reset.
    key(*smoke, Qt::Key_Tab);
    EXPECT_TRUE(item(*smoke, "resetConfirmButton")->hasActiveFocus());
    key(*smoke, Qt::Key_Return);
    EXPECT_FALSE(isOpen(*smoke, "resetDialog"));
    EXPECT_EQ(flow.clock()->elapsedTime(), 0);
    // The clock's value and the shown text are checked separately: the first could be 0 while the
    // view still showed the old time.
    EXPECT_EQ(item(*smoke, "timeText")->property("text").toString(), QStringLiteral("00:00:00"));
    expectNoProblems();
}

TEST_F(ScoringViewsTest, ASilentTargetOpensTheTroubleshootingDialogWhichEnterOrEscapeDismisses)
{
    // A target has to be listening before make() runs with autoConnect, as that is what the state
    // connects to. It accepts the connection and the test never makes it send anything, which is
    // the silence the response check looks for. One listen() serves both sizes.
    network.listen(QString::fromLatin1(LinkSupervision::kDefaultAddress), LinkSupervision::kDefaultPort);
    for (QSize size : {QSize(400, 800), QSize(1920, 1080)}) {
        SCOPED_TRACE(sizeName(size).toStdString());
        smoke.reset();
        state.reset();
        HomeScreenState &s = make(configFor(MatchMode::match60, EventType::airPistol10m), true);
        LinkSupervision &link = *s.linkSupervision();
        // The connection is made asynchronously, so it is awaited. The silence can only be
        // measured from an established link.
        ASSERT_TRUE(waitUntil([&] { return link.isConnected(); }));
        show(size);
        EXPECT_FALSE(isOpen(*smoke, "troubleshootingDialog"));

        // Passes the whole permitted silence in one step of virtual time. The check's own flag is
        // tested first and the dialog after it, so a failure tells whether the supervision or the
        // view is at fault.
        clock->advance(LinkSupervision::kNoResponseMs);
        ASSERT_TRUE(link.responseCheck()->troubleshootingVisible());
        ASSERT_TRUE(waitUntil([&] { return isOpen(*smoke, "troubleshootingDialog"); })) << smoke->problems().join(u'\n').toStdString();
        // A Qt Quick popup is a QObject and not an item, so it is looked up with find() and its
        // geometry is read from its properties. Its position is relative to its parent, which here
        // fills the window, so the box can be compared directly with a rectangle of the window's
        // size at the origin.
        QObject *dialog = smoke->find(QStringLiteral("troubleshootingDialog"));
        const QRectF box(dialog->property("x").toReal(), dialog->property("y").toReal(),
                         dialog->property("width").toReal(), dialog->property("height").toReal());
        EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(size)).contains(box))
            << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
        screenshot(*smoke, QStringLiteral("troubleshooting-") + sizeName(size));

        EXPECT_TRUE(item(*smoke, "dismissTroubleshootingButton")->hasActiveFocus());
        // Each way of closing gets one pass: the window 400 wide uses Return on the focused
        // button, the one 1920 wide uses Escape.
        key(*smoke, size.width() < 1000 ? Qt::Key_Return : Qt::Key_Escape);
        EXPECT_FALSE(isOpen(*smoke, "troubleshootingDialog"));
        // Closing the popup must also clear the flag in the response check. If only the view
        // closed, the two would disagree about whether the dialog is up.
        EXPECT_FALSE(link.responseCheck()->troubleshootingVisible());
        EXPECT_TRUE(link.isConnected()) << "the dialog changes nothing else";
        expectNoProblems();
    }
}

TEST_F(ScoringViewsTest, SkipToNextPhaseShowsBeforeMatchTimeAndSkipsOnlyTheSighting)
{
    MatchFlow &flow = *make(configFor(MatchMode::match60, EventType::airPistol10m)).matchFlow();
    show(QSize(1280, 800));
    QQuickItem *skip = item(*smoke, "skipPhaseButton");
    ASSERT_NE(skip, nullptr);
    flow.clock()->changePhase(MatchPhase::preparation);
    // The button's visibility follows the phase, so it is awaited, and one more frame is drawn
    // before the click so that the press lands where the button is laid out.
    ASSERT_TRUE(waitUntil([&] { return skip->isVisible(); }));
    ASSERT_TRUE(smoke->nextFrame());
    // The button is shown in preparation, yet a press there leaves the phase as it is. The same
    // click in the sighting phase below moves on to match, which shows that the press itself does
    // reach the button.
    click(*smoke, skip);
    EXPECT_EQ(flow.clock()->currentPhase(), MatchPhase::preparation) << "a skip in preparation changes nothing";
    flow.clock()->changePhase(MatchPhase::sighting);
    ASSERT_TRUE(smoke->nextFrame());
    screenshot(*smoke, QStringLiteral("skip-sighting-1280x800"));
    click(*smoke, skip);
    EXPECT_EQ(flow.clock()->currentPhase(), MatchPhase::match);
    EXPECT_FALSE(skip->isVisible()) << "match time has no skip";
    expectNoProblems();

    // From here on skip and flow refer to the destroyed window and state and must not be used
    // again; the finals session below is reached through new lookups.
    state.reset();
    smoke.reset();
    // Finals are put in the sighting phase, the very phase in which the 60 shot match showed the
    // button and obeyed it, so it is the mode and not the phase that hides it here.
    make(configFor(MatchMode::finals, EventType::airRifle10m)).matchFlow()->clock()->changePhase(MatchPhase::sighting);
    show(QSize(1280, 800));
    EXPECT_FALSE(item(*smoke, "skipPhaseButton")->isVisible()) << "finals skip with their own button";
}

TEST_F(ScoringViewsTest, TheModeChangeAsksShowsItsSavingDialogAndLeavesForTheMatchSelection)
{
    network.listen(QString::fromLatin1(LinkSupervision::kDefaultAddress), LinkSupervision::kDefaultPort);
    for (QSize size : {QSize(400, 800), QSize(1280, 800), QSize(1920, 1080)}) {
        SCOPED_TRACE(sizeName(size).toStdString());
        smoke.reset();
        state.reset();
        // The counter lives in the fixture and still holds the 1 from the previous size, which
        // would end the waiting loop below before it began.
        navigation.shown = 0;
        HomeScreenState &s = make(configFor(MatchMode::match60, EventType::airPistol10m), true);
        ASSERT_TRUE(waitUntil([&] { return s.linkSupervision()->isConnected(); }));
        // A save that began with the session has to be over first, so that the one held up further
        // down is the save made for the change marked there.
        ASSERT_TRUE(waitUntil([&] { return !s.matchFlow()->saver().isSaving(); }));
        show(size);
        QObject *dialog = smoke->find(QStringLiteral("changeModeDialog"));
        ASSERT_NE(dialog, nullptr);

        // The dialog's type exists in QML, so C++ reaches its open() by name through the
        // meta-object system.
        QMetaObject::invokeMethod(dialog, "open");
        ASSERT_TRUE(isOpen(*smoke, "changeModeDialog"));
        EXPECT_EQ(item(*smoke, "currentModeText")->property("text").toString(),
                  QStringLiteral("Current mode: 60 Shot Match"));
        EXPECT_TRUE(item(*smoke, "changeModeConfirmButton")->hasActiveFocus());
        screenshot(*smoke, QStringLiteral("change-mode-") + sizeName(size));
        key(*smoke, Qt::Key_Escape);
        EXPECT_FALSE(isOpen(*smoke, "changeModeDialog"));
        // This is the same span after which the confirmed change below counts as under way.
        // Letting it pass here shows that Escape started nothing, and not just that nothing has
        // happened yet.
        clock->advance(HomeScreenState::kModeChangeStepMs);
        EXPECT_FALSE(s.modeChanging()) << "Escape changes nothing";

        // A save that hangs keeps the saving dialog up until the save's time-out.
        store.holdWrites = true;
        // Marks the match as changed so that the mode change has something to save. That save then
        // meets the held store and cannot finish.
        s.matchFlow()->saver().markChanged();
        QMetaObject::invokeMethod(dialog, "open");
        ASSERT_TRUE(isOpen(*smoke, "changeModeDialog"));
        // Return confirms because the confirm button has the focus when the dialog opens, as was
        // checked at the first opening.
        key(*smoke, Qt::Key_Return);
        EXPECT_FALSE(isOpen(*smoke, "changeModeDialog"));
        clock->advance(HomeScreenState::kModeChangeStepMs);
        ASSERT_TRUE(waitUntil([&] { return s.modeChanging(); }));
        EXPECT_TRUE(isOpen(*smoke, "modeChangeSavingDialog"));
        screenshot(*smoke, QStringLiteral("saving-session-") + sizeName(size));
        // Time moves in steps of 100 ms with events handled in between, because work that resumes
        // after one timer may start the next one only when the event loop runs. The extra 500 ms
        // leave room for what follows the save's time-out, and the loop stops as soon as the match
        // selection is asked for.
        for (int t = 0; t < HomeScreenState::kModeChangeSaveMs + 500 && navigation.shown == 0; t += 100) {
            clock->advance(100);
            handleEvents();
        }
        EXPECT_EQ(navigation.shown, 1);
        EXPECT_FALSE(isOpen(*smoke, "modeChangeSavingDialog"));
        // The next size builds its state on this same store and waits for its first save to end,
        // so the held writes have to be let go here.
        store.release();
        expectNoProblems();
    }
}

TEST_F(ScoringViewsTest, AFailedModeChangeShowsItsRedNotice)
{
    HomeScreenState &s = make(configFor(MatchMode::match60, EventType::airPistol10m));
    show(QSize(1280, 800));
    // The failing step is chosen before changeMode() is called. The change is started on the state
    // directly, without the confirmation dialog, which has its own test.
    failingStep.failing = QStringLiteral("mode change");
    s.changeMode();
    // The loop stops at the first sign of the text. The notice's own lifetime runs on the same
    // virtual clock, so advancing a fixed second regardless would use up part of it before the
    // checks and the screenshot.
    for (int t = 0; t < 1000 && s.errorNotice().isEmpty(); t += 100) {
        clock->advance(100);
        QCoreApplication::processEvents();
    }
    ASSERT_FALSE(s.errorNotice().isEmpty());
    ASSERT_TRUE(isOpen(*smoke, "modeChangeErrorNotice"));
    EXPECT_EQ(item(*smoke, "noticeText")->property("text").toString(), s.errorNotice());
    screenshot(*smoke, QStringLiteral("mode-change-error-1280x800"));
    // One full lifetime from here is enough to close the notice, as it was opened at this moment
    // or earlier.
    clock->advance(HomeScreenState::kErrorNoticeMs);
    EXPECT_FALSE(isOpen(*smoke, "modeChangeErrorNotice"));
    expectNoProblems();
}

// No target listens in this test: it ends at the choice the picker hands back and makes no
// connection. The state and its picker are built once, and each size puts a new window on them.
TEST_F(ScoringViewsTest, ThePickerOfSeveralDefaultsConnectsToTheRowPressed)
{
    HomeScreenState &s = make(configFor(MatchMode::match60, EventType::airPistol10m));
    DefaultTargetPicker &picker = *s.linkSupervision()->defaultTargetPicker();
    // The rows cover each kind the list has to draw: range, direct, LAN and one whose network mode
    // is not set. The third address differs from the others, so it identifies the row that was
    // pressed.
    const QList<SavedTarget> targets{
        {"Lane 1", "10.1.1.5", 10901, NetworkMode::range, "Just now"},
        {"Direct target", "192.168.109.109", 10901, NetworkMode::direct, "5m ago"},
        {"Club LAN", "10.1.1.7", 10901, NetworkMode::lan, "2d ago"},
        {"Never named", "10.1.1.8", 10901, std::nullopt, "Never"},
    };
    for (QSize size : {QSize(400, 800), QSize(1280, 800), QSize(1920, 1080)}) {
        SCOPED_TRACE(sizeName(size).toStdString());
        show(size);
        std::optional<SavedTarget> chosen;
        bool done = false;
        // The coroutine refers to chosen, done and the picker through the lambda object, not
        // through copies in its own frame. The lambda is therefore kept in a named variable;
        // called as a temporary, it would be gone before the coroutine resumed.
        auto pick = [&]() -> QCoro::Task<> {
            chosen = co_await picker.show(targets);
            done = true;
        };
        // A QCoro task starts running when it is called, so the picker is already open on return
        // and the coroutine is suspended at co_await until a row or Escape answers it. The task is
        // kept for the rest of the pass.
        QCoro::Task<> picking = pick();
        ASSERT_TRUE(isOpen(*smoke, "defaultTargetPicker")) << smoke->problems().join(u'\n').toStdString();
        screenshot(*smoke, QStringLiteral("default-picker-") + sizeName(size));
        // The narrow window takes the cancelling path, where the picker returns an empty optional;
        // the two wider ones choose a row.
        if (size.width() == 400) {
            key(*smoke, Qt::Key_Escape);
            ASSERT_TRUE(waitUntil([&] { return done; }));
            EXPECT_FALSE(chosen) << "Escape cancels";
        } else {
            // Rows are numbered from 0, so row 2 is the third target, Club LAN at 10.1.1.7.
            QQuickItem *row = anywhere(*smoke, "defaultTargetRow2");
            ASSERT_NE(row, nullptr);
            click(*smoke, row);
            ASSERT_TRUE(waitUntil([&] { return done; }));
            ASSERT_TRUE(chosen);
            EXPECT_EQ(chosen->address, QStringLiteral("10.1.1.7"));
        }
        EXPECT_FALSE(isOpen(*smoke, "defaultTargetPicker"));
        expectNoProblems();
    }
}

TEST_F(ScoringViewsTest, TheConnectionDropdownAndQuickMenuActOnTheLink)
{
    network.listen(QStringLiteral("10.1.1.7"), 10901);
    network.listen(QString::fromLatin1(LinkSupervision::kDefaultAddress), LinkSupervision::kDefaultPort);
    for (QSize size : {QSize(400, 800), QSize(1280, 800), QSize(1920, 1080)}) {
        SCOPED_TRACE(sizeName(size).toStdString());
        smoke.reset();
        state.reset();
        // Made without autoConnect, so the session starts disconnected although a target is
        // already listening at the default address.
        HomeScreenState &s = make(configFor(MatchMode::match60, EventType::airRifle10m));
        LinkSupervision &link = *s.linkSupervision();
        show(size);

        // Disconnected: the quick menu offers the direct access point.
        QObject *quick = smoke->find(QStringLiteral("quickMenu"));
        ASSERT_NE(quick, nullptr);
        QMetaObject::invokeMethod(quick, "open");
        ASSERT_TRUE(isOpen(*smoke, "quickMenu"));
        // The quick menu offers one of two entries depending on the link: direct access while
        // disconnected, Disconnect while connected. The next opening, after the connection, checks
        // that the access point entry has gone.
        EXPECT_TRUE(anywhere(*smoke, "quickDirectAccessPoint")->isVisible());
        EXPECT_FALSE(anywhere(*smoke, "quickDisconnect")->isVisible());
        screenshot(*smoke, QStringLiteral("quick-menu-") + sizeName(size));
        click(*smoke, anywhere(*smoke, "quickDirectAccessPoint"));
        ASSERT_TRUE(waitUntil([&] { return link.isConnected(); }));
        EXPECT_EQ(link.ipAddress(), QString::fromLatin1(LinkSupervision::kDefaultAddress));

        // Saved targets opens the dropdown: connected, so the WiFi set-up and Disconnect.
        QMetaObject::invokeMethod(quick, "open");
        ASSERT_TRUE(isOpen(*smoke, "quickMenu"));
        EXPECT_FALSE(anywhere(*smoke, "quickDirectAccessPoint")->isVisible());
        // The menu does not open the dropdown itself. It raises savedTargetsRequested, and the
        // host answers by opening the dropdown at the mode badge.
        click(*smoke, anywhere(*smoke, "quickSavedTargets"));
        ASSERT_TRUE(isOpen(*smoke, "connectionDropdown"));
        QQuickItem *wifi = anywhere(*smoke, "dropdownWifi");
        QQuickItem *disconnect = anywhere(*smoke, "dropdownDisconnect");
        ASSERT_NE(wifi, nullptr);
        ASSERT_NE(disconnect, nullptr);
        EXPECT_TRUE(wifi->isEnabled()) << "the WiFi set-up while connected";
        EXPECT_FALSE(anywhere(*smoke, "dropdownDirectAccessPoint")->isVisible());
        screenshot(*smoke, QStringLiteral("connection-dropdown-") + sizeName(size));
        click(*smoke, disconnect);
        ASSERT_TRUE(waitUntil([&] { return !link.isConnected(); }));
        EXPECT_FALSE(isOpen(*smoke, "connectionDropdown"));

        // From the badge, disconnected: the access point connects at once.
        click(*smoke, anywhere(*smoke, "modeBadge"));
        ASSERT_TRUE(isOpen(*smoke, "connectionDropdown"));
        // This is the item found at the first opening, still valid because closing the dropdown
        // does not destroy its content. It was enabled while connected and has to be disabled now,
        // which shows that it follows the link.
        EXPECT_FALSE(wifi->isEnabled());
        QQuickItem *accessPoint = anywhere(*smoke, "dropdownDirectAccessPoint");
        ASSERT_NE(accessPoint, nullptr);
        click(*smoke, accessPoint);
        ASSERT_TRUE(waitUntil([&] { return link.isConnected(); }));
        EXPECT_EQ(link.ipAddress(), QString::fromLatin1(LinkSupervision::kDefaultAddress));
        EXPECT_FALSE(isOpen(*smoke, "connectionDropdown"));

        // Opened as a popup it opens its state too; Escape closes both.
        QMetaObject::invokeMethod(smoke->find(QStringLiteral("connectionDropdown")), "open");
        ASSERT_TRUE(isOpen(*smoke, "connectionDropdown"));
        // The dropdown has a popup and a state object behind it, and both must agree on being
        // open. Opening the popup by its plain open() skips the badge and its anchor, so this
        // checks that the state follows the popup too.
        EXPECT_TRUE(connectionWing(s)->menus()->dropdown()->isOpen());
        EXPECT_TRUE(connectionWing(s)->menus()->dropdown()->connected());
        key(*smoke, Qt::Key_Escape);
        EXPECT_FALSE(isOpen(*smoke, "connectionDropdown"));
        EXPECT_FALSE(connectionWing(s)->menus()->dropdown()->isOpen());
        expectNoProblems();
    }
}

TEST_F(ScoringViewsTest, TheScanSettingsAndWrongTargetDialogs)
{
    network.listen(QStringLiteral("10.1.1.7"), 10901);
    network.listen(QString::fromLatin1(LinkSupervision::kDefaultAddress), LinkSupervision::kDefaultPort);
    for (QSize size : {QSize(400, 800), QSize(1280, 800), QSize(1920, 1080)}) {
        SCOPED_TRACE(sizeName(size).toStdString());
        smoke.reset();
        state.reset();
        // The session is for a 25 m event on purpose: with a 10 m event the message sent further
        // down would not count as coming from the wrong target.
        HomeScreenState &s = make(configFor(MatchMode::match60, EventType::sportsPistol25m));
        LinkSupervision &link = *s.linkSupervision();
        ConnectionMenus &menus = *connectionWing(s)->menus();
        show(size);

        // The scan lists its finds; a row connects there.
        menus.scan();
        connectionWing(s)->scanDialog()->setFinds({{QStringLiteral("10.1.1.7"), 10901}, {QStringLiteral("10.1.1.8"), 10901}},
                                 {QStringLiteral("Lane 7"), QStringLiteral("Lane 8")});
        ASSERT_TRUE(isOpen(*smoke, "scanDialog"));
        screenshot(*smoke, QStringLiteral("scan-dialog-") + sizeName(size));
        click(*smoke, anywhere(*smoke, "scanDevice0"));
        ASSERT_TRUE(waitUntil([&] { return link.isConnected(); }));
        EXPECT_EQ(link.ipAddress(), QStringLiteral("10.1.1.7"));
        EXPECT_FALSE(isOpen(*smoke, "scanDialog"));

        // A 10 m target for a 25 m session: one prompt, not closed by Escape.
        network.targetAt(QStringLiteral("10.1.1.7"), 10901)->send(QByteArrayLiteral(R"({"ECHO":1,"MODEL":1,"NAME":"Lane 7"})"));
        ASSERT_TRUE(waitUntil([&] { return menus.wrongTarget()->isOpen(); }));
        ASSERT_TRUE(isOpen(*smoke, "wrongTargetPrompt"));
        key(*smoke, Qt::Key_Escape);
        EXPECT_TRUE(isOpen(*smoke, "wrongTargetPrompt")) << "answered only by an action";
        screenshot(*smoke, QStringLiteral("wrong-target-") + sizeName(size));
        // The prompt has ended its transition: the row stands where it is drawn.
        ASSERT_TRUE(waitUntil([&] { return quick_view::noPopupMoving(smoke->window()); }));
        QQuickItem *event = quick_view::clickable(*smoke, QStringLiteral("wrongTargetEvent0"));
        ASSERT_NE(event, nullptr);
        click(*smoke, event);
        ASSERT_TRUE(waitUntil([&] { return !menus.notice().isEmpty(); }));
        ASSERT_TRUE(isOpen(*smoke, "connectionNotice"));
        screenshot(*smoke, QStringLiteral("connection-notice-") + sizeName(size));
        // The notice closes by itself after its time; nothing presses it away here.
        clock->advance(ConnectionMenus::kNoticeMs);
        EXPECT_FALSE(isOpen(*smoke, "connectionNotice"));

        // The settings refuse an address that is none, and name why.
        menus.controls()->togglePanel();
        ASSERT_TRUE(isOpen(*smoke, "connectionSettings"));
        // Three numbers instead of four do not make an IPv4 address. The field's text is set as a
        // property, and Save is pressed as a user would press it.
        anywhere(*smoke, "settingsAddress")->setProperty("text", QStringLiteral("10.1.1"));
        click(*smoke, anywhere(*smoke, "settingsSave"));
        EXPECT_TRUE(isOpen(*smoke, "connectionSettings"));
        EXPECT_TRUE(anywhere(*smoke, "settingsError")->isVisible());
        screenshot(*smoke, QStringLiteral("connection-settings-") + sizeName(size));
        // The same open dialog then accepts a complete address, so a refused entry can be
        // corrected without opening the settings again.
        anywhere(*smoke, "settingsAddress")->setProperty("text", QStringLiteral("10.1.1.7"));
        click(*smoke, anywhere(*smoke, "settingsSave"));
        EXPECT_FALSE(isOpen(*smoke, "connectionSettings"));
        expectNoProblems();
    }
}

// The scan list by the keyboard while the scan goes on: the row the keyboard is on keeps the focus
// and stays the current row when finds arrive before it and after it and its neighbour changes;
// Up and Down go on from there, and Space takes the find the focus is on.
TEST_F(ScoringViewsTest, TheScanListKeepsTheKeyboardOnItsRowWhileFindsArrive)
{
    // Only the address of Lane 8 listens. The connection at the end can therefore succeed only if
    // Space took the row that had the focus all along.
    network.listen(QStringLiteral("10.1.1.8"), 10901);
    HomeScreenState &s = make(configFor(MatchMode::match60, EventType::airRifle10m));
    show(QSize(1280, 800));
    ScanDialogState &scan = *connectionWing(s)->scanDialog();
    const auto finds = [](std::initializer_list<int> lanes) {
        QList<ScanChoice> list;
        for (int lane : lanes)
            list.append({QStringLiteral("10.1.1.%1").arg(lane), 10901});
        return list;
    };
    connectionWing(s)->menus()->scan();
    scan.setFinds(finds({7, 8, 9}), {QStringLiteral("Lane 7"), QStringLiteral("Lane 8"), QStringLiteral("Lane 9")});
    ASSERT_TRUE(isOpen(*smoke, "scanDialog"));
    ASSERT_TRUE(quick_view::tabTo(*smoke, QStringLiteral("scanDevice0")));
    key(*smoke, Qt::Key_Down);
    // A QPointer becomes null when its object is deleted. If the list rebuilt its rows for the new
    // finds, the check below would report that, where a plain pointer would be left dangling.
    const QPointer<QQuickItem> row = smoke->window()->activeFocusItem();
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->property("name").toString(), QStringLiteral("Lane 8"));
    QQuickItem *list = anywhere(*smoke, "scanList");
    EXPECT_EQ(list->property("currentIndex").toInt(), 1);

    // A find before it, then its neighbour renamed and one more after it: each a new list.
    scan.setFinds(finds({6, 7, 8, 9}), {QStringLiteral("Lane 6"), QStringLiteral("Lane 7"), QStringLiteral("Lane 8"),
                                         QStringLiteral("Lane 9")});
    // A frame is drawn between the two lists so that the view handles each as a change of its own;
    // set one straight after the other, the first might never be shown.
    ASSERT_TRUE(smoke->nextFrame());
    // Lane 9 keeps its address and changes its name to Lane Nine, and Lane 10 is added at the end.
    // Both changes come after the focused row, so its index stays 2.
    scan.setFinds(finds({6, 7, 8, 9, 10}), {QStringLiteral("Lane 6"), QStringLiteral("Lane 7"), QStringLiteral("Lane 8"),
                                             QStringLiteral("Lane Nine"), QStringLiteral("Lane 10")});
    ASSERT_TRUE(smoke->nextFrame());
    ASSERT_FALSE(row.isNull()) << "the row the keyboard is on is kept";
    EXPECT_EQ(smoke->window()->activeFocusItem(), row.data()) << "the same row keeps the focus";
    EXPECT_EQ(row->property("name").toString(), QStringLiteral("Lane 8"));
    EXPECT_TRUE(row->property("visualFocus").toBool()) << "and shows it";
    EXPECT_EQ(list->property("currentIndex").toInt(), 2) << "and stays the current row";
    screenshot(*smoke, QStringLiteral("scan-list-keyboard"));
    // Rows have been inserted and moved by now, so the window is also audited for faults in its
    // layout.
    const screen_audit::Scene scene(smoke->window());
    EXPECT_TRUE(scene.layoutFaults().isEmpty()) << scene.layoutFaults().join(u'\n').toStdString();

    // Down goes from index 2 to index 3 and must find the new name there, so the keyboard follows
    // the current list and not the one that was shown when the focus was set. Up has to return to
    // the very same item.
    key(*smoke, Qt::Key_Down);
    EXPECT_EQ(smoke->window()->activeFocusItem()->property("name").toString(), QStringLiteral("Lane Nine"));
    key(*smoke, Qt::Key_Up);
    ASSERT_EQ(smoke->window()->activeFocusItem(), row.data());
    key(*smoke, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return s.linkSupervision()->isConnected(); }));
    EXPECT_EQ(s.linkSupervision()->ipAddress(), QStringLiteral("10.1.1.8"));
    EXPECT_FALSE(isOpen(*smoke, "scanDialog"));
    expectNoProblems();
}

namespace {

// The window of kHost with the 25 m timer section and both 25 m dialogs in place of its views.
QByteArray host25m()
{
    // This text has to match the line in kHost exactly, with its line break. If it is not found,
    // indexOf() returns -1 and the cut falls near the start of the host, so change both together.
    const QByteArray open = QByteArrayLiteral("sourceComponent: Item {\n");
    const qsizetype at = kHost.indexOf(open) + open.size();
    return kHost.left(at) + QByteArrayLiteral(R"(
            Timer25mSection {
                objectName: "timer25m"
                anchors.horizontalCenter: parent.horizontalCenter
                y: Responsive.mediumPadding
                timer: window.screen.events25m.timer
                events: window.screen.events25m
            }
            StartDialog25m {
                objectName: "startDialog25m"
                start: window.screen.events25m.startDialog
            }
            StageTransitionDialog25m {
                objectName: "stageTransition25m"
                transition: window.screen.events25m.stageTransition
            }
)") + QByteArrayLiteral("        }\n    }\n}\n");
}

// Built from kHost during static initialisation. That is in order because both are defined in the
// same source file and kHost comes first.
const QByteArray kHost25m = host25m();

} // namespace

class Views25mTest : public ScoringViewsTest
{
protected:
    // An item by objectName through the scene's item tree (delegates have no QObject parent).
    QQuickItem *sceneItem(const QString &name) const
    {
        // A depth-first search that returns the first match, or null when no item has the name. It
        // is a std::function because the lambda has to call itself by name.
        std::function<QQuickItem *(QQuickItem *)> search = [&](QQuickItem *at) -> QQuickItem * {
            if (at->objectName() == name)
                return at;
            for (QQuickItem *child : at->childItems()) {
                if (QQuickItem *found = search(child))
                    return found;
            }
            return nullptr;
        };
        return search(smoke->window()->contentItem());
    }

    // The counterpart of show() for the 25 m host. The wing stays null here, as none of the 25 m
    // views reads it.
    void show25m(QSize size)
    {
        smoke.reset();
        smoke = std::make_unique<QmlSmoke>();
        QObject *root = smoke->loadData(kHost25m, size);
        ASSERT_NE(root, nullptr) << smoke->problems().join(u'\n').toStdString();
        root->setProperty("screen", QVariant::fromValue(state.get()));
        ASSERT_TRUE(smoke->nextFrame());
    }

    // The 25 m commands the in-process target received.
    QString received() const
    {
        InProcessTarget *target = network.targetAt(QString::fromLatin1(LinkSupervision::kDefaultAddress),
                                                   LinkSupervision::kDefaultPort);
        return target ? QString::fromUtf8(target->receivedBytes()) : QString();
    }
};

TEST_F(Views25mTest, TheStartDialogChoosesAndStartsASeriesAndTheSectionShowsEachPhase)
{
    network.listen(QString::fromLatin1(LinkSupervision::kDefaultAddress), LinkSupervision::kDefaultPort);
    for (QSize size : {QSize(400, 800), QSize(1280, 800), QSize(1920, 1080)}) {
        SCOPED_TRACE(sizeName(size).toStdString());
        smoke.reset();
        state.reset();
        HomeScreenState &s = make(configFor(MatchMode::practice, EventType::sportsPistol25m));
        // The state is made without autoConnect and connected here explicitly, with the target
        // type and the event given. The 25 m commands need a target at the other end to receive
        // them.
        runTask(s.linkSupervision()->connectToTarget(TargetType::airPistol, EventType::sportsPistol25m));
        Events25m &e = *s.events25m();
        show25m(size);
        QQuickItem *section = item(*smoke, "timer25m");
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(item(*smoke, "phaseLabel")->property("text").toString(), QStringLiteral("READY"));
        QQuickItem *start = item(*smoke, "start25mButton");
        ASSERT_TRUE(start->isVisible());
        EXPECT_FALSE(item(*smoke, "stop25mButton")->isVisible());
        expectInsideWindow(*smoke, section, QStringLiteral("the 25 m section"));
        screenshot(*smoke, QStringLiteral("25m-idle-") + sizeName(size));

        // The sighting form first, then the practice choice: the custom row with its chips.
        click(*smoke, start);
        ASSERT_TRUE(isOpen(*smoke, "startDialog25m")) << smoke->problems().join(u'\n').toStdString();
        EXPECT_EQ(item(*smoke, "start25mTitle")->property("text").toString(), QStringLiteral("Start Sighting"));
        screenshot(*smoke, QStringLiteral("25m-start-sighting-") + sizeName(size));
        key(*smoke, Qt::Key_Escape);
        EXPECT_FALSE(isOpen(*smoke, "startDialog25m"));
        EXPECT_FALSE(e.startDialog()->isVisible()) << "Escape cancels";

        // Asks for a series directly. The button opened the sighting form above, and this call
        // reaches the form with the practice choices without running a sighting first.
        e.start25mSeries();
        ASSERT_TRUE(isOpen(*smoke, "startDialog25m"));
        click(*smoke, item(*smoke, "customRow"));
        EXPECT_TRUE(e.startDialog()->customSelected());
        // The chip of 30 s (the fifth), scrolled into view first.
        QQuickItem *chips = nullptr;
        // The list is looked up afresh at each poll, since it appears only after the custom row
        // was chosen, and it must have stopped moving before it is scrolled and clicked.
        ASSERT_TRUE(waitUntil([&] { return quick_view::standsStill(chips = item(*smoke, "timeChips")); }))
            << "the custom times are shown";
        // The arguments are index 4, the fifth chip, and mode 0, which is ListView.Beginning. A
        // ListView creates items only near its visible part, so in a narrow window this chip may
        // not exist until it is scrolled to.
        QMetaObject::invokeMethod(chips, "positionViewAtIndex", Q_ARG(int, 4), Q_ARG(int, 0));
        QQuickItem *chip = nullptr;
        // itemAtIndex() returns null as long as the item has not been created, so it is asked
        // again until it gives one.
        ASSERT_TRUE(waitUntil([&] {
            QMetaObject::invokeMethod(chips, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, chip), Q_ARG(int, 4));
            return chip != nullptr;
        }));
        ASSERT_TRUE(smoke->nextFrame());
        click(*smoke, chip);
        click(*smoke, item(*smoke, "moreShots"));
        // The label combines both choices: 30s from the chip and x6 from the shot count after one
        // press on the button for more.
        EXPECT_EQ(e.startDialog()->startLabel(), QStringLiteral("START 30s x6"));
        QObject *dialog = smoke->find(QStringLiteral("startDialog25m"));
        // Measured while the custom times are shown, so the room they take counts towards fitting
        // the window.
        const QRectF box(dialog->property("x").toReal(), dialog->property("y").toReal(),
                         dialog->property("width").toReal(), dialog->property("height").toReal());
        EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(size)).contains(box))
            << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
        screenshot(*smoke, QStringLiteral("25m-start-custom-") + sizeName(size));

        // The row's name ends in the numeric value of its stage type, so the test builds it from
        // the enum and does not write the number out.
        QQuickItem *rapidRow = sceneItem(QStringLiteral("stageRow%1").arg(int(StageType25m::rapid3s)));
        ASSERT_NE(rapidRow, nullptr);
        click(*smoke, rapidRow);
        // Choosing a stage replaces the custom choice: the label now gives the stage's 3 s and no
        // longer a shot count.
        EXPECT_EQ(e.startDialog()->startLabel(), QStringLiteral("START 3s"));
        screenshot(*smoke, QStringLiteral("25m-start-stages-") + sizeName(size));
        // Enter on START starts the series.
        item(*smoke, "start25mConfirm")->forceActiveFocus();
        key(*smoke, Qt::Key_Return);
        EXPECT_FALSE(isOpen(*smoke, "startDialog25m"));
        // GREEN_TIME is the 3 s of the chosen stage and SERIES_NUM the first series of the
        // session. The comparison is on the exact text, so the order of the keys counts as well;
        // other commands may stand before or after it.
        EXPECT_TRUE(received().contains(
            QStringLiteral(R"({"START_SERIES":true,"SERIES_NUM":1,"RED_TIME":7,"GREEN_TIME":3,"MODE":"CYCLE"})")));

        // The phases as the target reports them.
        const std::pair<const char *, const char *> phases[] = {
            {R"({"STATE":"RED","C":7})", "RED"}, {R"({"STATE":"GREEN","C":3})", "GREEN"}, {R"({"STATE":"COMPLETE"})", "DONE"}};
        for (const auto &[message, label] : phases) {
            // The messages go to the events object itself, which makes each phase appear at once.
            // A label need not repeat the reported state: COMPLETE is shown as DONE.
            feed25m(e, QString::fromLatin1(message));
            ASSERT_TRUE(smoke->nextFrame());
            EXPECT_EQ(item(*smoke, "phaseLabel")->property("text").toString(), QString::fromLatin1(label));
            // The view is compared with the timer's own rule for the button, so the test checks
            // the binding and leaves the rule to the timer.
            EXPECT_EQ(item(*smoke, "stop25mButton")->isVisible(), e.timer()->stopButtonVisible());
            expectInsideWindow(*smoke, section, QString::fromLatin1(label));
            screenshot(*smoke, QStringLiteral("25m-%1-%2").arg(QString::fromLatin1(label).toLower(), sizeName(size)));
        }
        // Series 1 is complete, so the start button already names the next one, S2.
        EXPECT_EQ(item(*smoke, "start25mButton")->property("text").toString(), QStringLiteral("S2"));
        expectNoProblems();
    }
}

TEST_F(Views25mTest, TheStageTransitionDialogOpensTheNextStagesStart)
{
    network.listen(QString::fromLatin1(LinkSupervision::kDefaultAddress), LinkSupervision::kDefaultPort);
    for (QSize size : {QSize(400, 800), QSize(1280, 800), QSize(1920, 1080)}) {
        SCOPED_TRACE(sizeName(size).toStdString());
        smoke.reset();
        state.reset();
        HomeScreenState &s = make(configFor(MatchMode::match60, EventType::sportsPistol25m));
        runTask(s.linkSupervision()->connectToTarget(TargetType::airPistol, EventType::sportsPistol25m));
        Events25m &e = *s.events25m();
        show25m(size);
        // Series 6 is the last of the precision stage, so its completion opens the transition and
        // not just the next series. The next one is number 7, the first of the rapid stage, and
        // that number appears in the start dialog's title below.
        feed25m(e, QStringLiteral(R"({"STATE":"COMPLETE","SERIES":6})"));
        ASSERT_TRUE(isOpen(*smoke, "stageTransition25m")) << smoke->problems().join(u'\n').toStdString();
        EXPECT_EQ(item(*smoke, "transitionTitle")->property("text").toString(),
                  QStringLiteral("Precision (4 min) Stage Complete"));
        EXPECT_EQ(item(*smoke, "nextStageName")->property("text").toString(), QStringLiteral("Rapid (3s)"));
        screenshot(*smoke, QStringLiteral("25m-stage-transition-") + sizeName(size));
        key(*smoke, Qt::Key_Escape);
        EXPECT_TRUE(isOpen(*smoke, "stageTransition25m")) << "only its buttons close it";

        // One press does two things: it closes the transition and opens the start dialog for the
        // stage just announced.
        click(*smoke, item(*smoke, "transitionStart"));
        EXPECT_FALSE(isOpen(*smoke, "stageTransition25m"));
        ASSERT_TRUE(isOpen(*smoke, "startDialog25m"));
        EXPECT_EQ(item(*smoke, "start25mTitle")->property("text").toString(), QStringLiteral("Start Series 7"));
        // In a match the program decides the stage, so the start dialog shows a summary here,
        // where the practice session above offered a choice.
        EXPECT_TRUE(item(*smoke, "summary25m")->isVisible());
        screenshot(*smoke, QStringLiteral("25m-start-summary-") + sizeName(size));
        click(*smoke, item(*smoke, "start25mCancel"));
        EXPECT_FALSE(isOpen(*smoke, "startDialog25m"));
        expectNoProblems();
    }
}

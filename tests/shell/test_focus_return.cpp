#include "focus_watch.h"
#include "qml_smoke.h"
#include "quick_view_support.h"
#include "screen_audit.h"
#include "wait.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>


using namespace quick_view;


namespace {

// A button that opens `first`; `first` closes with a fade while `second`, opened at once, puts
// the keyboard in its own field (as one answer leads straight to the next question).
const QByteArray kTwoDialogs = R"(
import QtQuick
import QtQuick.Controls
import Tarvex.Ui
Item {
    focus: true
    Button { id: opener; objectName: "opener"; text: "Open"; focus: true; onClicked: first.open() }
    Dialog {
        id: first
        objectName: "first"
        modal: true
        focus: true
        exit: Transition { NumberAnimation { property: "opacity"; to: 0; duration: 150 } }
        contentItem: TextField { objectName: "firstField"; focus: true }
        FocusReturn { popup: first }
    }
    Dialog {
        id: second
        objectName: "second"
        modal: true
        focus: true
        enter: null
        onOpened: secondField.forceActiveFocus()
        contentItem: TextField { id: secondField; objectName: "secondField" }
        FocusReturn { popup: second }
    }
}
)";

TEST(FocusReturnTest, TheOpenerGetsItsRingBackAndAPopupOpenedMeanwhileKeepsTheKeyboard)
{
    QmlSmoke smoke;
    ASSERT_NE(smoke.loadData(kTwoDialogs), nullptr);
    ASSERT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
    QQuickWindow *window = smoke.window();
    ASSERT_TRUE(activated(smoke));
    auto *opener = qobject_cast<QQuickItem *>(smoke.find(QStringLiteral("opener")));
    QObject *first = smoke.find(QStringLiteral("first"));
    QObject *second = smoke.find(QStringLiteral("second"));
    ASSERT_TRUE(opener && first && second);
    opener->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(opener->hasActiveFocus());

    // Opened and closed alone: the opener has the focus again, with its ring.
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("first")) && focusIsIn(window, QStringLiteral("firstField")); }));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !first->property("visible").toBool(); }));
    EXPECT_TRUE(waitUntil([&] { return opener->hasActiveFocus() && opener->property("visualFocus").toBool(); }));

    // Closed while the next one opens: that one keeps the keyboard once the first has faded.
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("firstField")); }));
    QMetaObject::invokeMethod(first, "close");
    QMetaObject::invokeMethod(second, "open");
    ASSERT_TRUE(waitUntil([&] { return !first->property("visible").toBool(); }));
    ASSERT_TRUE(smoke.nextFrame());
    ASSERT_TRUE(smoke.nextFrame());
    EXPECT_TRUE(second->property("opened").toBool());
    EXPECT_TRUE(focusIsIn(window, QStringLiteral("secondField"))) << describe(focused(window));
}

// Keyboard support tells a platform's repeat of a held Return (its release and press stamped
// together) from a Return let go late and pressed again. Return in the first field hands the
// keyboard to the second (as a code that is set hands on to the code asked), and is let go 400 ms
// after its press: its release is held back as a possible repeat. What comes next decides.
const QByteArray kTwoFields = R"(
import QtQuick
import QtQuick.Controls
import Tarvex.Ui
Item {
    property int answered: 0
    KeyboardSupport {}
    Column {
        TextField { objectName: "firstField"; focus: true; onAccepted: secondField.forceActiveFocus() }
        TextField { id: secondField; objectName: "secondField"; onAccepted: parent.parent.answered++ }
    }
}
)";

void sendKey(QQuickWindow *window, QEvent::Type type, Qt::Key key, ulong stamp, const QString &text = QString())
{
    QKeyEvent event(type, key, Qt::NoModifier, text);
    event.setTimestamp(stamp);
    QCoreApplication::sendEvent(window, &event);
}

TEST(KeyboardSupportTest, AReturnLetGoLateAndPressedAgainIsANewPressAndARepeatIsNot)
{
    struct Case
    {
        const char *name;
        bool typedBetween;
        ulong pressAfterRelease;
        int answered;
    };
    const Case cases[] = {
        {"a key typed, then Return", true, 20, 1},
        {"Return again 100 ms after", false, 100, 1},
        {"the platform's repeat pair", false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QmlSmoke smoke;
        QObject *root = smoke.loadData(kTwoFields);
        ASSERT_NE(root, nullptr);
        QQuickWindow *window = smoke.window();
        ASSERT_TRUE(activated(smoke));
        ASSERT_TRUE(focusIsIn(window, QStringLiteral("firstField")));
        sendKey(window, QEvent::KeyPress, Qt::Key_Return, 1000, QStringLiteral("\r"));
        ASSERT_TRUE(focusIsIn(window, QStringLiteral("secondField")));
        sendKey(window, QEvent::KeyRelease, Qt::Key_Return, 1400, QStringLiteral("\r"));
        ulong stamp = 1400;
        if (c.typedBetween) {
            sendKey(window, QEvent::KeyPress, Qt::Key_A, stamp += 5, QStringLiteral("a"));
            sendKey(window, QEvent::KeyRelease, Qt::Key_A, stamp += 5, QStringLiteral("a"));
        }
        sendKey(window, QEvent::KeyPress, Qt::Key_Return, 1400 + c.pressAfterRelease, QStringLiteral("\r"));
        sendKey(window, QEvent::KeyRelease, Qt::Key_Return, 1400 + c.pressAfterRelease + 10, QStringLiteral("\r"));
        EXPECT_EQ(root->property("answered").toInt(), c.answered);
        ASSERT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace

// A control that goes away as it is pressed leaves the keyboard on the successor that it, or the
// nearest item round it, names: a button that hides itself, a view a loader takes away.
const QByteArray kGoneControls = R"(
import QtQuick
import QtQuick.Controls
import Tarvex.Ui
Item {
    id: page
    property var focusSuccessor: [hiddenNext, next]
    KeyboardSupport {}
    Column {
        Button { objectName: "skip"; text: "Skip"; focus: true; onClicked: visible = false }
        Button { id: hiddenNext; text: "Hidden"; visible: false }
        Button { id: next; objectName: "next"; text: "Next" }
        Button { id: opener; objectName: "opener"; text: "Opener" }
        Loader {
            id: view
            property var focusSuccessor: opener
            active: false
            sourceComponent: Button { objectName: "leave"; text: "Leave"; onClicked: leaveLater.start() }
        }
    }
    Timer { id: leaveLater; interval: 0; onTriggered: view.active = false }
    function openView() { view.active = true; view.item.forceActiveFocus(Qt.TabFocusReason) }
}
)";

TEST(KeyboardSupportTest, TheFocusOfAControlThatGoesAwayGoesMarkedToTheSuccessorNamedRoundIt)
{
    QmlSmoke smoke;
    QObject *root = smoke.loadData(kGoneControls);
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
    QQuickWindow *window = smoke.window();
    ASSERT_TRUE(activated(smoke));
    ASSERT_TRUE(focusIsIn(window, QStringLiteral("skip")));

    // The skip hides itself: the first successor shown takes the focus, with its ring.
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("next")); })) << describe(focused(window));
    EXPECT_TRUE(focused(window)->property("visualFocus").toBool());

    // A view its loader takes away: the loader names the control that opened it.
    QMetaObject::invokeMethod(root, "openView");
    ASSERT_TRUE(focusIsIn(window, QStringLiteral("leave")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("opener")); })) << describe(focused(window));
    EXPECT_TRUE(focused(window)->property("visualFocus").toBool());
}

// A control that turns itself off where it stands (disabled at the end of its range, or hidden)
// and names no successor hands the focus, marked, to the nearer on the screen of its neighbours
// in the Tab chain: the other zoom button beside it rather than one far below; inside a dialog,
// to the dialog's own control. One destroyed as its row is made anew hands it to the control of
// its name made in its place.
const QByteArray kTurnedOff = R"(
import QtQuick
import QtQuick.Controls
import Tarvex.Ui
Item {
    width: 600; height: 400
    property int level: 1
    KeyboardSupport {}
    Column {
        spacing: 120
        Row {
            spacing: 8
            Button { objectName: "zoomOut"; text: "-"; focus: true; enabled: level > 0; onClicked: level -= 1 }
            Label { text: level }
            Button { objectName: "zoomIn"; text: "+"; enabled: level < 2; onClicked: level += 1 }
        }
        Column {
            spacing: 8
            Button { objectName: "once"; text: "Once"; onClicked: visible = false }
            Button { objectName: "far"; text: "Far" }
        }
        // A row made anew from its model at every press (a list of presets, one marked chosen).
        Row {
            Repeater {
                model: presets
                delegate: Button {
                    required property var modelData
                    objectName: "preset_" + modelData.name
                    text: modelData.name + (modelData.chosen ? " *" : "")
                    onClicked: presets = presets.map(p => ({ name: p.name, chosen: p.name === modelData.name }))
                }
            }
        }
    }
    property var presets: [{ name: "low", chosen: false }, { name: "high", chosen: true }]
    Dialog {
        id: question; objectName: "question"; modal: true; enter: null; exit: null
        contentItem: Row {
            Button { objectName: "ask"; text: "Ask"; onClicked: enabled = false }
            Button { objectName: "answer"; text: "Answer" }
        }
    }
    function ask() { question.open(); question.contentItem.children[0].forceActiveFocus(Qt.TabFocusReason) }
}
)";

TEST(KeyboardSupportTest, AControlThatTurnsOffOrIsMadeAnewUnderTheFocusHandsItOnMarked)
{
    QmlSmoke smoke;
    QObject *root = smoke.loadData(kTurnedOff);
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
    QQuickWindow *window = smoke.window();
    ASSERT_TRUE(activated(smoke));
    FocusWatch watch(window);
    const struct
    {
        const char *pressed;
        int presses;
        const char *handedTo;
    } cases[] = {
        {"zoomOut", 1, "zoomIn"}, // the next in the chain is the nearer
        {"zoomIn", 2, "zoomOut"}, // the one before it is: "once" stands far below
        {"once", 1, "far"},       // hidden, not disabled: the next, just below
        {"preset_low", 1, "preset_low"}, // destroyed with its row: the one made in its place
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pressed);
        ASSERT_TRUE(tabTo(window, QString::fromLatin1(c.pressed)));
        for (int i = 0; i < c.presses; ++i)
            press(window, Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QString::fromLatin1(c.handedTo)); })) << describe(focused(window));
        EXPECT_TRUE(focused(window)->property("visualFocus").toBool());
    }
    QMetaObject::invokeMethod(root, "ask");
    ASSERT_TRUE(focusIsIn(window, QStringLiteral("ask")));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("answer")); })) << describe(focused(window));
    EXPECT_EQ(watch.check(), QStringList());
}

// The watch the road tests keep on their window: a control that hides with its view, the focus
// on it and no successor named, leaves the focus where no one sees it, and the watch names it;
// with a successor named, nothing is lost.
const QByteArray kLostFocus = R"(
import QtQuick
import QtQuick.Controls
import Tarvex.Ui
Item {
    KeyboardSupport {}
    Column {
        Item {
            id: step
            width: skip.width; height: skip.height
            Button { id: skip; objectName: "skip"; text: "Skip"; focus: true; onClicked: step.visible = false }
        }
        Item {
            property var focusSuccessor: next
            width: named.width; height: named.height
            Button { id: named; objectName: "named"; text: "Named"; onClicked: visible = false }
        }
        Button { id: next; objectName: "next"; text: "Next" }
    }
    Dialog { id: lower; objectName: "lower"; modal: true; enter: null; exit: null
        contentItem: Button { objectName: "lowerButton"; text: "Lower" } }
    Dialog { id: upper; objectName: "upper"; modal: true; enter: null; exit: null
        contentItem: Button { objectName: "upperButton"; text: "Upper"; onClicked: upper.close() } }
    function toNamed() { named.forceActiveFocus(Qt.TabFocusReason) }
    function stackDialogs() { lower.open(); upper.open(); upper.contentItem.forceActiveFocus(Qt.TabFocusReason) }
}
)";

TEST(FocusWatchTest, NamesTheControlThatWentAwayWithTheFocusAndNoSuccessor)
{
    QmlSmoke smoke;
    QObject *root = smoke.loadData(kLostFocus);
    ASSERT_NE(root, nullptr);
    QQuickWindow *window = smoke.window();
    ASSERT_TRUE(activated(smoke));
    FocusWatch watch(window);

    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return !smoke.find(QStringLiteral("skip"))->property("visible").toBool(); }));
    const QStringList lost = watch.check();
    ASSERT_EQ(lost.size(), 1) << lost.join(u'\n').toStdString();
    EXPECT_TRUE(lost.first().startsWith(QStringLiteral("Button 'Skip'"))) << lost.first().toStdString();

    QMetaObject::invokeMethod(root, "toNamed");
    ASSERT_TRUE(focusIsIn(window, QStringLiteral("named")));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("next")); })) << describe(focused(window));
    EXPECT_EQ(watch.check(), QStringList());
}

// Two modal dialogs open, the upper one answered: the lower one keeps the keyboard, on the control
// it held. Without the window's keyboard support nothing hands a control the focus, and the watch
// names the control whose focus fell to the popup itself.
TEST(FocusWatchTest, TheFocusOfADialogAnsweredOverAnotherStaysInTheOneOpen)
{
    for (const bool supported : {true, false}) {
        SCOPED_TRACE(supported ? "with keyboard support" : "without");
        QmlSmoke smoke;
        QByteArray source = kLostFocus;
        if (!supported)
            source.replace("KeyboardSupport {}", "");
        QObject *root = smoke.loadData(source);
        ASSERT_NE(root, nullptr);
        QQuickWindow *window = smoke.window();
        ASSERT_TRUE(activated(smoke));
        FocusWatch watch(window);
        QMetaObject::invokeMethod(root, "stackDialogs");
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("upper")) && focusIsIn(window, QStringLiteral("upperButton")); }));
        press(window, Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("upper")); }));
        const QStringList lost = watch.check();
        if (supported) {
            EXPECT_TRUE(focusIsIn(window, QStringLiteral("lowerButton"))) << describe(focused(window));
            EXPECT_TRUE(focused(window)->property("visualFocus").toBool());
            EXPECT_EQ(lost, QStringList());
        } else {
            ASSERT_EQ(lost.size(), 1) << lost.join(u'\n').toStdString();
            EXPECT_TRUE(lost.first().startsWith(QStringLiteral("Button 'Upper'"))) << lost.first().toStdString();
            // The popup's own item, where the closing dialog left it, shows no focus.
            EXPECT_TRUE(lost.first().contains(QStringLiteral("the item of popup 'lower', which takes no Tab"))) << lost.first().toStdString();
        }
    }
}

// A scrolling view of controls, one of text, a view that still takes Tab before the control it
// holds, and three icons alone (two named in their tips); a sheet that opens on an icon alone,
// named in a tip beside it.
const QByteArray kScrollViews = R"(
import QtQuick
import QtQuick.Controls
import Tarvex.Ui
Item {
    KeyboardSupport {}
    Column {
        Button { objectName: "before"; text: "Before"; focus: true }
        KeyScrollFlickable {
            objectName: "controls"
            width: 300; height: 100; contentHeight: inside.height + 900; clip: true
            Button { id: inside; objectName: "inside"; text: "Inside" }
        }
        KeyScrollFlickable {
            objectName: "reading"
            width: 300; height: 100; contentHeight: 900; clip: true
            Text { text: "To read"; height: 900 }
        }
        Flickable {
            objectName: "wholeView"
            activeFocusOnTab: true
            width: 300; height: 100; contentHeight: 900; clip: true
            Button { objectName: "held"; text: "Held" }
        }
        ToolButton { objectName: "unnamedIcon"; contentItem: MaterialIcon { name: Icons.close } }
        IconButton { objectName: "namedIcon"; glyph: Icons.close; Accessible.name: "Close" }
        ToolButton {
            objectName: "placedTip"
            contentItem: MaterialIcon { name: Icons.close }
            PlacedToolTip { side: Qt.AlignLeft; text: "Close" }
        }
    }
    Popup {
        id: sheet
        objectName: "sheet"
        modal: true
        x: 100; y: 100; width: 200; height: 200
        onOpened: sheetClose.forceActiveFocus(Qt.TabFocusReason)
        ToolButton {
            id: sheetClose
            objectName: "sheetClose"
            contentItem: MaterialIcon { name: Icons.close }
            PlacedToolTip { side: Qt.AlignLeft; text: "Close" }
        }
        Button { text: "Other" }
    }
    function openSheet() { sheet.open() }
}
)";

TEST(KeyScrollFlickableTest, AViewOfControlsIsNoTabStopOfItsOwnAndScrollsFromThem)
{
    QmlSmoke smoke;
    QObject *root = smoke.loadData(kScrollViews, QSize(400, 800));
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
    QQuickWindow *window = smoke.window();
    ASSERT_TRUE(activated(smoke));
    ASSERT_TRUE(focusIsIn(window, QStringLiteral("before")));
    auto *controls = qobject_cast<QQuickItem *>(smoke.find(QStringLiteral("controls")));
    ASSERT_NE(controls, nullptr);

    // Tab goes from before the view straight to its control, whose keys scroll the view.
    press(window, Qt::Key_Tab);
    ASSERT_TRUE(focusIsIn(window, QStringLiteral("inside"))) << describe(focused(window));
    press(window, Qt::Key_End);
    EXPECT_TRUE(controls->property("atYEnd").toBool());
    press(window, Qt::Key_Home);
    EXPECT_TRUE(controls->property("atYBeginning").toBool());
    press(window, Qt::Key_PageDown);
    EXPECT_GT(controls->property("contentY").toReal(), 0.0);
    // The view of text is a stop; Shift+Tab from the control goes back before the view.
    press(window, Qt::Key_Tab);
    EXPECT_TRUE(focusIsIn(window, QStringLiteral("reading"))) << describe(focused(window));
    press(window, Qt::Key_Tab, Qt::ShiftModifier);
    press(window, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(focusIsIn(window, QStringLiteral("before"))) << describe(focused(window));

    // The audit's walk names the view that takes Tab before its control, and the icon alone.
    const screen_audit::TabWalk walk = screen_audit::walkTabChain(window);
    ASSERT_EQ(walk.wholeViews.size(), 1) << walk.wholeViews.join(u'\n').toStdString();
    EXPECT_TRUE(walk.wholeViews.first().contains(QStringLiteral("wholeView"))) << walk.wholeViews.first().toStdString();
    ASSERT_EQ(walk.unnamed.size(), 1) << walk.unnamed.join(u'\n').toStdString();
    EXPECT_TRUE(walk.unnamed.first().contains(QStringLiteral("unnamedIcon"))) << walk.unnamed.first().toStdString();

    QMetaObject::invokeMethod(root, "openSheet");
    ASSERT_TRUE(waitUntil([&] { return noPopupMoving(window) && focusIsIn(window, QStringLiteral("sheetClose")); }));
    const screen_audit::TabWalk inSheet = screen_audit::walkTabChain(window);
    EXPECT_EQ(inSheet.unnamed, QStringList());
}

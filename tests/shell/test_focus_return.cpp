#include "qml_smoke.h"
#include "quick_view_support.h"
#include "wait.h"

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

} // namespace

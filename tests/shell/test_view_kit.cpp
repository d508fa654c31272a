// The view kit's controls keep the keyboard contract where the style's own do not: a menu opens
// with its first entry marked and gives the focus back, marked, to its opener; a text field shows
// the focus ring while it holds the keyboard, and the audit of a screen finds a field without one.

#include "qml_smoke.h"
#include "quick_view_support.h"
#include "screen_audit.h"
#include "wait.h"

#include <QKeySequence>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

using namespace quick_view;

namespace {

const QByteArray kKit = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui
Item {
    ColumnLayout {
        x: 20
        y: 20
        Button {
            id: opener
            objectName: "opener"
            text: "Settings"
            onClicked: menu.open()
            FocusRing { shown: opener.visualFocus }
            LegibleMenu {
                id: menu
                objectName: "menu"
                y: opener.height
                LegibleMenuItem { objectName: "disabledEntry"; text: "Not now"; enabled: false }
                LegibleMenuItem { objectName: "firstEntry"; text: "Show Raw Data"; checkable: true }
                LegibleMenuItem { objectName: "secondEntry"; text: "Clear Filter" }
            }
        }
        LegibleTextField { objectName: "ringedField"; placeholderText: "Ringed" }
        TextField { objectName: "bareField"; placeholderText: "Bare" }
    }
}
)";

QQuickItem *ringOf(QQuickItem *item)
{
    return item ? item->findChild<QQuickItem *>(QStringLiteral("focusRing")) : nullptr;
}

} // namespace

// Opened by the keyboard, the menu marks its first entry that can be used (a disabled one is
// passed over) and the arrows go on from there; Escape gives the opener its ring back, and so does
// an entry's act. Each time it opens it starts on that entry again.
TEST(ViewKitTest, ALegibleMenuOpensOnItsFirstEntryMarkedAndHandsTheFocusBack)
{
    QmlSmoke smoke;
    ASSERT_NE(smoke.loadData(kKit, QSize(400, 800)), nullptr);
    ASSERT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
    QQuickWindow *window = smoke.window();
    ASSERT_TRUE(activated(smoke));
    auto *opener = qobject_cast<QQuickItem *>(smoke.find(QStringLiteral("opener")));
    ASSERT_NE(opener, nullptr);

    const auto onMarked = [&](const QString &entry) {
        QQuickItem *ring = ringOf(focused(window));
        return noPopupMoving(window) && focusIsIn(window, entry) && ring && ring->isVisible();
    };
    for (const Qt::Key answer : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(QKeySequence(answer).toString().toStdString());
        opener->forceActiveFocus(Qt::TabFocusReason);
        press(window, Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("menu")); }));
        ASSERT_TRUE(waitUntil([&] { return onMarked(QStringLiteral("firstEntry")); })) << describe(focused(window));
        EXPECT_EQ(screen_audit::Scene(window).unmarkedFocus(), QStringList());
        press(window, Qt::Key_Down);
        ASSERT_TRUE(waitUntil([&] { return onMarked(QStringLiteral("secondEntry")); })) << describe(focused(window));
        press(window, answer);
        ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("menu")) && noPopupMoving(window); }));
        EXPECT_TRUE(waitUntil([&] { return opener->hasActiveFocus() && opener->property("visualFocus").toBool(); }))
            << describe(focused(window));
    }
    EXPECT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
}

// The kit's field shows the ring while it has the keyboard, and only then; the style's own field
// (a caret and an underline) is what the audit's Tab walk and its look at the focus now report.
TEST(ViewKitTest, TheAuditFindsATextFieldWithoutTheRingAndPassesTheKitsField)
{
    QmlSmoke smoke;
    ASSERT_NE(smoke.loadData(kKit, QSize(400, 800)), nullptr);
    QQuickWindow *window = smoke.window();
    ASSERT_TRUE(activated(smoke));
    auto *ringed = qobject_cast<QQuickItem *>(smoke.find(QStringLiteral("ringedField")));
    auto *bare = qobject_cast<QQuickItem *>(smoke.find(QStringLiteral("bareField")));
    ASSERT_TRUE(ringed && bare);
    ASSERT_NE(ringOf(ringed), nullptr);
    EXPECT_FALSE(ringOf(ringed)->isVisible());

    ringed->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(smoke.nextFrame());
    EXPECT_TRUE(ringOf(ringed)->isVisible());
    EXPECT_EQ(screen_audit::Scene(window).unmarkedFocus(), QStringList());
    EXPECT_EQ(screen_audit::focusMarkMissing(window), QString());

    bare->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(smoke.nextFrame());
    EXPECT_FALSE(ringOf(ringed)->isVisible());
    const QStringList unmarked = screen_audit::Scene(window).unmarkedFocus();
    ASSERT_EQ(unmarked.size(), 1);
    EXPECT_TRUE(unmarked.first().contains(QStringLiteral("bareField"))) << unmarked.first().toStdString();
    EXPECT_NE(screen_audit::focusMarkMissing(window), QString());

    const screen_audit::TabWalk walk = screen_audit::walkTabChain(window, 20);
    EXPECT_TRUE(walk.wrapped) << walk.stoppedBecause.toStdString();
    ASSERT_EQ(walk.unmarked.size(), 1) << walk.faults().toStdString();
    EXPECT_TRUE(walk.unmarked.first().contains(QStringLiteral("bareField"))) << walk.unmarked.first().toStdString();
}

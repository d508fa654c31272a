// The view kit's controls keep the keyboard contract where the style's own do not: a menu opens
// with its first entry marked and gives the focus back, marked, to its opener; a text field shows
// the focus ring while it holds the keyboard, and the audit of a screen finds a field without one
// and an open drop-down list whose rows are unmarked or unreadable.

#include "qml_smoke.h"
#include "quick_view_support.h"
#include "screen_audit.h"
#include "wait.h"

#include <QKeySequence>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <algorithm>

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

namespace {

// The kit's list, the style's own, and one whose entries are grey on grey; above them a text of
// the page that fades while a list is open (as the status box's pulse or a tip's fade may), which
// is no fault of any list.
const QByteArray kLists = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Ui
Item {
    Material.theme: Material.Light
    Rectangle { anchors.fill: parent; color: "white" }
    ColumnLayout {
        x: 20
        y: 20
        spacing: 16
        Label {
            objectName: "fadingText"
            text: "Fading on the page"
            opacity: kit.popup.visible || style.popup.visible || dim.popup.visible ? 0.3 : 1
        }
        LegibleComboBox { id: kit; objectName: "kitList"; model: ["Easy", "Medium", "Hard"] }
        ComboBox { id: style; objectName: "styleList"; model: ["Easy", "Medium", "Hard"] }
        ComboBox {
            id: dim
            objectName: "dimList"
            model: ["Easy", "Medium", "Hard"]
            delegate: ItemDelegate {
                required property string modelData
                required property int index
                width: dim.width
                highlighted: dim.highlightedIndex === index
                contentItem: Text { text: parent.modelData; color: "#c8c8c8" }
                background: Rectangle { color: parent.highlighted ? "#202020" : "#e0e0e0" }
            }
        }
    }
}
)";

QStringList linesAbout(const QStringList &faults, const QString &name)
{
    QStringList found;
    for (const QString &fault : faults)
        if (fault.contains(name))
            found.append(fault);
    return found;
}

} // namespace

// Each list opened by the keyboard is judged as it stands open: the kit's passes; the style's
// marks the keys' row with a faint tint only; the grey entries read under AA. The text fading on
// the page behind them is blamed on none of them.
TEST(ViewKitTest, TheAuditFindsAnOpenListWithAnUnmarkedOrUnreadableRowAndPassesTheKitsList)
{
    QmlSmoke smoke;
    ASSERT_NE(smoke.loadData(kLists, QSize(400, 800)), nullptr);
    ASSERT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
    QQuickWindow *window = smoke.window();
    ASSERT_TRUE(activated(smoke));
    ASSERT_TRUE(atRest(window));

    const QStringList faults = screen_audit::openListFaults(window);
    const std::string all = faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(linesAbout(faults, QStringLiteral("kitList")).isEmpty()) << all;
    const QStringList style = linesAbout(faults, QStringLiteral("styleList"));
    EXPECT_TRUE(std::any_of(style.begin(), style.end(), [](const QString &f) { return f.contains(QStringLiteral("no mark of 3:1")); }))
        << all;
    const QStringList dim = linesAbout(faults, QStringLiteral("dimList"));
    EXPECT_TRUE(std::any_of(dim.begin(), dim.end(), [](const QString &f) { return f.contains(QStringLiteral(" open: ")) && f.contains(QStringLiteral("needs 4.5")); }))
        << all;
    EXPECT_TRUE(linesAbout(faults, QStringLiteral("Fading on the page")).isEmpty()) << all;
}

namespace {

// Texts laid out narrower or lower than their lines: cut by a card that clips, by their own clip,
// by the window's edge and by a card inside a list; one running on where nothing cuts it, and one
// that only the list's own edge cuts, which scrolling moves.
const QByteArray kOverflowingTexts = R"(
import QtQuick
Item {
    component Long: Text { width: 80; font.pixelSize: 16 }
    Item { x: 20; y: 20; width: 80; height: 30; clip: true; Long { text: "Cut by the card round it" } }
    Long { x: 20; y: 70; clip: true; text: "Cut by its own clip" }
    Long { x: 20; y: 110; text: "Free to run on" }
    Long { x: 340; y: 150; width: 40; text: "Cut by the window's edge" }
    Flickable {
        x: 20; y: 200; width: 360; height: 100
        clip: true
        contentHeight: 400
        Item { width: 80; height: 30; clip: true; Long { text: "Cut by a card in the list" } }
        Text {
            y: 80; width: 300; height: 20
            font.pixelSize: 16
            wrapMode: Text.Wrap
            text: "Past the list's edge, which scrolls it back into view once the list is moved on"
        }
    }
}
)";

} // namespace

// Only the overflow that something cuts for good is named: what a scrolling view's edge hides the
// user scrolls to, and what runs on uncut is judged by the overlap check.
TEST(ViewKitTest, TheAuditNamesATextCutPastItsBoxAndPassesOneTheScrollingViewsEdgeHides)
{
    QmlSmoke smoke;
    ASSERT_NE(smoke.loadData(kOverflowingTexts, QSize(400, 800)), nullptr);
    ASSERT_TRUE(smoke.problems().isEmpty()) << smoke.problems().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(smoke.nextFrame());
    const QStringList cut = screen_audit::Scene(smoke.window()).elided();
    const QString all = cut.join(QLatin1Char('\n'));
    const struct {
        const char *text;
        bool named;
    } cases[] = {
        {"Cut by the card round it", true}, {"Cut by its own clip", true},  {"Cut by the window's edge", true},
        {"Cut by a card in the list", true}, {"Free to run on", false},      {"Past the list's edge", false},
    };
    for (const auto &c : cases) {
        const bool named = std::any_of(cut.begin(), cut.end(), [&](const QString &f) { return f.contains(QLatin1String(c.text)); });
        EXPECT_EQ(named, c.named) << c.text << "\nfound:\n" << all.toStdString();
    }
}

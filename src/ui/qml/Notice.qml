import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// The short notice at the bottom of a screen: white text on dark grey, or on red for an error,
// for four seconds unless told otherwise. A new notice replaces the one shown. It never covers the
// control that has the keyboard's focus (it moves to the head of the screen, or beside it).
Popup {
    id: notice
    objectName: "notice"

    property string text
    property bool isError: false
    // The text's colour, for a notice drawn on a lighter fill of its own.
    property color ink: Colors.white
    // What the screen keeps at its foot that the notice must leave uncovered (a bar of controls).
    property real bottomClearance: 0

    function show(message, error, durationMs) {
        notice.text = message
        notice.isError = error
        hideTimer.interval = durationMs === undefined ? 4000 : durationMs
        hideTimer.restart()
        notice.open()
    }

    // Where the control with the keyboard's focus stands in the overlay, its ring included: the
    // notice keeps clear of it. Read as the notice opens, as the focus moves and while it shows (a
    // list's current row for a list; nothing for a page or a view that holds the focus as a whole,
    // taller and wider than half the window).
    property rect focusBox: Qt.rect(0, 0, 0, 0)
    readonly property Item focusItem: focusProbe.Window.activeFocusItem
    onFocusItemChanged: notice.readFocusBox()
    onAboutToShow: notice.readFocusBox()

    function readFocusBox() {
        let item = notice.focusItem
        const list = item as ListView
        if (list && list.currentItem)
            item = list.currentItem
        // A view held as a whole fills much of the window both ways; a tall, narrow control (a
        // column's handle) is still a control to keep clear of.
        if (!item || !notice.parent || (item.height > notice.parent.height / 2 && item.width > notice.parent.width / 2)) {
            notice.focusBox = Qt.rect(0, 0, 0, 0)
            return
        }
        const ring = 2 * Responsive.focusRingWidth
        const box = item.mapToItem(notice.parent, 0, 0, item.width, item.height)
        notice.focusBox = Qt.rect(box.x - ring, box.y - ring, box.width + 2 * ring, box.height + 2 * ring)
    }
    function clearOfFocus(top: real): bool {
        const b = notice.focusBox
        return b.width <= 0 || top >= b.y + b.height || top + notice.height <= b.y
               || notice.x >= b.x + b.width || notice.x + notice.width <= b.x
    }

    // At the foot of the screen; at its head where the focused control stands at the foot; just
    // above or below that control where it stands at both; at the foot again where the control
    // leaves no room above or below it (a tall column's handle), never past the window's edge.
    readonly property real footY: parent ? parent.height - height - Responsive.mediumPadding - bottomClearance : 0
    readonly property real headY: Responsive.mediumPadding
    readonly property real aboveFocusY: notice.focusBox.y - notice.height - Responsive.tinyPadding
    readonly property real belowFocusY: notice.focusBox.y + notice.focusBox.height + Responsive.tinyPadding

    parent: Overlay.overlay
    x: (parent ? parent.width - width : 0) / 2
    y: notice.clearOfFocus(notice.footY) ? notice.footY
       : notice.clearOfFocus(notice.headY) ? notice.headY
       : notice.aboveFocusY >= notice.headY ? notice.aboveFocusY
       : notice.belowFocusY <= notice.footY ? notice.belowFocusY
       : notice.footY
    width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : 0, Responsive.buttonWidth * 5)
    padding: Responsive.smallPadding
    closePolicy: Popup.NoAutoClose
    focus: false

    background: Rectangle {
        radius: Responsive.cardRadius / 2
        color: notice.isError ? Colors.danger : Colors.noticeDark
    }
    contentItem: Label {
        objectName: "noticeText"
        textFormat: Text.PlainText
        text: notice.text
        color: notice.ink
        wrapMode: Text.Wrap
        font.pixelSize: Responsive.bodySize
    }

    // An item in the window, to read the focus through.
    Item { id: focusProbe }
    // The focused control may still be moving into place (bars sliding away) as the notice opens.
    Timer {
        interval: 200
        repeat: true
        running: notice.visible
        onTriggered: notice.readFocusBox()
    }

    Timer {
        id: hideTimer
        interval: 4000
        onTriggered: notice.close()
    }
}

import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// The short notice at the bottom of a screen: white text on dark grey, or on red for an error,
// for four seconds unless told otherwise. A new notice replaces the one shown.
Popup {
    id: notice
    objectName: "notice"

    property string text
    property bool isError: false
    // What the screen keeps at its foot that the notice must leave uncovered (a bar of controls).
    property real bottomClearance: 0

    function show(message, error, durationMs) {
        notice.text = message
        notice.isError = error
        hideTimer.interval = durationMs === undefined ? 4000 : durationMs
        hideTimer.restart()
        notice.open()
    }

    parent: Overlay.overlay
    x: (parent ? parent.width - width : 0) / 2
    y: parent ? parent.height - height - Responsive.mediumPadding - bottomClearance : 0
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
        color: Colors.white
        wrapMode: Text.Wrap
        font.pixelSize: Responsive.bodySize
    }

    Timer {
        id: hideTimer
        interval: 4000
        onTriggered: notice.close()
    }
}

import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// One square button of the match clock: a white icon on the clock's grey box. Enter, Return and
// Space press it when it has the focus (the window's KeyboardSupport), which shows as the focus ring.
AbstractButton {
    id: button
    required property string iconName
    required property real boxSize
    required property real iconSize
    property string toolTipText: ""
    property color fill: Colors.clockGrey

    focusPolicy: Qt.StrongFocus
    padding: 0
    implicitWidth: boxSize
    implicitHeight: boxSize


    background: Rectangle {
        color: button.fill
        radius: 0.5 * Responsive.cardRadius
        opacity: button.down ? 0.8 : 1
    }
    FocusRing {
        shown: button.visualFocus
        targetRadius: 0.5 * Responsive.cardRadius
    }

    contentItem: MaterialIcon {
        name: button.iconName
        size: button.iconSize
        color: Colors.white
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    // The button's own tooltip, under it: above, on a phone, it would cover the scoring header's
    // key figure. A button that goes away (the skip once the match runs) may keep the keyboard
    // focus it had: its tooltip goes with it at once, with no fade left over the screen.
    ToolTip {
        objectName: "clockButtonToolTip"
        parent: button
        x: (button.width - width) / 2
        y: button.height + Responsive.tinyPadding
        text: button.toolTipText
        visible: button.toolTipText !== "" && button.visible && (button.hovered || button.visualFocus)
        exit: null
    }
}

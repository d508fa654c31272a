import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// A filled button of the 25 m views: an optional icon and a bold white label on its colour.
// Enter, Return and Space press it when it has the focus (the window's KeyboardSupport).
AbstractButton {
    id: button
    required property color fill
    property string iconName: ""
    // The label's size: the body size in the dialogs, the caption size in the timer section.
    property real textSize: Responsive.bodySize
    property real iconSize: Responsive.smallIconSize

    focusPolicy: Qt.StrongFocus
    padding: Responsive.smallPadding
    leftPadding: Responsive.mediumPadding
    rightPadding: Responsive.mediumPadding
    opacity: enabled ? 1 : 0.5

    background: Rectangle {
        color: button.fill
        radius: 0.5 * Responsive.cardRadius
        opacity: button.down ? 0.8 : 1
    }
    // The ring shows for the keyboard's focus, and again when the focus comes back to the button
    // by itself (the timer section's START reappearing after a series, a dialog's START when it
    // opens again): only a press with the mouse hides it until the next Tab.
    property bool keyboardFocused: false
    readonly property bool focusShown: visualFocus || (activeFocus && keyboardFocused)
    onVisualFocusChanged: {
        if (visualFocus)
            keyboardFocused = true
    }
    onFocusReasonChanged: {
        if (focusReason === Qt.MouseFocusReason)
            keyboardFocused = false
    }
    FocusRing {
        shown: button.focusShown
        targetRadius: 0.5 * Responsive.cardRadius
    }
    contentItem: Row {
        spacing: Responsive.tinyPadding
        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: button.iconName !== ""
            name: button.iconName
            size: button.iconSize
            color: Colors.white
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            textFormat: Text.PlainText
            color: Colors.white
            font.weight: Font.Bold
            font.pixelSize: button.textSize
        }
    }
}

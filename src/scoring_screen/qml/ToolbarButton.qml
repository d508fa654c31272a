import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// One tool of the toolbar: a white icon and, unless the window is phone-sized, its label under it.
AbstractButton {
    id: button
    required property string iconName
    required property string label
    property bool showLabel: !Responsive.isPhone
    // A held Space or Return is the long press (the window's KeyboardSupport) on a tool that has one.
    property bool longPressByKey: false

    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    padding: (showLabel ? 0.75 : 0.4) * Responsive.tinyPadding
    implicitWidth: Math.max((showLabel ? 0.7 : 0.5) * Responsive.buttonHeight, implicitContentWidth + 2 * padding)
    implicitHeight: Math.max((showLabel ? 0.7 : 0.5) * Responsive.buttonHeight, implicitContentHeight + 2 * padding)

    background: Rectangle {
        radius: 0.5 * Responsive.cardRadius
        color: button.down ? Qt.rgba(1, 1, 1, 0.2) : "transparent"
    }
    FocusRing { shown: button.visualFocus; targetRadius: 0.5 * Responsive.cardRadius }
    Accessible.name: button.label
    // Without its label (a phone-sized window) the tool names itself in a tip, on focus or hover.
    ToolTip.visible: !button.showLabel && (button.visualFocus || button.hovered)
    ToolTip.text: button.label

    // The icon and label stand at the top of the content area, centred across it.
    contentItem: Column {
        MaterialIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: button.iconName
            size: Responsive.smallIconSize
            color: Colors.white
        }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            visible: button.showLabel
            text: button.label
            color: Colors.white
            font.weight: Font.Medium
            font.pixelSize: Responsive.captionSize
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Connection

// The connection settings panel under the target status box, open while the controls say so:
// the target's address and port, "Reset to Default" (the direct access point, applied at once)
// and "Apply". An address or port that cannot be used is named under the fields and the panel
// stays open; nothing connects. Escape or a press outside closes it, as the close icon does; the
// keyboard stays inside it while it is open.
Popup {
    id: panel
    // The status box the panel hangs under; centred in the window without one.
    property Item anchorItem: null
    // The screen's connection menus, whose controls this edits.
    required property ConnectionMenus menus
    readonly property ConnectionControls controls: panel.menus.controls
    readonly property real space: parent ? parent.width : 0
    readonly property point anchorPoint: panel.anchorItem && panel.parent && panel.visible
                                         ? panel.anchorItem.mapToItem(panel.parent, 0, panel.anchorItem.height)
                                         : Qt.point(-1, -1)

    parent: Overlay.overlay
    width: Math.min(panel.space > 350 ? 300 : 0.9 * panel.space, panel.space - 2 * Responsive.smallPadding)
    x: panel.anchorPoint.x < 0 ? (panel.space - width) / 2
                               : Math.max(Responsive.smallPadding, Math.min(panel.anchorPoint.x, panel.space - width - Responsive.smallPadding))
    y: panel.anchorPoint.y < 0 ? (parent ? (parent.height - height) / 2 : 0) : panel.anchorPoint.y + Responsive.tinyPadding
    padding: Responsive.smallPadding
    modal: true
    dim: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    visible: panel.controls.panelOpen
    onClosed: if (panel.controls.panelOpen) panel.controls.togglePanel()

    enter: Transition { NumberAnimation { property: "scale"; from: 0.9; to: 1; duration: 300; easing.type: Easing.InOutQuad } }
    exit: Transition { NumberAnimation { property: "scale"; from: 1; to: 0.9; duration: 300; easing.type: Easing.InOutQuad } }
    onOpened: addressField.forceActiveFocus(Qt.TabFocusReason)

    background: Rectangle {
        color: Colors.connectionCard
        radius: Responsive.cardRadius
        border.color: Colors.shotGrey
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Responsive.smallPadding
        RowLayout {
            Layout.fillWidth: true
            Label {
                Layout.fillWidth: true
                text: "Connection Settings"
                // Beside the close icon in the panel's 300 pixels: on a large window's larger
                // text it takes two lines.
                wrapMode: Text.Wrap
                color: Colors.white
                font.weight: Font.Bold
                font.pixelSize: Responsive.bodySize
            }
            ToolButton {
                id: closeIcon
                objectName: "settingsClose"
                Accessible.name: "Close"
                // Beside it: a tip above or below would cover the heading.
                PlacedToolTip { side: Qt.AlignLeft; text: closeIcon.Accessible.name }
                FocusRing { shown: closeIcon.visualFocus; inside: true }
                contentItem: MaterialIcon {
                    name: Icons.close
                    color: Colors.white
                    size: Responsive.smallIconSize
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: panel.controls.togglePanel()
            }
        }
        Label { text: "IP Address"; color: Colors.grey300; font.pixelSize: Responsive.captionSize }
        LegibleTextField {
            id: addressField
            objectName: "settingsAddress"
            Layout.fillWidth: true
            text: panel.controls.addressText
            placeholderText: "192.168.109.109"
            color: Colors.white
        }
        Label { text: "Port"; color: Colors.grey300; font.pixelSize: Responsive.captionSize }
        LegibleTextField {
            id: portField
            objectName: "settingsPort"
            Layout.fillWidth: true
            text: panel.controls.portText
            placeholderText: "10901"
            inputMethodHints: Qt.ImhDigitsOnly
            color: Colors.white
        }
        Label {
            objectName: "settingsError"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: text !== ""
            text: panel.menus.settingsError
            color: Colors.stopRed
            wrapMode: Text.Wrap
            font.pixelSize: Responsive.smallTextSize
        }
        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            Button {
                id: resetButton
                objectName: "settingsReset"
                FocusRing { shown: resetButton.visualFocus; inside: true }
                text: "Reset to Default"
                flat: true
                font.capitalization: Font.MixedCase
                contentItem: Label {
                    textFormat: Text.PlainText
                    text: resetButton.text
                    font: resetButton.font
                    color: Colors.grey300
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: panel.controls.resetToDefault()
            }
            Button {
                id: saveButton
                objectName: "settingsSave"
                FocusRing { shown: saveButton.visualFocus; inside: true }
                text: "Apply"
                font.capitalization: Font.MixedCase
                background: Rectangle {
                    radius: Responsive.cardRadius / 2
                    color: saveButton.down ? Colors.slate : Colors.settingsGrey
                }
                contentItem: Label {
                    textFormat: Text.PlainText
                    text: saveButton.text
                    font: saveButton.font
                    color: Colors.white
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: panel.controls.apply(addressField.text, portField.text)
            }
        }
    }
}

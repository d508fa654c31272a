import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Focus

// The headband's place in the toolbar: a badge with the link's state ("SCAN", "SCANNING...",
// "CONNECT", "CONNECTING...", "ERROR") or, once connected, the live focus in its band colour and
// the blinks. A tap opens the scan dialog, or the menu while connected; a long press while
// connected asks before disconnecting. Busy badges pulse and take no tap.
Item {
    id: control
    required property HeadbandScreenState part
    property var screen: null

    readonly property CortivaService service: control.part.service
    readonly property bool connected: control.service.connected
    readonly property bool wide: Math.min(Responsive.windowWidth, Responsive.windowHeight) >= 600
    property real pulse
    readonly property color badgeColor: Colors.headbandTone(control.part.badgeTone, control.part.focusBand)
    readonly property color badgeTextColor: Colors.headbandToneText(control.part.badgeTone)

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    SequentialAnimation on pulse {
        running: control.part.badgeBusy
        loops: Animation.Infinite
        NumberAnimation { from: 1.0; to: 0.7; duration: 800; easing.type: Easing.InOutQuad }
        NumberAnimation { from: 0.7; to: 1.0; duration: 800; easing.type: Easing.InOutQuad }
        onRunningChanged: if (!running) control.pulse = 1.0
    }

    function tap() {
        if (control.connected)
            menu.popup(badge, 0, badge.height)
        else if (control.part.opensScanDialog)
            scanDialog.open()
    }

    ColumnLayout {
        id: column
        anchors.centerIn: parent
        spacing: 0

        AbstractButton {
            id: badge
            objectName: "cortivaBadge"
            Layout.alignment: Qt.AlignHCenter
            Accessible.name: control.connected ? "Cortiva focus " + control.part.focusText : "Cortiva " + control.part.badgeLabel
            focusPolicy: Qt.StrongFocus
            // On a phone the toolbar has no room to spare: the badge is a disc of the state's
            // colour round the headband's icon (its name says the state), and once connected
            // round the focus value, without the blinks.
            readonly property bool compact: Responsive.isPhone
            // The compact badge is an icon alone: its name shows in a tip on focus.
            ToolTip.visible: badge.compact && (badge.visualFocus || badge.hovered)
            ToolTip.text: badge.Accessible.name
            implicitWidth: badge.compact ? Responsive.smallIconSize + Responsive.tinyPadding
                                         : Math.min(1.2 * Responsive.buttonWidth,
                                                    Math.max(0.65 * Responsive.buttonWidth, implicitContentWidth + leftPadding + rightPadding))
            implicitHeight: badge.compact ? Responsive.smallIconSize + Responsive.tinyPadding
                                          : Math.max(0.65 * Responsive.buttonHeight, implicitContentHeight + Responsive.tinyPadding)
            // The label keeps clear of the pill's rounded ends.
            horizontalPadding: badge.compact ? Responsive.tinyPadding : Responsive.smallPadding
            opacity: control.part.badgeBusy ? control.pulse : 1.0
            scale: control.part.badgeBusy ? 0.95 + 0.05 * control.pulse : 1.0
            onClicked: control.tap()
            onPressAndHold: if (control.connected) confirmDialog.open()
            readonly property bool longPressByKey: control.connected
            Keys.onReturnPressed: control.tap()
            Keys.onEnterPressed: control.tap()

            background: Rectangle {
                radius: height / 2
                color: control.badgeColor
                border.width: control.part.badgeBusy ? 2 : 1
                border.color: Qt.alpha(control.badgeColor, 0.8)
                FocusRing { shown: badge.visualFocus }
            }
            contentItem: RowLayout {
                spacing: Responsive.tinyPadding
                // On a phone the badge is the headband's icon in the state's colour alone.
                MaterialIcon {
                    visible: badge.compact && !control.connected
                    Layout.alignment: Qt.AlignHCenter
                    name: Icons.psychology
                    color: control.badgeTextColor
                    size: Responsive.smallIconSize
                }
                    BusyIndicator {
                        visible: control.part.badgeBusy && !Responsive.isPhone
                        running: visible
                        Layout.preferredWidth: Responsive.smallIconSize
                        Layout.preferredHeight: Responsive.smallIconSize
                        padding: 0
                    }
                    Label {
                        objectName: "cortivaBadgeLabel"
                        visible: !badge.compact || control.connected
                        Layout.fillWidth: true
                        text: control.connected ? control.part.focusText : control.part.badgeLabel
                        textFormat: Text.PlainText
                        color: control.badgeTextColor
                        horizontalAlignment: Text.AlignHCenter
                        font.weight: Font.Bold
                        font.pixelSize: Responsive.smallTextSize
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 8
                        elide: Text.ElideNone
                    }
                    MaterialIcon {
                        visible: control.connected && control.service.blinkCount > 0 && !badge.compact
                        name: Icons.visibility
                        color: control.badgeTextColor
                        size: Responsive.smallTextSize
                    }
                    Label {
                        objectName: "cortivaBlinks"
                        visible: control.connected && control.service.blinkCount > 0 && !badge.compact
                        text: control.service.blinkCount
                        textFormat: Text.PlainText
                        color: control.badgeTextColor
                        font.weight: Font.Bold
                        font.pixelSize: Responsive.smallTextSize
                    }
            }
        }
        Label {
            visible: control.wide
            Layout.alignment: Qt.AlignHCenter
            text: "Cortiva"
            color: Colors.grey300
            font.pixelSize: Responsive.captionSize
        }
    }

    LegibleMenu {
        id: menu
        objectName: "cortivaMenu"
        LegibleMenuItem {
            objectName: "toggleFocusWidget"
            height: 48
            text: "Toggle Focus Widget"
            icon.color: Colors.infoBlue
            contentItem: Row {
                spacing: Responsive.smallPadding
                MaterialIcon { name: Icons.visibility; color: Colors.infoBlue; size: Responsive.smallIconSize; anchors.verticalCenter: parent.verticalCenter }
                Label { text: "Toggle Focus Widget"; anchors.verticalCenter: parent.verticalCenter }
            }
            onTriggered: control.part.toggleFocusOverlay()
        }
        LegibleMenuItem {
            objectName: "menuDisconnect"
            height: 48
            contentItem: Row {
                spacing: Responsive.smallPadding
                MaterialIcon { name: Icons.bluetoothDisabled; color: Colors.stopRed; size: Responsive.smallIconSize; anchors.verticalCenter: parent.verticalCenter }
                Label { text: "Disconnect"; anchors.verticalCenter: parent.verticalCenter }
            }
            onTriggered: {
                control.part.headbandDisconnecting()
                control.service.disconnect()
            }
        }
    }

    Dialog {
        id: confirmDialog
        objectName: "cortivaDisconnectConfirm"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        width: Math.min(360, Responsive.windowWidth - 2 * Responsive.mediumPadding)
        title: "Disconnect Cortiva?"
        header: DialogTitle { text: confirmDialog.title }
        Label {
            width: confirmDialog.availableWidth
            wrapMode: Text.Wrap
            text: "Current focus: " + control.part.focusText + "\nBlinks detected: " + control.service.blinkCount
            textFormat: Text.PlainText
        }
        footer: RowLayout {
            spacing: Responsive.smallPadding
            Item { Layout.fillWidth: true }
            Button {
                id: cancelDisconnect
                text: "Cancel"
                onClicked: confirmDialog.reject()
            }
            Button {
                objectName: "confirmDisconnect"
                Layout.rightMargin: Responsive.mediumPadding
                Layout.bottomMargin: Responsive.smallPadding
                text: "Disconnect"
                palette.button: Colors.stopRed
                palette.buttonText: Colors.white
                onClicked: confirmDialog.accept()
            }
        }
        onOpened: cancelDisconnect.forceActiveFocus(Qt.TabFocusReason)
        onAccepted: {
            control.part.headbandDisconnecting()
            control.service.disconnect()
        }
    }

    CortivaScanDialog {
        id: scanDialog
        service: control.service
        onHeadbandConnected: control.part.headbandConnected()
    }
}

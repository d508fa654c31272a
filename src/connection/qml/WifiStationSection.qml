import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Connection

// The connection dropdown's WiFi station set-up: a row that opens the panel while a target is
// connected, and the panel with the router's network name, its password (hidden) and "Send &
// Reboot". The fields keep their text while the dropdown is open and start empty at each opening;
// the password is handed to the dropdown's state only to be sent.
ColumnLayout {
    id: section
    required property ConnectionDropdownState dropdown
    spacing: 0

    Connections {
        target: section.dropdown
        function onClearWifiFields() {
            ssidField.clear()
            passwordField.clear()
        }
    }

    DropdownRow {
        objectName: "dropdownWifi"
        Layout.fillWidth: true
        enabled: section.dropdown.wifiEnabled
        text: "Configure WiFi (STA)"
        subtitle: section.dropdown.wifiSubtitle
        glyph: Icons.wifiFind
        glyphColor: Colors.modeDirect
        chevron: section.dropdown.wifiPanelOpen ? Icons.expandLess : Icons.expandMore
        onClicked: section.dropdown.toggleWifiPanel()
    }
    ColumnLayout {
        objectName: "dropdownWifiPanel"
        Layout.fillWidth: true
        Layout.leftMargin: Responsive.smallPadding
        Layout.rightMargin: Responsive.smallPadding
        Layout.bottomMargin: Responsive.smallPadding
        visible: section.dropdown.wifiPanelOpen && section.dropdown.wifiEnabled
        spacing: Responsive.tinyPadding
        Label { text: "Router SSID"; color: Colors.grey300; font.pixelSize: Responsive.captionSize }
        LegibleTextField {
            id: ssidField
            objectName: "wifiSsid"
            Layout.fillWidth: true
            placeholderText: "Enter WiFi network name"
            font.pixelSize: Responsive.smallTextSize
            color: Colors.white
            leftPadding: Responsive.iconSize
            MaterialIcon {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                name: Icons.router
                color: Colors.grey500
                size: Responsive.smallIconSize
            }
        }
        Label { text: "Password"; color: Colors.grey300; font.pixelSize: Responsive.captionSize }
        LegibleTextField {
            id: passwordField
            objectName: "wifiPassword"
            Layout.fillWidth: true
            placeholderText: "Enter WiFi password"
            font.pixelSize: Responsive.smallTextSize
            echoMode: TextInput.Password
            passwordCharacter: "•"
            inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            color: Colors.white
            leftPadding: Responsive.iconSize
            MaterialIcon {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                name: Icons.lock
                color: Colors.grey500
                size: Responsive.smallIconSize
            }
            onAccepted: sendButton.clicked()
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Responsive.tinyPadding
            MaterialIcon { name: Icons.info; color: Colors.grey500; size: Responsive.smallIconSize * 0.8 }
            Label {
                Layout.fillWidth: true
                text: "Device will reboot and connect to this network"
                wrapMode: Text.Wrap
                color: Colors.grey400
                font.pixelSize: Responsive.captionSize
            }
        }
        Button {
            id: sendButton
            objectName: "wifiSend"
            Layout.fillWidth: true
            enabled: !section.dropdown.sending
            FocusRing { shown: sendButton.visualFocus; inside: true }
            text: section.dropdown.sending ? "Sending..." : "Send & Reboot"
            font.capitalization: Font.MixedCase
            // A green deep enough under the white text (the lighter start green read 2.8:1).
            background: Rectangle {
                radius: Responsive.cardRadius / 2
                color: sendButton.down ? Qt.darker(Colors.successGreen, 1.2) : Colors.successGreen
            }
            contentItem: Item {
                implicitHeight: Responsive.smallIconSize * 1.2
                Row {
                    anchors.centerIn: parent
                    spacing: Responsive.tinyPadding
                    BusyIndicator {
                        visible: section.dropdown.sending
                        running: visible
                        width: Responsive.smallIconSize
                        height: Responsive.smallIconSize
                    }
                    MaterialIcon {
                        visible: !section.dropdown.sending
                        anchors.verticalCenter: parent.verticalCenter
                        name: Icons.send
                        color: Colors.white
                        size: Responsive.smallIconSize
                    }
                    Label {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: sendButton.text
                        font: sendButton.font
                        color: Colors.white
                    }
                }
            }
            onClicked: section.dropdown.sendWifiConfig(ssidField.text, passwordField.text)
        }
    }
}

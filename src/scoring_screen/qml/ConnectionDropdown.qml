import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.ScoringScreen

// The connection dropdown below the app bar's connection badge: the identified target, an address
// and port to connect to, disconnect, scan, and a command line while connected. Each press is one
// of the screen's connection actions.
Popup {
    id: dropdown
    required property HomeScreenState screen
    readonly property LinkSupervision link: dropdown.screen.linkSupervision
    readonly property ConnectionMenus menus: dropdown.screen.connectionMenus

    parent: Overlay.overlay
    x: parent ? Math.max(Responsive.smallPadding, parent.width - width - Responsive.smallPadding) : 0
    y: Responsive.buttonHeight
    width: Math.min(parent ? parent.width - 2 * Responsive.smallPadding : 0, Responsive.buttonWidth * 4)
    padding: Responsive.mediumPadding
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: {
        addressField.text = dropdown.link.ipAddress
        portField.text = dropdown.link.port
        addressField.forceActiveFocus(Qt.TabFocusReason)
    }

    background: Rectangle {
        color: Colors.white
        radius: Responsive.cardRadius
    }

    // Children, not contentItem: ids inside a deferred contentItem would be built at once anyway.
    Column {
        width: dropdown.availableWidth
        spacing: Responsive.smallPadding
        Label {
            objectName: "dropdownStatus"
            width: parent.width
            text: dropdown.link.isConnected ? "Connected" + (dropdown.menus.targetSummary !== "" ? ": " + dropdown.menus.targetSummary : "")
                                            : dropdown.link.isConnecting ? "Connecting..." : "Not connected"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Responsive.bodySize
            font.weight: Font.Bold
        }
        Row {
            width: parent.width
            spacing: Responsive.smallPadding
            TextField {
                id: addressField
                objectName: "dropdownAddress"
                width: parent.width - portField.width - parent.spacing
                placeholderText: "Target address"
                inputMethodHints: Qt.ImhPreferNumbers
            }
            TextField {
                id: portField
                objectName: "dropdownPort"
                width: Responsive.buttonWidth
                placeholderText: "Port"
                validator: IntValidator { bottom: 1; top: 65535 }
                inputMethodHints: Qt.ImhDigitsOnly
            }
        }
        Flow {
            width: parent.width
            spacing: Responsive.smallPadding
            Button {
                id: connectButton
                FocusRing { shown: connectButton.visualFocus; inside: true }
                objectName: "dropdownConnect"
                text: "Connect"
                font.capitalization: Font.MixedCase
                highlighted: true
                enabled: addressField.text !== "" && portField.acceptableInput
                onClicked: {
                    dropdown.menus.connectTo(addressField.text, parseInt(portField.text))
                    dropdown.close()
                }
            }
            Button {
                id: disconnectButton
                FocusRing { shown: disconnectButton.visualFocus; inside: true }
                objectName: "dropdownDisconnect"
                text: "Disconnect"
                font.capitalization: Font.MixedCase
                enabled: dropdown.link.isConnected
                onClicked: {
                    dropdown.menus.disconnectTarget()
                    dropdown.close()
                }
            }
            Button {
                id: scanButton
                FocusRing { shown: scanButton.visualFocus; inside: true }
                objectName: "dropdownScan"
                text: "Scan"
                font.capitalization: Font.MixedCase
                onClicked: {
                    dropdown.close()
                    dropdown.menus.scan()
                }
            }
        }
        Row {
            width: parent.width
            spacing: Responsive.smallPadding
            visible: dropdown.link.isConnected
            TextField {
                id: commandField
                objectName: "dropdownCommand"
                width: parent.width - sendButton.width - parent.spacing
                placeholderText: "Command"
                onAccepted: sendButton.clicked()
            }
            Button {
                id: sendButton
                FocusRing { shown: sendButton.visualFocus; inside: true }
                objectName: "dropdownSend"
                text: "Send"
                font.capitalization: Font.MixedCase
                enabled: commandField.text.trim() !== ""
                onClicked: {
                    dropdown.menus.sendCommand(commandField.text)
                    commandField.clear()
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Focus

// The headband's scan: opening it starts a scan (which empties the list), the headbands found are
// listed as they come, and choosing one connects to it; the dialog closes once the link is up and
// then reports `headbandConnected`. "Stop Scan" while scanning, else "Scan Again"; "Cancel" and the
// cross close it without a headband, and a scan still running ends with it. A tap outside does not
// close it; Escape does.
Dialog {
    id: dialog
    objectName: "cortivaScanDialog"
    required property CortivaService service
    property bool isConnecting: false
    property bool connectFailed: false
    property real pulse

    signal headbandConnected()

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.max(280, Math.min(400, Responsive.windowWidth / 2))
    height: Math.max(300, Math.min(520, 0.65 * Responsive.windowHeight))
    modal: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    // A white card: its buttons take the light theme, not the window's dark one.
    Material.theme: Material.Light
    Material.accent: Colors.deepBlue

    onAboutToShow: {
        dialog.isConnecting = false
        dialog.connectFailed = false
        dialog.service.startScan()
    }
    onOpened: closeButton.forceActiveFocus(Qt.TabFocusReason)
    onClosed: {
        if (dialog.service.scanning)
            dialog.service.stopScan()
    }

    Connections {
        target: dialog.service
        function onConnectionStateChanged() {
            if (!dialog.isConnecting)
                return
            if (dialog.service.connected) {
                dialog.isConnecting = false
                dialog.close()
                dialog.headbandConnected()
            } else if (!dialog.service.connecting) {
                dialog.isConnecting = false
                dialog.connectFailed = true
            }
        }
    }

    NumberAnimation on pulse {
        running: dialog.visible
        from: 0
        to: 1
        duration: 1500
        loops: Animation.Infinite
    }

    background: Rectangle {
        color: Colors.white
        radius: Responsive.cardRadius
    }

    header: ColumnLayout {
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: Responsive.mediumPadding
            spacing: Responsive.smallPadding
            Rectangle {
                Layout.preferredWidth: Responsive.iconSize * 1.4
                Layout.preferredHeight: Responsive.iconSize * 1.4
                radius: Responsive.cardRadius / 2
                color: Colors.infoLight
                MaterialIcon {
                    anchors.centerIn: parent
                    name: Icons.bluetoothSearching
                    color: Colors.infoBlue
                    size: Responsive.iconSize
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Label { text: "Cortiva"; color: Colors.textDark; font.weight: Font.Bold; font.pixelSize: Responsive.subtitleSize }
                Label { text: "Focus Tracker"; color: Colors.captionGrey; font.pixelSize: Responsive.smallTextSize }
            }
            ToolButton {
                id: closeButton
                objectName: "cortivaScanClose"
                Accessible.name: "Close"
                // Below it: beside it, the tip covered the dialog's title on a narrow window.
                PlacedToolTip { text: closeButton.Accessible.name }
                FocusRing { shown: closeButton.visualFocus; inside: true }
                contentItem: MaterialIcon {
                    name: Icons.close
                    color: Colors.textDark
                    size: Responsive.smallIconSize
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: dialog.close()
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Colors.divider }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Responsive.mediumPadding
        spacing: Responsive.smallPadding

        // Scanning: the pulsing ring, and how many headbands were found so far.
        ColumnLayout {
            objectName: "cortivaScanning"
            visible: dialog.service.scanning
            Layout.alignment: Qt.AlignHCenter
            spacing: Responsive.tinyPadding
            Rectangle {
                readonly property real diameter: Math.max(44, Math.min(60, Responsive.windowWidth / 10))
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: diameter
                Layout.preferredHeight: diameter
                radius: diameter / 2
                color: Qt.alpha(Colors.infoBlue, 0.1 + 0.1 * dialog.pulse)
                border.width: 2
                border.color: Qt.alpha(Colors.infoBlue, 0.3 + 0.3 * dialog.pulse)
                MaterialIcon {
                    anchors.centerIn: parent
                    name: Icons.bluetoothSearching
                    color: Colors.infoBlue
                    size: Responsive.iconSize
                }
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: "Scanning for Cortiva devices..."
                color: Colors.textDark
                font.pixelSize: Responsive.bodySize
            }
            Label {
                textFormat: Text.PlainText
                objectName: "cortivaFoundCount"
                Layout.alignment: Qt.AlignHCenter
                visible: dialog.service.deviceNames.length > 0
                text: dialog.service.deviceNames.length + " device(s) found"
                color: Colors.infoBlue
                font.pixelSize: Responsive.smallTextSize
            }
        }

        ListView {
            id: deviceList
            objectName: "cortivaDeviceList"
            visible: count > 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: dialog.service.deviceNames
            spacing: Responsive.tinyPadding
            keyNavigationEnabled: true
            delegate: ItemDelegate {
                id: entry
                required property string modelData
                required property int index
                objectName: "cortivaDevice" + entry.index
                width: ListView.view.width
                enabled: !dialog.isConnecting // qmllint disable unqualified
                Accessible.name: entry.modelData
                onClicked: {
                    dialog.connectFailed = false // qmllint disable unqualified
                    dialog.isConnecting = true
                    dialog.service.connectToDevice(entry.index)
                }
                FocusRing { shown: entry.visualFocus; inside: true }
                contentItem: RowLayout {
                    spacing: Responsive.smallPadding
                    Rectangle {
                        Layout.preferredWidth: Responsive.iconSize * 1.3
                        Layout.preferredHeight: Responsive.iconSize * 1.3
                        radius: Responsive.cardRadius / 2
                        color: Colors.successLight
                        MaterialIcon {
                            anchors.centerIn: parent
                            name: Icons.headset
                            color: Colors.successGreen
                            size: Responsive.smallIconSize
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        text: entry.modelData
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Colors.textDark
                        font.pixelSize: Responsive.bodySize
                    }
                    BusyIndicator {
                        visible: dialog.isConnecting && entry.ListView.isCurrentItem // qmllint disable unqualified
                        running: visible
                        Layout.preferredWidth: Responsive.smallIconSize
                        Layout.preferredHeight: Responsive.smallIconSize
                    }
                }
            }
        }

        // Nothing found, or the scan could not run.
        ColumnLayout {
            objectName: "cortivaNoDevices"
            visible: !dialog.service.scanning && deviceList.count === 0
            Layout.alignment: Qt.AlignHCenter
            Layout.fillHeight: true
            spacing: Responsive.tinyPadding
            MaterialIcon {
                Layout.alignment: Qt.AlignHCenter
                name: Icons.bluetoothDisabled
                color: Colors.grey500
                size: Responsive.iconSize * 1.5
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: "No Cortiva devices found"
                color: Colors.textDark
                font.weight: Font.Bold
                font.pixelSize: Responsive.bodySize
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                horizontalAlignment: Text.AlignHCenter
                text: "Make sure your device is powered on\nand in range"
                color: Colors.captionGrey
                font.pixelSize: Responsive.smallTextSize
            }
        }

        Label {
            objectName: "cortivaConnectFailed"
            visible: dialog.connectFailed
            Layout.fillWidth: true
            text: "Could not connect to the headband. Try again."
            wrapMode: Text.Wrap
            color: Colors.danger
            font.pixelSize: Responsive.smallTextSize
        }
        Item { Layout.fillHeight: true; visible: dialog.service.scanning && deviceList.count === 0 }
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight
        Button {
            id: stopScanButton
            objectName: "cortivaStopScan"
            visible: dialog.service.scanning
            flat: true
            text: "Stop Scan"
            onClicked: dialog.service.stopScan()
            FocusRing { shown: stopScanButton.visualFocus; inside: true }
        }
        Button {
            id: scanAgainButton
            objectName: "cortivaScanAgain"
            visible: !dialog.service.scanning
            enabled: !dialog.isConnecting
            flat: true
            text: "Scan Again"
            contentItem: RowLayout {
                spacing: Responsive.tinyPadding
                MaterialIcon { name: Icons.refresh; color: Colors.deepBlue; size: Responsive.smallIconSize }
                Label { text: "Scan Again"; color: Colors.deepBlue; font.pixelSize: Responsive.bodySize }
            }
            onClicked: {
                dialog.connectFailed = false
                dialog.service.startScan()
            }
            FocusRing { shown: scanAgainButton.visualFocus; inside: true }
        }
        Button {
            id: cancelButton
            objectName: "cortivaScanCancel"
            flat: true
            text: "Cancel"
            onClicked: dialog.close()
            FocusRing { shown: cancelButton.visualFocus; inside: true }
        }
    }
}

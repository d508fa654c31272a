import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.ScoringScreen

// The targets a scan finds, one row each; a row connects to its target. "Close", Escape or a
// press outside close it without a choice.
Dialog {
    id: dialog
    required property ScanDialogState scan

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : Responsive.buttonWidth * 4,
                    Responsive.buttonWidth * 4)
    height: Math.min(implicitHeight, parent ? parent.height - 2 * Responsive.mediumPadding : implicitHeight)
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    visible: dialog.scan.isOpen
    title: "Scan for Targets"
    onClosed: dialog.scan.close()
    onOpened: closeButton.forceActiveFocus(Qt.TabFocusReason)

    contentItem: Flickable {
        clip: true
        contentHeight: contentItem.childrenRect.height
        implicitHeight: contentHeight
        boundsBehavior: Flickable.StopAtBounds

        // No ids below: the dialog's content is built at once, not deferred.
        Column {
            width: parent.width
            spacing: Responsive.smallPadding
            Label {
                objectName: "scanMessage"
                width: parent.width
                visible: text !== ""
                text: dialog.scan.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: Responsive.bodySize
            }
            Row {
                spacing: Responsive.smallPadding
                visible: dialog.scan.isScanning
                BusyIndicator {
                    anchors.verticalCenter: parent.verticalCenter
                    running: dialog.scan.isScanning
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Scanning..."
                    font.pixelSize: Responsive.bodySize
                }
            }
            Label {
                width: parent.width
                visible: !dialog.scan.isScanning && dialog.scan.devices.length === 0
                text: "No targets found"
                color: Colors.grey600
                font.pixelSize: Responsive.bodySize
            }
            Repeater {
                model: dialog.scan.devices
                delegate: ScanDeviceRow {
                    width: parent ? parent.width : 0
                    onClicked: dialog.scan.choose(index) // qmllint disable unqualified
                }
            }
        }
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        padding: Responsive.tinyPadding
        Button {
            id: closeButton
            FocusRing { shown: closeButton.visualFocus; inside: true }
            objectName: "scanClose"
            text: "Close"
            font.capitalization: Font.MixedCase
            flat: true
            onClicked: dialog.scan.close()
        }
    }
}

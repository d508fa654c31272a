import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Maintenance

// The system sheet's firmware section: the target's version against the release in the firmware
// folder, the update with its confirmation, and the transfer's progress, completion or error.
ColumnLayout {
    id: panel
    objectName: "firmwarePanel"
    property FirmwarePanelState panelState: null
    signal noticeRequested(string text, bool isError)

    spacing: Responsive.tinyPadding

    Connections {
        target: panel.panelState
        function onNotice(text, tone) { panel.noticeRequested(text, tone === "error") }
    }

    Label {
        text: "Firmware Update"
        font.bold: true
        color: Colors.captionGrey
        font.pixelSize: Responsive.bodySize
    }

    // Idle.
    Rectangle {
        objectName: "firmwareIdle"
        Layout.fillWidth: true
        visible: panel.panelState !== null && panel.panelState.view === "idle"
        implicitHeight: idle.implicitHeight + 2 * Responsive.smallPadding
        radius: Responsive.cardRadius / 2
        color: Colors.fieldFill
        border.color: Colors.divider
        ColumnLayout {
            id: idle
            anchors.fill: parent
            anchors.margins: Responsive.smallPadding
            spacing: Responsive.tinyPadding
            RowLayout {
                MaterialIcon { name: Icons.developerBoard; size: Responsive.smallIconSize; color: Colors.textDark }
                Label {
                    objectName: "firmwareCurrentVersion"
                    textFormat: Text.PlainText
                    text: panel.panelState ? panel.panelState.currentVersionText : ""
                    color: Colors.textDark
                }
            }
            Label {
                Layout.fillWidth: true
                visible: panel.panelState !== null && panel.panelState.legacyTarget
                text: "OTA updates not supported on legacy devices"
                color: Colors.deepOrange
                wrapMode: Text.Wrap
            }
            Label {
                objectName: "firmwareUpdateText"
                Layout.fillWidth: true
                visible: panel.panelState !== null && panel.panelState.updateAvailable
                textFormat: Text.PlainText
                text: panel.panelState ? panel.panelState.updateText : ""
                color: Colors.successGreen
                font.bold: true
            }
            Label {
                Layout.fillWidth: true
                visible: panel.panelState !== null && panel.panelState.updateAvailable && panel.panelState.releaseNotes.length > 0
                textFormat: Text.PlainText
                text: panel.panelState ? panel.panelState.releaseNotes : ""
                font.italic: true
                font.pixelSize: Responsive.smallTextSize
                color: Colors.captionGrey
                wrapMode: Text.Wrap
            }
            FilledButton {
                id: update
                objectName: "updateFirmware"
                Layout.fillWidth: true
                visible: panel.panelState !== null && panel.panelState.updateAvailable
                enabled: panel.panelState !== null && panel.panelState.updateEnabled
                text: "UPDATE FIRMWARE"
                onClicked: confirmation.open()
            }
            Label {
                Layout.fillWidth: true
                visible: panel.panelState !== null && panel.panelState.incompatible
                text: "Firmware not compatible with this target model"
                color: Colors.deepRed
                font.pixelSize: Responsive.smallTextSize
            }
            Label {
                objectName: "firmwareStatusLine"
                Layout.fillWidth: true
                visible: text.length > 0
                textFormat: Text.PlainText
                text: panel.panelState ? panel.panelState.statusLine : ""
                color: Colors.captionGrey
                wrapMode: Text.Wrap
            }
            Label {
                Layout.fillWidth: true
                visible: panel.panelState !== null && !panel.panelState.isConnected
                text: "Connect to a target to check for updates"
                color: Colors.captionGrey
            }
        }
    }

    // In progress.
    Rectangle {
        objectName: "firmwareProgress"
        Layout.fillWidth: true
        visible: panel.panelState !== null && panel.panelState.view === "progress"
        implicitHeight: progress.implicitHeight + 2 * Responsive.smallPadding
        radius: Responsive.cardRadius / 2
        color: Colors.infoLight
        border.color: Colors.infoBlue
        ColumnLayout {
            id: progress
            anchors.fill: parent
            anchors.margins: Responsive.smallPadding
            spacing: Responsive.tinyPadding
            RowLayout {
                BusyIndicator { running: parent.visible; Layout.preferredWidth: Responsive.smallIconSize; Layout.preferredHeight: Responsive.smallIconSize }
                Label {
                    textFormat: Text.PlainText
                    text: panel.panelState ? panel.panelState.phaseLabel : ""
                    color: Colors.textDark
                }
            }
            ProgressBar {
                Layout.fillWidth: true
                value: panel.panelState ? panel.panelState.progress : 0
            }
            RowLayout {
                Layout.fillWidth: true
                Label {
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: panel.panelState ? panel.panelState.progressText : ""
                    font.bold: true
                    color: Colors.textDark
                }
                Label {
                    textFormat: Text.PlainText
                    text: panel.panelState ? panel.panelState.chunkText : ""
                    color: Colors.textDark
                }
            }
            Label {
                visible: text.length > 0
                textFormat: Text.PlainText
                text: panel.panelState ? panel.panelState.elapsedText : ""
                color: Colors.captionGrey
            }
            Label {
                Layout.fillWidth: true
                text: "Do not disconnect or power off the target"
                color: Colors.warningText
                wrapMode: Text.Wrap
            }
        }
    }

    // Complete.
    Rectangle {
        objectName: "firmwareComplete"
        Layout.fillWidth: true
        visible: panel.panelState !== null && panel.panelState.view === "complete"
        implicitHeight: complete.implicitHeight + 2 * Responsive.smallPadding
        radius: Responsive.cardRadius / 2
        color: Colors.successLight
        border.color: Colors.successGreen
        ColumnLayout {
            id: complete
            anchors.fill: parent
            anchors.margins: Responsive.smallPadding
            RowLayout {
                MaterialIcon { name: Icons.checkCircle; size: Responsive.smallIconSize; color: Colors.successGreen }
                Label { text: "Update Complete!"; font.bold: true; color: Colors.textDark }
            }
            Label {
                textFormat: Text.PlainText
                text: panel.panelState ? panel.panelState.completeText : ""
                color: Colors.textDark
            }
            Label { text: "The target will restart automatically."; font.pixelSize: Responsive.smallTextSize; color: Colors.captionGrey }
            Button {
                id: completeDismiss
                objectName: "firmwareCompleteDismiss"
                Layout.fillWidth: true
                flat: true
                text: "Dismiss"
                onClicked: if (panel.panelState) panel.panelState.dismiss()
                FocusRing { shown: completeDismiss.visualFocus; inside: true }
            }
        }
    }

    // Error.
    Rectangle {
        objectName: "firmwareError"
        Layout.fillWidth: true
        visible: panel.panelState !== null && panel.panelState.view === "error"
        implicitHeight: failed.implicitHeight + 2 * Responsive.smallPadding
        radius: Responsive.cardRadius / 2
        color: Colors.pendingTint
        border.color: Colors.danger
        ColumnLayout {
            id: failed
            anchors.fill: parent
            anchors.margins: Responsive.smallPadding
            RowLayout {
                MaterialIcon { name: Icons.error; size: Responsive.smallIconSize; color: Colors.danger }
                Label { text: "Update Failed"; font.bold: true; color: Colors.textDark }
            }
            Label {
                objectName: "firmwareErrorText"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: panel.panelState ? panel.panelState.errorText : ""
                color: Colors.textDark
                wrapMode: Text.Wrap
            }
            RowLayout {
                Layout.fillWidth: true
                Button {
                    id: dismiss
                    objectName: "firmwareDismiss"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: "Dismiss"
                    flat: true
                    onClicked: if (panel.panelState) panel.panelState.dismiss()
                    FocusRing { shown: dismiss.visualFocus; inside: true }
                }
                FilledButton {
                    id: retry
                    objectName: "firmwareRetry"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: "Retry"
                    enabled: panel.panelState !== null && panel.panelState.isConnected
                    onClicked: confirmation.open()
                }
            }
        }
    }

    Dialog {
        id: confirmation
        objectName: "firmwareConfirmation"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : 400, Responsive.buttonWidth * 4)
        modal: true
        title: "Firmware Update"
        header: DialogTitle { text: confirmation.title }
        ColumnLayout {
            width: confirmation.availableWidth
            Label { Layout.fillWidth: true; wrapMode: Text.Wrap; text: "This will update the target firmware. During the update:" }
            Label { text: "• Do not disconnect the target" }
            Label { text: "• Do not power off the target" }
            Label { text: "• Do not close this app" }
            Label { Layout.fillWidth: true; wrapMode: Text.Wrap; font.italic: true; text: "The target will restart automatically after the update." }
        }
        // Opens on Cancel: the update must not start from a stray Return.
        footer: ConfirmationButtons {
            question: confirmation
            cancelName: "firmwareConfirmationCancel"
            confirmName: "startUpdate"
            confirmText: "Start Update"
            confirmColor: Colors.successGreen
            onConfirmed: if (panel.panelState) panel.panelState.startUpdate()
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.ScoringScreen

// The 5 % battery warning: open while the app bar says so; "OK" closes it. Nothing is saved by it.
Dialog {
    id: dialog
    objectName: "batteryCriticalDialog"
    required property AppBar appBar

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : Responsive.buttonWidth * 4,
                    Responsive.buttonWidth * 4)
    modal: true
    closePolicy: Popup.CloseOnEscape
    visible: appBar.criticalDialogOpen
    onOpened: okButton.forceActiveFocus(Qt.TabFocusReason)
    onClosed: appBar.closeCriticalDialog()

    header: RowLayout {
        spacing: Responsive.smallPadding
        MaterialIcon {
            Layout.leftMargin: Responsive.mediumPadding
            Layout.topMargin: Responsive.mediumPadding
            name: Icons.batteryAlert
            size: Responsive.iconSize
            color: Colors.stopRed
        }
        Label {
            Layout.topMargin: Responsive.mediumPadding
            Layout.fillWidth: true
            text: "Battery Critical"
            font.bold: true
            font.pixelSize: Responsive.subtitleSize
        }
    }

    Label {
        width: dialog.availableWidth
        wrapMode: Text.WordWrap
        text: "Battery is below 5%. Please save your session or connect to power."
        font.pixelSize: Responsive.bodySize
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        padding: Responsive.tinyPadding
        DialogButton {
            id: okButton
            objectName: "batteryCriticalOk"
            text: "OK"
            onClicked: dialog.close()
        }
    }
}

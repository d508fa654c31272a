import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.Connection
import Tarvex.ScoringScreen

// Shown while the link is up but the target stays silent, light on the dark window. Escape, a
// press outside, Enter or "Dismiss" closes it; closing changes nothing else.
LightDialog {
    id: dialog
    required property LinkSupervision link

    width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : Responsive.buttonWidth * 5,
                    Responsive.buttonWidth * 5)
    height: Math.min(implicitHeight, parent ? parent.height - 2 * Responsive.mediumPadding : implicitHeight)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: dismissButton.forceActiveFocus(Qt.TabFocusReason)
    onClosed: dialog.link.responseCheck.dismissTroubleshooting()
    Component.onCompleted: dialog.follow()

    // Opens and closes with the link's state (a binding on `visible` would break at the first close).
    function follow() {
        if (dialog.link.responseCheck.troubleshootingVisible)
            dialog.open()
        else
            dialog.close()
    }

    Connections {
        target: dialog.link.responseCheck
        function onTroubleshootingVisibleChanged() { dialog.follow() }
    }

    header: Row {
        padding: Responsive.mediumPadding
        bottomPadding: 0
        spacing: Responsive.smallPadding
        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: Icons.warning
            size: Responsive.iconSize
            color: Colors.warningOrange
        }
        Label {
            objectName: "troubleshootingTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: dialog.availableWidth - Responsive.iconSize - Responsive.smallPadding
            text: "Connection Issue Detected"
            wrapMode: Text.Wrap
            color: Colors.slate
            font.pixelSize: Responsive.subtitleSize
            font.weight: Font.Bold
        }
    }

    contentItem: Flickable {
        objectName: "troubleshootingContent"
        clip: true
        contentHeight: contentItem.childrenRect.height
        implicitHeight: contentHeight
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        // No ids below: the dialog's content is built at once, not deferred.
        Column {
            width: parent.width
            spacing: Responsive.smallPadding

            Label {
                width: parent.width
                text: "The target appears to be connected but is not responding properly. This may cause missed shots or other issues."
                wrapMode: Text.Wrap
                color: Colors.slate
                font.pixelSize: Responsive.bodySize
            }
            Label {
                width: parent.width
                text: "Please try the following steps:"
                wrapMode: Text.Wrap
                color: Colors.slate
                font.pixelSize: Responsive.bodySize
                font.weight: Font.Bold
            }
            Repeater {
                model: dialog.link.responseCheck.troubleshootingSteps
                delegate: TroubleshootingStep {
                    width: parent ? parent.width : 0
                }
            }
            Label {
                width: parent.width
                text: "Note: If the connection icon is green but not blinking when shots are fired, the target might not be sending data correctly."
                wrapMode: Text.Wrap
                color: Colors.grey600
                font.pixelSize: Responsive.smallTextSize
                font.italic: true
            }
        }
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        padding: Responsive.tinyPadding
        DialogButton {
            id: dismissButton
            objectName: "dismissTroubleshootingButton"
            text: "Dismiss"
            onClicked: dialog.close()
        }
    }
}

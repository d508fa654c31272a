import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.ScoringScreen

// The target cannot run the session's event: the model, the event and the events the model runs.
// It cannot be dismissed without an answer: one of the supported events (a new session is needed
// for it) or "Disconnect".
Dialog {
    id: prompt
    required property WrongTargetDialog dialog

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : Responsive.buttonWidth * 4,
                    Responsive.buttonWidth * 4)
    height: Math.min(implicitHeight, parent ? parent.height - 2 * Responsive.mediumPadding : implicitHeight)
    modal: true
    closePolicy: Popup.NoAutoClose
    visible: prompt.dialog.isOpen
    onOpened: disconnectButton.forceActiveFocus(Qt.TabFocusReason)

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
            anchors.verticalCenter: parent.verticalCenter
            width: prompt.availableWidth - Responsive.iconSize - Responsive.smallPadding
            text: "Wrong Target"
            wrapMode: Text.Wrap
            font.pixelSize: Responsive.subtitleSize
            font.weight: Font.Bold
        }
    }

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
                objectName: "wrongTargetText"
                width: parent.width
                text: prompt.dialog.modelLabel + " does not support " + prompt.dialog.eventLabel + "."
                wrapMode: Text.Wrap
                font.pixelSize: Responsive.bodySize
            }
            Label {
                width: parent.width
                text: "This target can run:"
                wrapMode: Text.Wrap
                font.pixelSize: Responsive.bodySize
                font.weight: Font.Bold
            }
            Repeater {
                model: prompt.dialog.supportedEvents
                delegate: WrongTargetEventButton {
                    width: parent ? parent.width : 0
                    onClicked: prompt.dialog.changeEvent(index) // qmllint disable unqualified
                }
            }
        }
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        padding: Responsive.tinyPadding
        Button {
            id: disconnectButton
            FocusRing { shown: disconnectButton.visualFocus; inside: true }
            objectName: "wrongTargetDisconnect"
            text: "Disconnect"
            font.capitalization: Font.MixedCase
            flat: true
            onClicked: prompt.dialog.disconnect()
        }
    }
}

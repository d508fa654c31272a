import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Players
import Tarvex.Ui

// The PIN dialog: "Enter PIN for <name>", one hidden field of at most four characters. Enter or
// "Verify" answers, "Cancel" or Escape cancels; a tap outside does nothing. While the player
// must wait after too many wrong PINs, the wait is shown and no answer is taken.
Dialog {
    id: dialog
    objectName: "pinDialog"

    required property PinDialogState pin

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : 0, Responsive.buttonWidth * 3)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    title: dialog.pin.title
    header: DialogTitle { objectName: "pinDialogTitle"; text: dialog.title }

    onOpened: {
        pinField.text = ""
        pinField.forceActiveFocus()
    }
    // Escape closes the popup: that is a cancel.
    onAboutToHide: {
        pinField.text = ""
        dialog.pin.cancel()
    }

    // Follows the state; a binding on `visible` would be broken by the popup closing itself.
    Connections {
        target: dialog.pin
        function onOpenChanged() {
            if (dialog.pin.open)
                dialog.open()
            else
                dialog.close()
        }
    }

    contentItem: ColumnLayout { // qmllint disable deferred-property-id
        spacing: Responsive.smallPadding

        LegibleTextField {
            id: pinField
            objectName: "pinField"
            Layout.fillWidth: true
            placeholderText: dialog.pin.fieldLabel
            placeholderTextColor: Colors.grey400
            echoMode: TextInput.Password
            passwordCharacter: "•"
            maximumLength: 4
            inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
            enabled: !dialog.pin.waiting
            font.pixelSize: Responsive.bodySize
            leftPadding: lockIcon.width + Responsive.smallPadding
            Accessible.name: dialog.pin.fieldLabel
            onAccepted: dialog.pin.enter(pinField.text)
            // The caret alone hardly shows where the keyboard is in a hidden field: the ring
            // stands round the field, clear of the lock icon.
            ringInside: false

            MaterialIcon {
                id: lockIcon
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                name: Icons.lock
                size: Responsive.smallIconSize
                // The player screens' grey, shaded to stand 3:1 from the dialog's ground.
                color: Colors.readableOn(Colors.accent, pinField.Material.theme === Material.Dark)
            }
        }
        Label {
            objectName: "pinCounter"
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignRight
            text: pinField.length + "/4"
            font.pixelSize: Responsive.captionSize
            color: Colors.grey400
        }
        Label {
            objectName: "pinWaitText"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: dialog.pin.waiting
            text: dialog.pin.waitText
            color: Colors.danger
            wrapMode: Text.Wrap
            font.pixelSize: Responsive.bodySize
        }
    }

    FocusReturn { popup: dialog }

    footer: RowLayout {
        spacing: Responsive.tinyPadding
        Item { Layout.fillWidth: true }
        DialogButton {
            objectName: "pinCancelButton"
            text: "Cancel"
            onClicked: dialog.pin.cancel()
        }
        DialogButton {
            objectName: "pinVerifyButton"
            text: "Verify"
            enabled: !dialog.pin.waiting
            // Answers itself: an empty field keeps the dialog open.
            onClicked: dialog.pin.verify(pinField.text)
        }
    }
}

import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.Connection

// "Connection Settings Access": the access code, shown as bullets, checked by the controls. A
// wrong code, or a try during the wait after one, is named in red under the status box.
Dialog {
    id: dialog
    required property ConnectionControls controls

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : Responsive.buttonWidth * 4,
                    Responsive.buttonWidth * 3.5)
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    visible: dialog.controls.accessDialogOpen
    title: "Connection Settings Access"
    header: DialogTitle { text: dialog.title }
    onOpened: {
        codeField.text = ""
        codeField.forceActiveFocus(Qt.TabFocusReason)
    }
    onClosed: dialog.controls.cancelAccess()

    Column {
        width: dialog.availableWidth
        spacing: Responsive.tinyPadding
        Label {
            visible: !dialog.controls.accessCodeIsSet
            width: parent.width
            text: "No access code is set yet: the code entered now becomes it (two capital letters and three digits)."
            wrapMode: Text.Wrap
            font.pixelSize: Responsive.smallTextSize
        }
        LegibleTextField {
            id: codeField
            objectName: "accessCode"
            width: parent.width
            placeholderText: "Password"
            echoMode: TextInput.Password
            passwordCharacter: "•"
            onAccepted: dialog.controls.submitAccessCode(codeField.text)
        }
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        padding: Responsive.tinyPadding
        spacing: Responsive.tinyPadding
        Button {
            id: accessButton
            objectName: "accessSubmit"
            FocusRing { shown: accessButton.visualFocus; inside: true }
            text: "Access"
            font.capitalization: Font.MixedCase
            background: Rectangle {
                radius: Responsive.cardRadius / 2
                color: accessButton.down ? Colors.slate : Colors.settingsGrey
            }
            contentItem: Label {
                textFormat: Text.PlainText
                text: accessButton.text
                font: accessButton.font
                color: Colors.white
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: dialog.controls.submitAccessCode(codeField.text)
        }
        Button {
            id: cancelButton
            objectName: "accessCancel"
            FocusRing { shown: cancelButton.visualFocus; inside: true }
            text: "Cancel"
            flat: true
            font.capitalization: Font.MixedCase
            onClicked: dialog.controls.cancelAccess()
        }
    }
}

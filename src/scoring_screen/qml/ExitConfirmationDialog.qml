import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.ScoringScreen

// "Exit Tarvex": a tap outside does not close it. "Exit" saves the session and ends the
// application once the save has finished.
Dialog {
    id: dialog
    objectName: "exitDialog"
    required property HomeScreenState screen

    parent: Overlay.overlay
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    width: Math.min(Responsive.windowWidth - 2 * Responsive.mediumPadding, Responsive.buttonWidth * 4)
    modal: true
    closePolicy: Popup.CloseOnEscape
    title: "Exit Tarvex"
    header: DialogTitle { text: dialog.title }
    onOpened: exitButton.forceActiveFocus(Qt.TabFocusReason)

    // The text wraps inside the width the dialog gives it; its natural width never feeds back
    // into the dialog's size (a binding loop in narrow windows).
    contentItem: Item { // qmllint disable deferred-property-id
        implicitHeight: dialogText.implicitHeight
        Label {
            id: dialogText
            objectName: "exitDialogText"
            width: parent.width
            text: "Are you sure you want to exit the app?"
            wrapMode: Text.Wrap
            font.pixelSize: Responsive.bodySize
        }
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        padding: Responsive.tinyPadding
        spacing: Responsive.tinyPadding
        Button {
            id: exitButton
            objectName: "exitConfirmButton"
            FocusRing { shown: exitButton.visualFocus; inside: true }
            text: "Exit"
            font.capitalization: Font.MixedCase
            flat: true
            contentItem: Label {
                textFormat: Text.PlainText
                text: exitButton.text
                font: exitButton.font
                color: Colors.exitRed
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: {
                dialog.close()
                dialog.screen.exitApplication()
            }
        }
        Button {
            id: cancelButton
            objectName: "exitCancelButton"
            FocusRing { shown: cancelButton.visualFocus; inside: true }
            text: "Cancel"
            font.capitalization: Font.MixedCase
            flat: true
            onClicked: dialog.close()
        }
    }
}

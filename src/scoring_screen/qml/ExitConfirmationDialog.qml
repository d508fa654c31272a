import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.ScoringScreen

// "Exit Tarvex": a tap outside does not close it. "Exit" saves the session and ends the
// application once the save has finished; the dialog opens on "Cancel".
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

    // The text wraps inside the width the dialog gives it; its natural width never feeds back
    // into the dialog's size (a binding loop in narrow windows).
    contentItem: Item { // qmllint disable deferred-property-id
        implicitHeight: dialogText.implicitHeight + (saveFailure.visible ? Responsive.smallPadding + saveFailure.height : 0)
        Label {
            id: dialogText
            objectName: "exitDialogText"
            width: parent.width
            text: "Are you sure you want to exit the app?"
            wrapMode: Text.Wrap
            font.pixelSize: Responsive.bodySize
        }
        // While the session's saves fail: why, and that the shots not saved are lost.
        SaveFailureBanner {
            id: saveFailure
            objectName: "exitSaveFailure"
            y: dialogText.height + Responsive.smallPadding
            width: parent.width
            height: implicitHeight
            saver: dialog.screen.matchFlow.saver
        }
    }

    // Opens on Cancel: Escape opens this dialog, and a Return after it must not end the
    // application.
    footer: ConfirmationButtons {
        question: dialog
        cancelName: "exitCancelButton"
        confirmName: "exitConfirmButton"
        confirmText: "Exit"
        onConfirmed: dialog.screen.screenExit.exitApplication()
    }
}

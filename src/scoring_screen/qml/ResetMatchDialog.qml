import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.ScoringScreen

// Asks before a reset clears the match. Escape, a press outside or "Cancel" closes it; "Reset"
// resets. It opens on Cancel: a Return that only meant to go on clears no shot.
Dialog {
    id: dialog
    required property MatchFlow match

    parent: Overlay.overlay
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    width: Math.min(Responsive.windowWidth - 2 * Responsive.mediumPadding, Responsive.buttonWidth * 4)
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    title: "Reset Match"
    header: DialogTitle { text: dialog.title }
    // The text wraps inside the width the dialog gives it; its natural width never feeds back
    // into the dialog's size (a binding loop in narrow windows).
    contentItem: Item { // qmllint disable deferred-property-id
        implicitHeight: dialogText.implicitHeight
        Label {
            id: dialogText
            objectName: "resetDialogText"
            width: parent.width
            text: "Are you sure you want to reset the match? This will clear all shots and restart the timer."
            wrapMode: Text.Wrap
            font.pixelSize: Responsive.bodySize
        }
    }

    footer: ConfirmationButtons {
        question: dialog
        cancelName: "resetCancelButton"
        confirmName: "resetConfirmButton"
        confirmText: "Reset"
        onConfirmed: dialog.match.resetMatch()
    }
}

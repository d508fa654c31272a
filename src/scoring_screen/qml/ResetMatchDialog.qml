import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.ScoringScreen

// Asks before a reset clears the match. Escape or "Cancel" closes it; Enter or "Reset" resets.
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
    onOpened: resetButton.forceActiveFocus(Qt.TabFocusReason)

    function reset() {
        dialog.close()
        dialog.match.resetMatch()
    }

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

    footer: Row {
        layoutDirection: Qt.RightToLeft
        padding: Responsive.tinyPadding
        spacing: Responsive.tinyPadding
        Button {
            id: resetButton
            FocusRing { shown: resetButton.visualFocus; inside: true }
            objectName: "resetConfirmButton"
            text: "Reset"
            font.capitalization: Font.MixedCase
            flat: true
            contentItem: Label {
                textFormat: Text.PlainText
                text: resetButton.text
                font: resetButton.font
                color: Colors.exitRed
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: dialog.reset()
        }
        Button {
            id: cancelButton
            FocusRing { shown: cancelButton.visualFocus; inside: true }
            objectName: "resetCancelButton"
            text: "Cancel"
            font.capitalization: Font.MixedCase
            flat: true
            onClicked: dialog.close()
        }
    }
}

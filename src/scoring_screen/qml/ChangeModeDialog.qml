import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvex.Ui
import Tarvex.ScoringScreen

// Asks before the shooter leaves for the match selection. Escape, a press outside or "Cancel"
// closes it; "Change Mode" closes it and starts the mode change. It opens on "Change Mode", which
// keeps the session; while the session's saves fail it says so, and that the shots not saved are
// lost, and opens on Cancel: a Return that only meant to go on loses no shot.
Dialog {
    id: dialog
    required property HomeScreenState screen

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : Responsive.buttonWidth * 4,
                    Responsive.buttonWidth * 4)
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    header: Row {
        padding: Responsive.mediumPadding
        bottomPadding: 0
        spacing: Responsive.smallPadding
        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: Icons.score
            size: Responsive.iconSize
            color: Colors.link
        }
        Label {
            objectName: "changeModeTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: dialog.availableWidth - Responsive.iconSize - Responsive.smallPadding
            text: "Change Match Mode"
            wrapMode: Text.Wrap
            font.pixelSize: Responsive.subtitleSize
            font.weight: Font.Bold
        }
    }

    contentItem: Column {
        spacing: Responsive.smallPadding
        Label {
            objectName: "currentModeText"
            width: parent.width
            text: "Current mode: " + dialog.screen.matchFlow.modeLabel
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Responsive.bodySize
            font.weight: Font.Bold
        }
        // While the saves fail, the dialog promises nothing it cannot keep, and says why.
        Label {
            objectName: "changeModeText"
            width: parent.width
            textFormat: Text.PlainText
            text: dialog.screen.matchFlow.saver.failing
                  ? "This will try once more to save your current session and return to match selection."
                  : "This will save your current session and return to match selection. Your progress will be preserved."
            wrapMode: Text.Wrap
            font.pixelSize: Responsive.bodySize
        }
        SaveFailureBanner {
            objectName: "changeModeSaveFailure"
            width: parent.width
            height: implicitHeight
            saver: dialog.screen.matchFlow.saver
        }
    }

    footer: ConfirmationButtons {
        question: dialog
        cancelName: "changeModeCancelButton"
        confirmName: "changeModeConfirmButton"
        confirmText: "Change Mode"
        confirmColor: Colors.deepBlue
        focusesCancel: dialog.screen.matchFlow.saver.failing
        focusesConfirm: true
        onConfirmed: dialog.screen.changeMode()
    }
}

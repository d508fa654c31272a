import QtQuick
import Tarvex.Ui
import Tarvex.ScoringScreen

// The three-positions elements that float over the scoring screen: the position prompt centred
// over a dimmed backdrop, its skip confirmation, and the Start Match button 16 units from the
// right and bottom edges. Fill the screen's area with it; it passes input through where it shows
// nothing. The prompt is modal: it takes the focus on Start Sighting when it opens, and again when
// its skip confirmation closes without skipping, and keeps it (Tab goes round its two buttons).
Item {
    id: overlay
    required property FinalsAndThreePositions finals

    Rectangle {
        objectName: "promptBackdrop"
        anchors.fill: parent
        visible: overlay.finals.promptVisible
        color: Colors.backdrop
        onVisibleChanged: if (visible) prompt.focusDefault()
        Component.onCompleted: if (visible) prompt.focusDefault()
        // Takes the presses meant for the screen below while the prompt is up.
        MouseArea { anchors.fill: parent }

        PositionSightingPrompt {
            id: prompt
            objectName: "positionPrompt"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 2 * Responsive.mediumPadding)
            positionName: overlay.finals.promptPositionName
            positionColor: overlay.finals.promptColor
            previousPositionName: overlay.finals.previousPositionName
            shotsCompleted: overlay.finals.promptShotsCompleted
            onStartSighting: overlay.finals.startSighting()
            onSkipSighting: skipDialog.open()
        }
    }

    StartMatchFAB {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        // The button keeps the same 16 units from the edges at every window size.
        anchors.margins: 16
        visible: overlay.finals.startMatchVisible
        positionColor: overlay.finals.startMatchColor
        onClicked: overlay.finals.startMatch()
    }

    SkipSightingDialog {
        id: skipDialog
        objectName: "skipSightingDialog"
        positionName: overlay.finals.promptPositionName
        positionColor: overlay.finals.promptColor
        onConfirmed: overlay.finals.skipSightingConfirmed()
        onCancelled: if (overlay.finals.promptVisible) prompt.focusDefault()
    }
}

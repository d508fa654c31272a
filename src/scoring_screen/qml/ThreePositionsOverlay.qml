import QtQuick
import Tarvex.Ui
import Tarvex.ScoringScreen

// The three-positions elements that float over the scoring screen: the position prompt centred
// over a dimmed backdrop, its skip confirmation, and the Start Match button 16 units from the
// right and bottom edges. Fill the screen's area with it; it passes input through where it shows
// nothing. The prompt is modal: a ScreenPrompt, it takes the keyboard on Start Sighting when it
// opens and keeps it (Tab goes round its two buttons; Escape and the screen's shortcuts do nothing
// under it); its skip confirmation closed without skipping gives the focus back to Skip Sighting.
// Answered, it hands the focus on (placeFocus).
Item {
    id: overlay
    required property PositionsDisplay positions

    ScreenPrompt {
        objectName: "positionPromptLayer"
        anchors.fill: parent
        visible: overlay.positions.promptVisible
        defaultControl: prompt.defaultControl
        Rectangle {
            objectName: "promptBackdrop"
            anchors.fill: parent
            color: Colors.backdrop
        }
        // Takes the presses meant for the screen below while the prompt is up.
        MouseArea { anchors.fill: parent }

        PositionSightingPrompt {
            id: prompt
            objectName: "positionPrompt"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 2 * Responsive.mediumPadding)
            positionName: overlay.positions.promptPositionName
            positionColor: overlay.positions.promptColor
            previousPositionName: overlay.positions.previousPositionName
            shotsCompleted: overlay.positions.promptShotsCompleted
            onStartSighting: {
                overlay.focusPending = true
                overlay.positions.startSighting()
                placeLater.start()
            }
            onSkipSighting: skipDialog.open()
        }
    }

    // The prompt answered, its focus goes on to Start Match, or back to the screen when the
    // button is not shown: the hidden prompt keeps no focus that Tab could move on from.
    signal focusReleased()
    property bool focusPending: false
    // Once the answer has taken the prompt away and shown Start Match.
    Timer { id: placeLater; interval: 0; onTriggered: overlay.placeFocus() }
    function placeFocus() {
        if (!overlay.focusPending || overlay.positions.promptVisible)
            return
        overlay.focusPending = false
        if (startMatch.visible)
            startMatch.forceActiveFocus(Qt.TabFocusReason)
        else
            overlay.focusReleased()
    }

    readonly property Item startMatchButton: startMatch

    // How high Start Match stands from the bottom edge while it shows, for what floats above it.
    readonly property real startMatchClearance: startMatch.visible ? startMatch.height + startMatch.anchors.bottomMargin : 0

    StartMatchFAB {
        id: startMatch
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        // The button keeps the same 16 units from the edges at every window size.
        anchors.margins: 16
        visible: overlay.positions.startMatchVisible
        positionColor: overlay.positions.startMatchColor
        onClicked: overlay.positions.startMatch()
    }

    SkipSightingDialog {
        id: skipDialog
        objectName: "skipSightingDialog"
        positionName: overlay.positions.promptPositionName
        positionColor: overlay.positions.promptColor
        onConfirmed: {
            overlay.focusPending = true
            overlay.positions.skipSightingConfirmed()
            placeLater.start()
        }
    }
}

import QtQuick
import Tarvex.Ui
import Tarvex.ScoringScreen
import Tarvex.Events25m

// The timer bar of the score column: the match clock, or the 25 m section in a 25 m event, and
// "Skip to Next Phase"; empty once the match is complete. The reset's question is the frame's.
Item {
    id: timerBar
    objectName: "timerBar"

    required property HomeScreenState screen
    required property ScreenLayout layout
    signal resetRequested()
    // The skip went away while it held the keyboard's focus: the frame takes the focus back.
    signal focusReleased()

    visible: timerBar.screen.phaseControls.timerBarVisible
    implicitHeight: clockRow.height

    Row {
        id: clockRow
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: Responsive.tinyPadding
        MatchTimer {
            objectName: "matchTimer"
            anchors.verticalCenter: parent.verticalCenter
            visible: !timerBar.screen.events25m.is25mSession
            clock: timerBar.screen.matchFlow.clock
            match: timerBar.screen.matchFlow
            controlsEnabled: !timerBar.screen.competition.state.isActive
            // Clear of the bar's edges by a focus ring's reach.
            room: timerBar.width - 4 * Responsive.focusRingWidth - (skipPhase.visible ? skipPhase.width + clockRow.spacing : 0)
            onResetRequested: timerBar.resetRequested()
        }
        Timer25mSection {
            objectName: "timerSection25mSlot"
            anchors.verticalCenter: parent.verticalCenter
            visible: timerBar.screen.events25m.is25mSession
            width: Math.min(naturalWidth, timerBar.width - (skipPhase.visible ? skipPhase.width + clockRow.spacing : 0))
            timer: timerBar.screen.events25m.timer
            events: timerBar.screen.events25m
        }
        SkipPhaseButton {
            id: skipPhase
            // Gone once the match runs: the keyboard's focus goes back to the screen rather than
            // stay on a button no one sees.
            onVisibleChanged: {
                if (!visible && activeFocus) {
                    focus = false
                    timerBar.focusReleased()
                }
            }
            anchors.verticalCenter: parent.verticalCenter
            boxSize: timerBar.layout.shape.skipBoxFactor * Responsive.buttonHeight
            iconSize: timerBar.layout.shape.skipIconFactor * Responsive.smallIconSize
            clock: timerBar.screen.matchFlow.clock
            match: timerBar.screen.matchFlow
            controlsEnabled: !timerBar.screen.competition.state.isActive
        }
    }
}

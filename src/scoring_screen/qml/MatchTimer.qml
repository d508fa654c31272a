import QtQuick
import Tarvex.Ui
import Tarvex.ScoringScreen

// The clock box of the scoring screen's timer bar: the time, the pause / resume button and, in
// practice, the reset button. It shows the match clock and hands the pause to the match flow; the
// reset is asked for through `resetRequested`, and the screen shows its confirmation. Where its
// column is narrower than the clock at the title's size (`room`), the time's figures shrink to fit,
// down to the body's size.
Row {
    id: timer
    required property MatchClock clock
    required property MatchFlow match
    // In competition mode the buttons stay but change nothing.
    property bool controlsEnabled: true
    // The width the clock may take.
    property real room: Infinity

    signal resetRequested()

    readonly property bool phone: Responsive.isPhone
    readonly property real buttonSize: phone ? 0.6 * Responsive.buttonHeight : Responsive.buttonHeight
    readonly property real iconSize: (phone ? 0.5 : 0.6) * buttonSize
    readonly property real boxPadding: phone ? 0.6 * Responsive.smallPadding : Responsive.mediumPadding
    // The time at the title's size, and the share of it that the room leaves beside the buttons.
    TextMetrics {
        id: fullTime
        font.weight: Font.Bold
        font.pixelSize: Responsive.titleSize
        font.letterSpacing: 0.5 * Responsive.tinyPadding
        text: timer.clock.timerText
    }
    readonly property real buttonsWidth: (timer.buttonSize + timer.spacing) * (timer.clock.showReset ? 2 : 1)
    readonly property real timeShare: Math.min(1, (timer.room - timer.buttonsWidth - 2 * timer.boxPadding) / Math.max(1, fullTime.advanceWidth))
    readonly property real timePixels: phone ? Responsive.bodySize : Math.max(Responsive.bodySize, Responsive.titleSize * timer.timeShare)

    spacing: phone ? 0.5 * Responsive.tinyPadding : Responsive.smallPadding

    Rectangle {
        objectName: "timeBox"
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: timeText.implicitWidth + 2 * timer.boxPadding
        implicitHeight: timeText.implicitHeight
        width: implicitWidth
        height: implicitHeight
        color: Colors.clockGrey
        radius: 0.5 * Responsive.cardRadius

        Text {
            id: timeText
            objectName: "timeText"
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: timer.clock.timerText
            color: Colors.white
            font.weight: Font.Bold
            font.pixelSize: timer.timePixels
            font.letterSpacing: (timer.phone ? 0.3 : 0.5 * timer.timePixels / Responsive.titleSize) * Responsive.tinyPadding
        }
    }

    ClockButton {
        objectName: "pauseResumeButton"
        anchors.verticalCenter: parent.verticalCenter
        iconName: timer.clock.isPaused ? Icons.playArrow : Icons.pause
        boxSize: timer.buttonSize
        iconSize: timer.iconSize
        padding: (timer.phone ? 0.4 : 1) * Responsive.tinyPadding
        Accessible.name: timer.clock.isPaused ? "Resume" : "Pause"
        toolTipText: Accessible.name
        onClicked: if (timer.controlsEnabled) timer.match.togglePause()
    }

    ClockButton {
        objectName: "resetButton"
        anchors.verticalCenter: parent.verticalCenter
        visible: timer.clock.showReset
        iconName: Icons.refresh
        boxSize: timer.buttonSize
        iconSize: timer.iconSize
        padding: (timer.phone ? 0.4 : 1) * Responsive.tinyPadding
        toolTipText: "Reset match (will clear all shots and start from first series)"
        Accessible.name: "Reset match"
        onClicked: if (timer.controlsEnabled) timer.resetRequested()
    }
}

import QtQuick
import Tarvex.Ui
import Tarvex.Events25m

// The 25 m part of the scoring screen's timer bar, one row that wraps in a narrow window: the
// target's phase, its countdown on the phase's colour, the series and stage, the shots of the
// series against 5, and START (while the target waits for a series: "SIGHT" before the first
// match series, else "S" and the series) or STOP (while a light is on). Every value is the
// target's last report, as the 25 m events' timer holds it; START and STOP go to the events.
Flow {
    id: section
    required property Timer25m timer
    required property Events25m events

    // The width of the whole row unwrapped (with a pixel to spare for rounding); the section takes
    // at most its parent's width and wraps inside it.
    readonly property real naturalWidth: 1 + phaseChip.implicitWidth + countdownChip.implicitWidth
                                         + seriesChip.implicitWidth + shotsChip.implicitWidth
                                         + (startButton.visible ? startButton.implicitWidth + spacing : 0)
                                         + (stopButton.visible ? stopButton.implicitWidth + spacing : 0) + 3 * spacing

    width: parent ? Math.min(naturalWidth, parent.width) : naturalWidth
    spacing: Responsive.tinyPadding

    PhaseIndicatorCompact {
        id: phaseChip
        objectName: "phaseChip"
        label: section.timer.phaseLabel
        phaseColor: section.timer.phaseColor
    }
    Rectangle {
        id: countdownChip
        objectName: "countdownChip"
        implicitWidth: countdownRow.implicitWidth + 2 * Responsive.smallPadding
        implicitHeight: countdownRow.implicitHeight + Responsive.tinyPadding
        width: implicitWidth
        height: implicitHeight
        radius: 0.4 * Responsive.cardRadius
        color: section.timer.countdownColor
        Row {
            id: countdownRow
            anchors.centerIn: parent
            spacing: Responsive.tinyPadding
            MaterialIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: Icons.timer
                size: 1.2 * Responsive.captionSize
                color: Colors.white
            }
            Text {
                objectName: "countdown25m"
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: section.timer.countdownText
                color: Colors.white
                font.family: "monospace"
                font.weight: Font.Bold
                font.pixelSize: Responsive.smallSize
            }
        }
    }
    Chip25m {
        id: seriesChip
        objectName: "series25m"
        text: section.timer.seriesChipText
    }
    Chip25m {
        id: shotsChip
        objectName: "shots25m"
        text: section.timer.shotsChipText
    }
    Button25m {
        id: startButton
        objectName: "start25mButton"
        textSize: Responsive.captionSize
        iconSize: 1.2 * Responsive.captionSize
        padding: Responsive.tinyPadding
        leftPadding: Responsive.smallPadding
        rightPadding: Responsive.smallPadding
        visible: section.timer.startButtonVisible
        // The deep green: white reads on it at 5:1 (the stage green gave 3.3:1 at this size).
        fill: Colors.successGreen
        iconName: section.timer.startIsSighting ? Icons.visibility : Icons.playArrow
        text: section.timer.startButtonText
        onClicked: section.events.startPressed()
    }
    Button25m {
        id: stopButton
        objectName: "stop25mButton"
        textSize: Responsive.captionSize
        iconSize: 1.2 * Responsive.captionSize
        padding: Responsive.tinyPadding
        leftPadding: Responsive.smallPadding
        rightPadding: Responsive.smallPadding
        visible: section.timer.stopButtonVisible
        fill: Colors.danger
        iconName: Icons.stop
        text: "STOP"
        onClicked: section.events.stop25m()
    }
}

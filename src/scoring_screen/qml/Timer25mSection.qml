import QtQuick
import Tarvex.Ui
import Tarvex.ScoringScreen

// The 25 m part of the scoring screen's timer bar: the target's phase, its countdown, the series
// and stage, the shots of the series, and START (while the target waits for a series) or STOP
// (while one runs). START opens the start dialog through the state.
Row {
    id: section
    required property Events25m events

    spacing: Responsive.smallPadding

    PhaseIndicatorCompact {
        objectName: "phaseChip"
        anchors.verticalCenter: parent.verticalCenter
        label: section.events.phaseLabel
        phaseColor: section.events.phaseColor
    }
    Text {
        objectName: "countdown25m"
        anchors.verticalCenter: parent.verticalCenter
        text: section.events.countdown25m + "s"
        color: Colors.white
        font.weight: Font.Bold
        font.pixelSize: Responsive.titleSize
    }
    Column {
        anchors.verticalCenter: parent.verticalCenter
        Text {
            objectName: "series25m"
            text: "S" + section.events.series25m
            color: Colors.white
            font.weight: Font.Bold
            font.pixelSize: Responsive.bodySize
        }
        Text {
            objectName: "stage25m"
            text: section.events.stageShortLabel
            textFormat: Text.PlainText
            color: section.events.stageColor
            font.weight: Font.DemiBold
            font.pixelSize: Responsive.smallTextSize
        }
    }
    Text {
        objectName: "shots25m"
        anchors.verticalCenter: parent.verticalCenter
        text: section.events.shots25m + " shots"
        color: Colors.grey300
        font.pixelSize: Responsive.smallTextSize
    }
    Button25m {
        objectName: "start25mButton"
        anchors.verticalCenter: parent.verticalCenter
        visible: section.events.startButtonVisible
        fill: Colors.startGreen
        iconName: Icons.playArrow
        text: section.events.startButtonText
        onClicked: section.events.startPressed()
    }
    Button25m {
        objectName: "stop25mButton"
        anchors.verticalCenter: parent.verticalCenter
        visible: section.events.stopButtonVisible
        fill: Colors.stopRed
        iconName: Icons.stop
        text: "STOP"
        onClicked: section.events.stop25m()
    }
}

import QtQuick
import Tarvex.Ui
import Tarvex.ScoringScreen

// The orange row under the app bar while the target runs a competition lane: the lane, the
// shooter's name when there is one, and "PAUSED" while the lane is paused.
Rectangle {
    id: banner
    objectName: "competitionBanner"
    required property CompetitionRelay relay

    visible: relay.state.isActive
    implicitHeight: visible ? row.implicitHeight + Responsive.tinyPadding : 0
    color: Colors.competitionOrange

    Row {
        id: row
        anchors.left: parent.left
        anchors.leftMargin: Responsive.smallPadding
        anchors.verticalCenter: parent.verticalCenter
        spacing: Responsive.tinyPadding
        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: Icons.shield
            size: Responsive.smallIconSize
            color: Colors.white
        }
        Text {
            objectName: "competitionLaneText"
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: "COMPETITION — Lane " + banner.relay.state.lane
            color: Colors.white
            font.pixelSize: Responsive.smallTextSize
            font.weight: Font.Bold
        }
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: Responsive.smallPadding
        anchors.verticalCenter: parent.verticalCenter
        spacing: Responsive.tinyPadding
        Text {
            objectName: "competitionShooterName"
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            visible: text !== ""
            text: banner.relay.state.shooterName
            color: Colors.white
            font.pixelSize: Responsive.smallTextSize
        }
        Rectangle {
            objectName: "competitionPausedBadge"
            anchors.verticalCenter: parent.verticalCenter
            visible: banner.relay.state.isPaused
            width: pausedText.implicitWidth + Responsive.smallPadding
            height: pausedText.implicitHeight + 0.5 * Responsive.tinyPadding
            radius: 0.25 * Responsive.cardRadius
            color: Colors.danger
            Text {
                id: pausedText
                anchors.centerIn: parent
                text: "PAUSED"
                color: Colors.white
                font.pixelSize: Responsive.captionSize
                font.weight: Font.Bold
            }
        }
    }
}

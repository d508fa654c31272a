import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.Programmes

// Rediz Id's tracker under the score: the stage, the combined total against the target (or the
// outcome), the shots left, a bar filled to the target, and the average still needed beside the
// shooter's own. Card, border and bar take the colour of the chase.
Rectangle {
    id: tracker
    required property CatchMeTrackerState chase

    objectName: "catchMeTracker"
    visible: chase.shown
    implicitHeight: visible ? column.implicitHeight + 2 * Responsive.smallPadding : 0
    radius: Responsive.cardRadius
    color: "#1E1E1E"
    border.width: 1.5
    border.color: tracker.statusColor

    readonly property color statusColor: tracker.toneColor(tracker.chase.status)

    function toneColor(tone) {
        switch (tone) {
        case TXTrainerResultDialogState.Failed: return Colors.stopRed
        case TXTrainerResultDialogState.Reset: return Colors.warningOrange
        case TXTrainerResultDialogState.Met: return Colors.startGreen
        default: return Colors.white
        }
    }

    Column {
        id: column
        x: Responsive.smallPadding
        y: Responsive.smallPadding
        width: parent.width - 2 * Responsive.smallPadding
        spacing: Responsive.tinyPadding

        Item {
            width: parent.width
            implicitHeight: Math.max(badge.height, middle.implicitHeight, left.implicitHeight)
            Rectangle {
                id: badge
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: badgeText.implicitWidth + 2 * Responsive.tinyPadding
                height: badgeText.implicitHeight + Responsive.tinyPadding
                radius: height / 2
                color: Qt.rgba(tracker.statusColor.r, tracker.statusColor.g, tracker.statusColor.b, 0.2)
                Label {
                    id: badgeText
                    objectName: "catchMeTrackerStage"
                    anchors.centerIn: parent
                    text: tracker.chase.stage
                    textFormat: Text.PlainText
                    color: tracker.statusColor
                    font.bold: true
                    font.pixelSize: Responsive.captionSize
                }
            }
            Label {
                id: middle
                objectName: "catchMeTrackerMiddle"
                anchors.left: badge.right
                anchors.right: left.left
                anchors.margins: Responsive.tinyPadding
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignHCenter
                text: tracker.chase.middle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: tracker.toneColor(tracker.chase.middleTone)
                font.bold: true
                font.pixelSize: Responsive.bodySize
            }
            Label {
                id: left
                objectName: "catchMeTrackerLeft"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: tracker.chase.left
                textFormat: Text.PlainText
                color: "#B3FFFFFF"
                font.pixelSize: Responsive.smallSize
            }
        }

        Rectangle {
            width: parent.width
            height: Math.max(4, Responsive.tinyPadding)
            radius: height / 2
            color: "#33FFFFFF"
            Rectangle {
                objectName: "catchMeTrackerBar"
                width: parent.width * Math.max(0, Math.min(1, tracker.chase.progress))
                height: parent.height
                radius: parent.radius
                color: tracker.statusColor
            }
        }

        Item {
            visible: tracker.chase.need !== ""
            width: parent.width
            implicitHeight: visible ? needText.implicitHeight : 0
            Label {
                id: needText
                objectName: "catchMeTrackerNeed"
                anchors.left: parent.left
                text: tracker.chase.need
                textFormat: Text.PlainText
                color: tracker.statusColor
                font.bold: true
                font.pixelSize: Responsive.smallSize
            }
            Label {
                objectName: "catchMeTrackerAverage"
                anchors.right: parent.right
                visible: text !== ""
                text: tracker.chase.shooterAverage
                textFormat: Text.PlainText
                color: "#B3FFFFFF"
                font.pixelSize: Responsive.smallSize
            }
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Simulations

// The duel's running totals in the scoring screen's header: the shooter's total, who leads by
// how much, the athlete's total, and a bar that grows from the centre towards the leader.
Rectangle {
    id: bar
    objectName: "shadowMatchGapBar"

    required property ShadowMatchGapState gap

    visible: bar.gap.shown
    implicitHeight: column.implicitHeight + 2 * Responsive.tinyPadding
    radius: Responsive.cardRadius / 2
    color: "#E6121212"
    border.color: bar.gap.statusColor
    border.width: 1

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: Responsive.tinyPadding
        spacing: Responsive.tinyPadding / 2

        RowLayout {
            Layout.fillWidth: true
            Text {
                objectName: "gapUserTotal"
                text: bar.gap.userText
                textFormat: Text.PlainText
                color: Colors.white
                font.family: "Iceland"
                font.bold: true
                font.pixelSize: Responsive.smallTextSize
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "gapStatus"
                text: bar.gap.statusText
                textFormat: Text.PlainText
                color: bar.gap.statusColor
                font.bold: true
                font.pixelSize: Responsive.captionSize
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "gapOpponentTotal"
                text: bar.gap.opponentText
                textFormat: Text.PlainText
                color: Colors.white70
                font.family: "Iceland"
                font.bold: true
                font.pixelSize: Responsive.smallTextSize
            }
        }

        Item {
            id: track
            Layout.fillWidth: true
            implicitHeight: Math.max(2, Responsive.tinyPadding * 0.6)
            Rectangle {
                anchors.fill: parent
                radius: 4
                color: Colors.whiteGlass
            }
            Rectangle {
                objectName: "gapFill"
                visible: !bar.gap.tied
                height: parent.height
                width: bar.gap.fraction * track.width / 2
                x: bar.gap.ahead ? track.width / 2 : track.width / 2 - width
                radius: 4
                color: Qt.rgba(bar.gap.statusColor.r, bar.gap.statusColor.g, bar.gap.statusColor.b, 0.7)
            }
            Rectangle {
                x: track.width / 2 - 0.5
                width: 1
                height: parent.height
                color: Colors.whiteEdge
            }
        }
    }
}

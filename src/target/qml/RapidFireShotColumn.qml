import QtQuick
import Tarvex.Ui
import Tarvex.Target

// The narrow list T1 to T5 beside the rapid-fire layout: score and shot time of each target.
Rectangle {
    id: root
    objectName: "rapidFireShotColumn"

    required property RapidFireLayoutState layout

    implicitWidth: column.implicitWidth + 2 * Responsive.smallPadding
    implicitHeight: column.implicitHeight + 2 * Responsive.smallPadding
    color: Colors.darkPanel
    radius: Responsive.cardRadius

    Column {
        id: column
        anchors.centerIn: parent
        spacing: Responsive.smallPadding
        Text {
            text: "Shots"
            color: Colors.white
            font.pixelSize: Responsive.bodySize
            font.weight: Font.Bold
        }
        Repeater {
            model: root.layout
            delegate: Row {
                id: row
                required property string label
                required property color targetColor
                required property bool columnHasShot
                required property string columnScoreText
                required property color columnScoreColor
                required property string columnTimeText
                objectName: "columnRow" + label
                spacing: Responsive.tinyPadding
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 0.5 * Responsive.smallIconSize
                    height: width
                    radius: width / 2
                    color: row.targetColor
                    opacity: row.columnHasShot ? 1.0 : 0.3
                }
                Text {
                    textFormat: Text.PlainText
                    width: 1.1 * Responsive.smallIconSize
                    text: row.label
                    color: Colors.white
                    opacity: row.columnHasShot ? 1.0 : 0.5
                    font.pixelSize: Responsive.smallTextSize
                    font.weight: Font.Bold
                }
                Text {
                    objectName: "columnScore"
                    textFormat: Text.PlainText
                    width: 1.9 * Responsive.smallIconSize
                    text: row.columnScoreText
                    color: row.columnHasShot ? row.columnScoreColor : Colors.grey
                    font.pixelSize: Responsive.smallTextSize
                    font.weight: Font.Bold
                    horizontalAlignment: Text.AlignRight
                }
                Text {
                    textFormat: Text.PlainText
                    width: 2.1 * Responsive.smallIconSize
                    text: row.columnTimeText
                    color: Colors.grey500
                    font.pixelSize: Responsive.captionSize
                    horizontalAlignment: Text.AlignRight
                }
            }
        }
    }
}

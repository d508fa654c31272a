import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Analysis
import Tarvex.Ui

// One match shot of the trimmed view: its number, score and focus, and the focus from 10 s
// before to 5 s after it.
Rectangle {
    id: card

    required property FocusAnalysisState analysis
    required property int seriesPosition
    required property int shotPosition
    required property var card

    color: Colors.focusTile
    radius: 8
    border.width: 2
    border.color: card.card.borderColor

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 4
        RowLayout {
            Layout.fillWidth: true
            Label {
                textFormat: Text.PlainText
                text: card.card.number
                color: Colors.grey400
                font.bold: true
                font.pixelSize: 11
            }
            Item { Layout.fillWidth: true }
            Label {
                objectName: "trimmedScore"
                textFormat: Text.PlainText
                text: card.card.scoreText
                color: card.card.scoreColor
                font.bold: true
                font.pixelSize: 12
            }
            Item { Layout.fillWidth: true }
            Label {
                objectName: "trimmedFocus"
                textFormat: Text.PlainText
                text: card.card.focusText
                color: card.card.focusColor
                font.weight: Font.DemiBold
                font.pixelSize: 11
            }
        }
        FocusChart {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: card.card.hasGraph
            source: card.analysis
            kind: FocusChart.MiniGraph
            index: card.seriesPosition
            subIndex: card.shotPosition
        }
        Label {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !card.card.hasGraph
            text: "No data"
            color: Colors.grey500
            font.pixelSize: 10
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
}

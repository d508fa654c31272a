import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Analysis
import Tarvex.Ui

// One series of the focus analysis: its mean focus, and its timeline or its per-shot cards.
Rectangle {
    id: seriesCard

    required property FocusAnalysisState analysis
    required property int index
    required property var modelData
    // Columns of the trimmed grid and the charts' label size, from the window's shorter side.
    property int columns: 1
    property real labelSize: 10

    readonly property bool trimmed: !seriesCard.analysis.showFullTimeline && seriesCard.modelData.hasSamples

    color: Colors.focusCard
    radius: Responsive.cardRadius
    implicitHeight: content.implicitHeight + 2 * Responsive.smallPadding

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: Responsive.smallPadding
        spacing: Responsive.smallPadding
        RowLayout {
            Layout.fillWidth: true
            spacing: Responsive.tinyPadding
            MaterialIcon { name: Icons.psychology; size: Responsive.smallIconSize; color: Colors.focusIndigo }
            Label {
                textFormat: Text.PlainText
                text: seriesCard.modelData.title
                color: Colors.white
                font.bold: true
                font.pixelSize: Responsive.bodySize
            }
            Item { Layout.fillWidth: true }
            Label {
                objectName: "seriesAvgFocus"
                textFormat: Text.PlainText
                text: seriesCard.modelData.avgText
                color: seriesCard.modelData.avgColor
                font.bold: seriesCard.modelData.hasSamples
                font.pixelSize: Responsive.smallTextSize
            }
        }
        Label {
            Layout.fillWidth: true
            Layout.preferredHeight: 60
            visible: !seriesCard.modelData.hasSamples
            text: "No Cortiva data for this series"
            color: Colors.grey500
            font.pixelSize: Responsive.smallTextSize
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        FocusChart {
            objectName: "seriesTimeline"
            Layout.fillWidth: true
            Layout.preferredHeight: 200
            visible: seriesCard.modelData.hasSamples && !seriesCard.trimmed
            source: seriesCard.analysis
            kind: FocusChart.Timeline
            index: seriesCard.index
            labelSize: seriesCard.labelSize
        }
        Grid {
            id: grid
            objectName: "trimmedGrid"
            Layout.fillWidth: true
            visible: seriesCard.trimmed
            columns: seriesCard.columns
            spacing: 8
            readonly property real cellWidth: (width - (columns - 1) * spacing) / columns
            Repeater {
                model: seriesCard.trimmed ? seriesCard.analysis.trimmedCards(seriesCard.index) : []
                delegate: TrimmedShotCard {
                    required property int index
                    required property var modelData
                    width: grid.cellWidth // qmllint disable unqualified
                    height: grid.cellWidth / 1.6 // qmllint disable unqualified
                    analysis: seriesCard.analysis // qmllint disable unqualified
                    seriesPosition: seriesCard.index // qmllint disable unqualified
                    shotPosition: index
                    card: modelData
                }
            }
        }
    }
}

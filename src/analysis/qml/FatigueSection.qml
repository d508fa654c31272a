import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Analysis
import Tarvex.Ui

// "Series & Fatigue": average by series position, first against second half, notable series.
CollapsibleSection {
    id: section
    objectName: "fatigueSection"

    required property AnalysisDashboardState dashboard
    readonly property var fatigue: dashboard.fatigue
    readonly property bool hasData: fatigue.message.length === 0

    title: "Series & Fatigue"
    iconName: Icons.batteryAlert

    NoDataMessage { visible: !section.hasData; text: section.fatigue.message }
    SubSectionTitle { visible: section.hasData; text: "Average Score by Series Position" }
    ChartView {
        visible: section.hasData
        source: section.dashboard
        kind: AnalysisChart.Fatigue
    }
    SubSectionTitle { visible: section.hasData; text: "First Half vs Second Half" }
    RowLayout {
        visible: section.hasData
        Layout.fillWidth: true
        spacing: Responsive.tinyPadding
        Repeater {
            model: section.hasData ? section.fatigue.boxes : []
            delegate: StatBox {
                required property var modelData
                Layout.fillWidth: true
                Layout.preferredWidth: 10
                label: modelData.label
                value: modelData.value
                iconName: Icons[modelData.icon]
                tint: modelData.color
            }
        }
    }
    SubSectionTitle { visible: section.hasData && section.fatigue.showNotable; text: "Notable Series" }
    Repeater {
        model: section.hasData ? section.fatigue.notable : []
        delegate: Rectangle {
            id: tile
            required property var modelData
            Layout.fillWidth: true
            implicitHeight: tileRow.implicitHeight + 2 * Responsive.smallPadding
            radius: Responsive.cardRadius / 2
            color: Qt.rgba(modelData.color.r, modelData.color.g, modelData.color.b, 13 / 255)
            border.color: Qt.rgba(modelData.color.r, modelData.color.g, modelData.color.b, 40 / 255)
            RowLayout {
                id: tileRow
                anchors.fill: parent
                anchors.margins: Responsive.smallPadding
                spacing: Responsive.smallPadding
                MaterialIcon { name: Icons[tile.modelData.icon]; size: Responsive.smallIconSize; color: tile.modelData.color }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label { textFormat: Text.PlainText; text: tile.modelData.label; font.bold: true; font.pixelSize: Responsive.captionSize; color: tile.modelData.color }
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: tile.modelData.text
                        font.pixelSize: Responsive.bodySize
                        color: Colors.textDark
                        wrapMode: Text.Wrap
                    }
                    Label {
                        textFormat: Text.PlainText
                        visible: tile.modelData.note.length > 0
                        text: tile.modelData.note
                        font.italic: true
                        font.pixelSize: Responsive.captionSize * 0.9
                        color: Colors.grey500
                    }
                }
            }
        }
    }
}

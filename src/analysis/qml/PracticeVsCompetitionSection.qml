import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Analysis
import Tarvex.Ui

// "Practice vs Competition": per-shot averages and their gap, group size and timing side by side.
CollapsibleSection {
    id: section
    objectName: "practiceVsCompetitionSection"

    required property AnalysisDashboardState dashboard
    readonly property var stats: dashboard.practiceVsCompetition
    readonly property bool hasData: stats.visible && stats.message.length === 0

    title: "Practice vs Competition"
    iconName: Icons.sports

    NoDataMessage { visible: section.stats.visible && !section.hasData; text: section.stats.visible ? section.stats.message : "" }
    SubSectionTitle { visible: section.hasData; text: "Avg Score per Shot" }
    RowLayout {
        visible: section.hasData
        Layout.fillWidth: true
        spacing: Responsive.tinyPadding
        Repeater {
            model: section.hasData ? section.stats.boxes : []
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
    RowLayout {
        visible: section.hasData && section.stats.note.length > 0
        Layout.fillWidth: true
        MaterialIcon { name: Icons.psychology; size: Responsive.smallIconSize; color: Colors.warningOrange }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: section.hasData ? section.stats.note : ""
            color: Colors.warningOrange
            font.pixelSize: Responsive.captionSize
            wrapMode: Text.Wrap
        }
    }
    SubSectionTitle { visible: section.hasData; text: "Group Size & Timing" }
    RowLayout {
        visible: section.hasData
        Layout.fillWidth: true
        spacing: Responsive.tinyPadding
        Repeater {
            model: section.hasData ? section.stats.comparisons : []
            delegate: Rectangle {
                id: box
                required property var modelData
                Layout.fillWidth: true
                Layout.preferredWidth: 10
                implicitHeight: boxColumn.implicitHeight + 2 * Responsive.smallPadding
                radius: Responsive.cardRadius / 2
                color: Colors.white
                border.color: Colors.grey300
                ColumnLayout {
                    id: boxColumn
                    anchors.fill: parent
                    anchors.margins: Responsive.smallPadding
                    Label { textFormat: Text.PlainText; text: box.modelData.title; font.weight: Font.DemiBold; font.pixelSize: Responsive.captionSize; color: Colors.textDark }
                    RowLayout {
                        Layout.fillWidth: true
                        ColumnLayout {
                            Layout.fillWidth: true
                            Label { text: "Practice"; font.pixelSize: Responsive.captionSize; color: Colors.shotGrey }
                            Label { textFormat: Text.PlainText; text: box.modelData.practice; font.family: "Iceland"; font.bold: true; font.pixelSize: Responsive.bodySize; color: Colors.steelBlue }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            Label { text: "Comp."; font.pixelSize: Responsive.captionSize; color: Colors.shotGrey }
                            Label { textFormat: Text.PlainText; text: box.modelData.competition; font.family: "Iceland"; font.bold: true; font.pixelSize: Responsive.bodySize; color: Colors.slate }
                        }
                    }
                }
            }
        }
    }
}

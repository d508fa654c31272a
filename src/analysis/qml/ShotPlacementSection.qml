import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Analysis
import Tarvex.Ui

// "Shot Placement": heatmap, spread, group-size trend and clock positions.
CollapsibleSection {
    id: section
    objectName: "shotPlacementSection"

    required property AnalysisDashboardState dashboard
    readonly property var placement: dashboard.shotPlacement
    readonly property bool hasData: placement.message.length === 0

    title: "Shot Placement"
    iconName: Icons.gpsFixed

    NoDataMessage { visible: !section.hasData; text: section.placement.message }
    SubSectionTitle { visible: section.hasData; text: section.hasData ? section.placement.heatmapTitle : "" }
    ChartView {
        objectName: "heatmapChart"
        visible: section.hasData
        square: true
        source: section.dashboard
        kind: AnalysisChart.Heatmap
    }
    SubSectionTitle { visible: section.hasData && section.placement.showSpread; text: "Shot Spread" }
    ChartView {
        visible: section.hasData && section.placement.showSpread
        square: true
        source: section.dashboard
        kind: AnalysisChart.Spread
    }
    Label {
        objectName: "spreadText"
        textFormat: Text.PlainText
        visible: section.hasData && section.placement.showSpread
        Layout.alignment: Qt.AlignHCenter
        text: section.hasData ? section.placement.spreadText : ""
        font.bold: true
        font.pixelSize: Responsive.bodySize
        color: Colors.textDark
    }
    SubSectionTitle { visible: section.hasData && section.placement.showGroupTrend; text: "Group Size Trend" }
    ChartView {
        visible: section.hasData && section.placement.showGroupTrend
        source: section.dashboard
        kind: AnalysisChart.GroupSizeTrend
        heightFraction: 0.22
        minHeight: 140
        maxHeight: 320
    }
    SubSectionTitle { visible: section.hasData && section.placement.showClock; text: "Clock Position Distribution" }
    ChartView {
        visible: section.hasData && section.placement.showClock
        square: true
        source: section.dashboard
        kind: AnalysisChart.ClockRadar
    }
}

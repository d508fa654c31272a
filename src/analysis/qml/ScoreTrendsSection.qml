import QtQuick
import QtQuick.Layouts
import Tarvex.Analysis
import Tarvex.Ui

// "Score Trends": the score timeline of the match sessions and the ring distribution.
CollapsibleSection {
    id: section
    objectName: "scoreTrendsSection"

    required property AnalysisDashboardState dashboard
    readonly property var trends: dashboard.scoreTrends
    readonly property bool hasData: trends.message.length === 0

    title: "Score Trends"
    iconName: Icons.trendingUp

    NoDataMessage { visible: !section.hasData; text: section.trends.message }
    SubSectionTitle { visible: section.hasData; text: "Score Timeline" }
    ChartView {
        objectName: "scoreTimelineChart"
        visible: section.hasData
        source: section.dashboard
        kind: AnalysisChart.ScoreTimeline
    }
    SubSectionTitle { visible: section.trends.showRing; text: "Ring Distribution" }
    ChartView {
        visible: section.trends.showRing
        source: section.dashboard
        kind: AnalysisChart.RingDistribution
        heightFraction: 0.3
        minHeight: 200
        maxHeight: 400
    }
}

import QtQuick
import QtQuick.Layouts
import Tarvex.Analysis
import Tarvex.Ui

// "Timing & Rhythm": the shot interval per session and against the score.
CollapsibleSection {
    id: section
    objectName: "timingSection"

    required property AnalysisDashboardState dashboard
    readonly property var timing: dashboard.timing
    readonly property bool hasData: timing.message.length === 0

    title: "Timing & Rhythm"
    iconName: Icons.timer

    NoDataMessage { visible: !section.hasData; text: section.timing.message }
    SubSectionTitle { visible: section.hasData; text: "Shot Interval per Session" }
    ChartView {
        visible: section.hasData
        source: section.dashboard
        kind: AnalysisChart.ShotInterval
    }
    SubSectionTitle { visible: section.hasData; text: "Shot Interval vs Score" }
    ChartView {
        visible: section.hasData
        source: section.dashboard
        kind: AnalysisChart.IntervalScatter
    }
}

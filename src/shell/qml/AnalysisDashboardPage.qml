import QtQuick
import Tarvex.Analysis
import Tarvex.Navigation
import Tarvex.Shell

// The analysis of the selector's player and mode.
AnalysisDashboardScreen {
    id: analysisView
    required property MyApp shell
    required property MatchSelectorScreen selectorView
    dashboard: selectorView.selector.createAnalysisState(analysisView)
    onBack: shell.navigator.pop()
}

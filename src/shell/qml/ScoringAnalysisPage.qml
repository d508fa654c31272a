import QtQuick
import Tarvex.Analysis
import Tarvex.Shell

// The performance history of the scoring screen's player, over the match.
AnalysisDashboardScreen {
    required property MyApp shell
    onBack: shell.navigator.pop()
}

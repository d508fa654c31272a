import QtQuick
import Tarvex.Navigation
import Tarvex.Shell

// The match selector for a player (a player value; none: the most recently active player). It
// leaves itself only by replacement; its sub-screens are pushed on top of it.
MatchSelectorScreen {
    id: selectorView
    required property MyApp shell
    required property var player
    selector: shell.states.navigation.createMatchSelectorState(selectorView, player)
    onScoringScreenRequested: (launch) => shell.replace(null, "ScoringScreenPage", { launch: launch })
    onAcademyRequested: shell.replace(null, "AcademyHubPage", { player: selectorView.selector.playerValue() })
    onPlayerListRequested: shell.replace(null, "PlayerListPage")
    onProfileRequested: (playerId) => shell.push("PlayerProfilePage", { playerId: playerId, pinVerified: false })
    onHelpRequested: shell.push("HelpPage")
    onSessionListRequested: shell.push("SessionListPage", { selectorView: selectorView })
    onAnalysisRequested: shell.push("AnalysisDashboardPage", { selectorView: selectorView })
    onContactRequested: shell.openContactInfo()
}

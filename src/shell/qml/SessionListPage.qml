import QtQuick
import Tarvex.Navigation
import Tarvex.Review
import Tarvex.Shell

// The stored sessions of the selector's player and mode; resuming one replaces everything with
// the scoring screen.
SessionResumeScreen {
    id: sessionListView
    required property MyApp shell
    required property MatchSelectorScreen selectorView
    list: selectorView.selector.createSessionListState(sessionListView)
    onResumeRequested: (sessionId) => {
        const launch = sessionListView.selectorView.selector.resumeLaunch(sessionListView.list, sessionId)
        if (launch)
            shell.replace(null, "ScoringScreenPage", { launch: launch })
    }
}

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
    // Made once, by the selector's state. A resume replaces the selector and this list together;
    // should the selector go first, the binding wakes once more and keeps the list it made.
    list: sessionListView.selectorView ? sessionListView.selectorView.selector.createSessionListState(sessionListView)
                                       : sessionListView.list
    onResumeRequested: (sessionId) => {
        const launch = sessionListView.selectorView.selector.resumeLaunch(sessionListView.list, sessionId)
        if (launch)
            shell.replace(null, "ScoringScreenPage", { launch: launch })
    }
}

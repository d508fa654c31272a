import QtQuick
import Tarvex.Players
import Tarvex.Shell

// The merge the event picker of the list's selection opens; the selection goes on when it closes.
ProfileMergeScreen {
    id: selectionMergeView
    required property MyApp shell
    required property PlayerManagementScreen listView
    merge: shell.states.players.createSelectionMergeState(selectionMergeView, listView.list)
    onBackRequested: {
        selectionMergeView.listView.list.selectionMergeClosed()
        shell.navigator.pop()
    }
    onDone: {
        selectionMergeView.listView.list.selectionMergeClosed()
        shell.navigator.pop()
    }
}

import QtQuick
import Tarvex.Players
import Tarvex.Shell

// The merge wizard over a profile: "Done" hands the merged player back to that profile.
ProfileMergeScreen {
    id: mergeView
    required property MyApp shell
    required property PlayerProfileScreen profileView
    merge: shell.states.players.createProfileMergeState(mergeView, profileView.profile)
    onBackRequested: shell.navigator.pop()
    onDone: {
        mergeView.profileView.profile.mergeClosed(mergeView.merge)
        shell.navigator.pop()
    }
}

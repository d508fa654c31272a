import QtQuick
import Tarvex.Players
import Tarvex.Shell

// The player profile, pushed on top of its opener. The match selector's "View Profile" pushes it
// with pinVerified false: the profile then asks for the PIN before the first edit.
PlayerProfileScreen {
    id: profileView
    required property MyApp shell
    required property string playerId
    required property bool pinVerified
    profile: shell.states.players.createPlayerProfileState(profileView, playerId, pinVerified)
    onBackRequested: shell.navigator.pop()
    onMergeRequested: shell.push("ProfileMergePage", { profileView: profileView })
}

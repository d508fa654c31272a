import QtQuick
import Tarvex.Players
import Tarvex.Shell

// The player list. It is replaced when a player is chosen: it is made afresh, with a new load,
// when it is shown again.
PlayerManagementScreen {
    id: playerListView
    required property MyApp shell
    list: shell.states.players.createPlayerManagementState(playerListView)
    onHelpRequested: shell.push("HelpPage")
    onSecuritySettingsRequested: shell.push("SecuritySettingsPage")
    onProfileRequested: (playerId) => shell.push("PlayerProfilePage", { playerId: playerId, pinVerified: true })
    onUpgradeRequested: shell.push("ProfileUpgradePage", { listView: playerListView })
    onSelectionMergeRequested: shell.push("SelectionMergePage", { listView: playerListView })
    onPlayerChosen: (playerId, playerName, eventName, player) => shell.replace(null, "MatchSelectorPage", { player: player })
}

import QtQuick
import Tarvex.Navigation
import Tarvex.Shell

// The academy hub: each ready module's card pushes that module's screen on top of it (a stage or
// setup screen whose start puts the scoring screen in its own place, so the hub lies beneath the
// match); its back action opens the match selector for the same player.
AcademyHubScreen {
    id: hubView
    required property MyApp shell
    required property var player
    hub: shell.states.navigation.createAcademyHubState(hubView, player)
    onBackRequested: shell.replace(null, "MatchSelectorPage", { player: hubView.player })
    Connections {
        target: hubView.hub
        // Each module's screen as its registration names it.
        function onModuleRequested(key) { hubView.shell.openScreen(key, hubView.player, null) }
    }
}

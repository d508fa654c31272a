import QtQuick
import Tarvex.Players
import Tarvex.Shell

SecuritySettingsScreen {
    id: securityView
    required property MyApp shell
    security: shell.states.players.createSecuritySettingsState(securityView)
    onBackRequested: shell.navigator.pop()
}

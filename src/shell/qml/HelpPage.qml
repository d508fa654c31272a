import QtQuick
import Tarvex.Shell

HelpScreen {
    id: helpView
    required property MyApp shell
    help: shell.states.createHelpScreenState(helpView)
    onBackRequested: shell.navigator.pop()
}

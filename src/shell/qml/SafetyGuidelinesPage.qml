import QtQuick
import Tarvex.Shell

// The safety guidelines of a new user: accepting them puts the player list in their place (or the
// match the command line gave).
SafetyGuidelinesScreen {
    id: safetyScreen
    required property MyApp shell
    safety: shell.states.createSafetyGuidelinesState(safetyScreen)
    onStoreFailed: text => shell.showNotice(text, true)
    onContinued: shell.replace(null, shell.screenAfterSafety())
}

import QtQuick
import Tarvex.Players
import Tarvex.Shell

// The one-time profile completion of the list's selection: its result goes back to the list.
ProfileUpgradeScreen {
    id: upgradeView
    required property MyApp shell
    required property PlayerManagementScreen listView
    upgrade: shell.states.players.createProfileUpgradeState(upgradeView, listView.list)
    onBackRequested: {
        upgradeView.listView.list.upgradeClosed(null)
        shell.navigator.pop()
    }
    onDone: {
        upgradeView.listView.list.upgradeClosed(upgradeView.upgrade)
        shell.navigator.pop()
    }
}

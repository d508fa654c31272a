import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.ScoringScreen

// The compact menu of the connection status box: the direct access point while disconnected,
// disconnect while connected, the saved targets (the dropdown) and a scan.
Menu {
    id: menu
    required property HomeScreenState screen
    readonly property LinkSupervision link: menu.screen.linkSupervision
    readonly property ConnectionMenus menus: menu.screen.connectionMenus

    signal savedTargetsRequested()

    MenuItem {
        objectName: "quickNetworkMode"
        enabled: false
        height: visible ? implicitHeight : 0
        visible: menu.menus.networkModeLabel !== ""
        text: menu.menus.networkModeLabel
    }
    MenuItem {
        objectName: "quickDirectAccessPoint"
        height: visible ? implicitHeight : 0
        visible: !menu.link.isConnected
        text: "Connect to Direct AP"
        onTriggered: menu.menus.connectDirectAccessPoint()
    }
    MenuItem {
        objectName: "quickDisconnect"
        height: visible ? implicitHeight : 0
        visible: menu.link.isConnected
        text: "Disconnect"
        onTriggered: menu.menus.disconnectTarget()
    }
    MenuItem {
        objectName: "quickSavedTargets"
        text: "Saved Targets"
        onTriggered: menu.savedTargetsRequested()
    }
    MenuItem {
        objectName: "quickScan"
        text: "Scan for Targets"
        onTriggered: menu.menus.scan()
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Connection
import Tarvex.ScoringScreen

// The compact card that the target status box opens: the live connection (name or lane, mode,
// masked address, model), the three network modes, and Scan, Saved, and either AP (not
// connected) or Disconnect (connected). Every action closes the card first. It opens above its
// anchor, or below it when there is no room above, with the focus on Scan; a press outside closes it.
Popup {
    id: menu
    // The status box the card opens from; centred in the window without one.
    property Item anchorItem: null
    // The screen's link and connection menus.
    required property LinkSupervision link
    required property ConnectionMenus menus
    readonly property ConnectionControls controls: menu.menus.controls
    readonly property bool connected: menu.link.isConnected
    readonly property real space: parent ? parent.width : 0

    signal savedTargetsRequested()

    // Opens from `anchor`; nothing opens when the anchor is not laid out.
    function openAt(anchor) {
        if (anchor && (anchor.width <= 0 || !anchor.visible))
            return
        menu.anchorItem = anchor
        menu.open()
    }

    parent: Overlay.overlay
    // A share of the window, never narrower than what the card holds (the three mode chips side
    // by side), nor wider than the window.
    width: Math.min(menu.space - 2 * Responsive.tinyPadding,
                    Math.max(240, Math.min(340, 0.22 * menu.space), menu.implicitContentWidth + menu.leftPadding + menu.rightPadding))
    padding: Responsive.smallPadding
    modal: true
    dim: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // Kept inside the window whatever the anchor's place: pushed in from an edge, and no taller
    // than the window.
    margins: Responsive.tinyPadding
    onAboutToShow: menu.place()
    // Placed again while open when the window's size changes and the toolbar lays the anchor out
    // anew, once the layout has settled (in the turn after the change).
    onSpaceChanged: if (menu.visible) placeLater.restart()
    Connections {
        target: menu.parent
        enabled: menu.visible
        function onHeightChanged() { placeLater.restart() }
    }
    Connections {
        target: menu.anchorItem
        enabled: menu.visible
        function onXChanged() { placeLater.restart() }
        function onYChanged() { placeLater.restart() }
        function onWidthChanged() { placeLater.restart() }
    }
    Timer { id: placeLater; interval: 0; onTriggered: menu.place() }

    function place() {
        const room = menu.parent ? menu.parent.height : 0
        if (!menu.anchorItem || !menu.parent) {
            menu.x = (menu.space - menu.width) / 2
            menu.y = (room - menu.height) / 2
            return
        }
        const top = menu.anchorItem.mapToItem(menu.parent, 0, 0)
        menu.x = Math.max(0, Math.min(top.x, menu.space - menu.width))
        const above = top.y - menu.height - Responsive.tinyPadding
        const below = top.y + menu.anchorItem.height + Responsive.tinyPadding
        menu.y = above >= 0 || below + menu.height > room ? Math.max(0, above) : below
    }

    // The keyboard starts on Scan, which only looks: Return on the card never ends the link. The
    // card itself holds the keyboard when it opens, or the action it held when it closed, and
    // shows no mark: once it stands, Scan takes the focus with its ring.
    onOpened: markFocus.restart()
    Timer {
        id: markFocus
        interval: 0
        onTriggered: {
            if (!menu.opened)
                return
            if (scanAction.activeFocus)
                scanAction.focusReason = Qt.TabFocusReason
            else
                scanAction.forceActiveFocus(Qt.TabFocusReason)
        }
    }

    background: Rectangle {
        color: Colors.connectionCard
        radius: Responsive.cardRadius
        border.color: Qt.rgba(1, 1, 1, 0.08)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Responsive.smallPadding
        // The live connection.
        RowLayout {
            objectName: "quickCurrentConnection"
            visible: menu.connected
            Layout.fillWidth: true
            spacing: Responsive.smallPadding
            Rectangle {
                Layout.preferredWidth: Responsive.iconSize * 1.5
                Layout.preferredHeight: Responsive.iconSize * 1.5
                radius: Responsive.tinyPadding * 1.5
                color: Qt.rgba(liveIcon.modeColor.r, liveIcon.modeColor.g, liveIcon.modeColor.b, 0.2)
                NetworkModeIcon {
                    id: liveIcon
                    anchors.centerIn: parent
                    mode: menu.controls.liveModeKey
                    size: Responsive.iconSize
                }
                Rectangle {
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    width: Responsive.tinyPadding * 1.5
                    height: width
                    radius: width / 2
                    color: Colors.liveGreen
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Label {
                    objectName: "quickTitle"
                    Layout.fillWidth: true
                    // As wide as the card, never widening it.
                    Layout.preferredWidth: 0
                    text: menu.controls.quickTitle
                    textFormat: Text.PlainText
                    // Read whole: a long lane name wraps.
                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                    color: Colors.white
                    font.weight: Font.DemiBold
                    font.pixelSize: Responsive.bodySize
                }
                Row {
                    spacing: Responsive.tinyPadding
                    Rectangle {
                        implicitWidth: modeTag.implicitWidth + Responsive.tinyPadding * 2
                        implicitHeight: modeTag.implicitHeight
                        radius: Responsive.tinyPadding
                        // A deep shade of the mode's colour, under white text.
                        color: Qt.darker(liveIcon.modeColor, 1.6)
                        Label {
                            id: modeTag
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            text: menu.controls.liveModeLabel
                            color: Colors.white
                            font.pixelSize: Responsive.captionSize
                            font.weight: Font.Bold
                        }
                    }
                    Label {
                        objectName: "quickAddress"
                        textFormat: Text.PlainText
                        text: menu.controls.maskedAddress
                        color: Colors.grey400
                        font.pixelSize: Responsive.captionSize
                    }
                }
            }
            Label {
                objectName: "quickModelTag"
                textFormat: Text.PlainText
                visible: text !== ""
                text: menu.controls.modelTag
                // The model's colour lightened to read on the dark card.
                color: Qt.tint(menu.controls.modelKey === "model1" ? Colors.modeDirect
                             : menu.controls.modelKey === "model2" ? Colors.modeRange
                             : menu.controls.modelKey === "model3" ? Colors.modeLan : Colors.grey500, Colors.white70)
                font.pixelSize: Responsive.captionSize
                font.weight: Font.Bold
            }
        }
        Label {
            text: "NETWORK MODE"
            color: Colors.grey400
            font.pixelSize: Responsive.captionSize
            font.letterSpacing: 1
        }
        RowLayout {
            objectName: "quickNetworkMode"
            Layout.fillWidth: true
            spacing: Responsive.tinyPadding
            Repeater {
                model: [{ "mode": "direct", "label": "DIRECT" }, { "mode": "range", "label": "RANGE" },
                        { "mode": "lan", "label": "LAN" }]
                delegate: QuickMenuModeChip {
                    required property var modelData
                    Layout.fillWidth: true
                    mode: modelData.mode
                    label: modelData.label
                    highlighted: modelData.mode === menu.controls.selectedModeKey // qmllint disable unqualified
                                 || (menu.connected && modelData.mode === menu.controls.liveModeKey) // qmllint disable unqualified
                    live: menu.connected && modelData.mode === menu.controls.liveModeKey // qmllint disable unqualified
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Qt.rgba(1, 1, 1, 0.1)
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 0
            QuickMenuAction {
                id: scanAction
                objectName: "quickScan"
                Layout.fillWidth: true
                text: "Scan"
                glyph: Icons.radar
                onClicked: { menu.close(); menu.menus.scan() }
            }
            QuickMenuAction {
                id: savedAction
                objectName: "quickSavedTargets"
                Layout.fillWidth: true
                text: "Saved"
                glyph: Icons.devices
                onClicked: { menu.close(); menu.savedTargetsRequested() }
            }
            QuickMenuAction {
                id: accessPointAction
                objectName: "quickDirectAccessPoint"
                Layout.fillWidth: true
                visible: !menu.connected
                text: "AP"
                glyph: Icons.wifiTethering
                tint: Colors.warningOrange
                onClicked: { menu.close(); menu.menus.connectDirectAccessPoint() }
            }
            QuickMenuAction {
                id: disconnectAction
                objectName: "quickDisconnect"
                Layout.fillWidth: true
                visible: menu.connected
                text: "Disconnect"
                glyph: Icons.linkOff
                tint: Colors.stopRed
                onClicked: { menu.close(); menu.menus.disconnectTarget() }
            }
        }
    }
}

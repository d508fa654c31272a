import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Connection

// The connection dropdown under the app bar's mode badge: whether a target is connected and how
// it is reached (with "Disconnect"), the connected target or "Direct Connect (AP)", the WiFi
// station set-up, the live saved targets under Favorites, Recent and Discovered, and "Scan
// Network". Its top edge lies just under the anchor and its right edge on the anchor's; the
// header stays while the body scrolls. A press outside or Escape closes it; every action closes
// it before it acts.
Popup {
    id: menu
    // The screen's connection menus, whose dropdown state this shows.
    required property ConnectionMenus menus
    readonly property ConnectionDropdownState dropdown: menu.menus.dropdown
    // The mode badge the dropdown hangs under; at the window's top right without one.
    property Item anchorItem: null
    readonly property real space: parent ? parent.width : 0
    // A third of the window's width (280 to 400) and half its height (350 to 550), read from the
    // window's size so that they follow it: a call of Responsive.responsiveWidth in a binding
    // keeps the size the dropdown was made at.
    readonly property real maxHeight: Math.min(Math.max(0.5 * Responsive.windowHeight, 350), 550)
    readonly property color modeColor: menu.dropdown.modeKey === "range" ? Colors.modeRange
                                     : menu.dropdown.modeKey === "lan" ? Colors.modeLan : Colors.modeDirect

    // Opens under `anchor`; nothing opens when the anchor is not laid out.
    function openAt(anchor) {
        if (anchor && (anchor.width <= 0 || !anchor.visible))
            return
        menu.anchorItem = anchor
        menu.dropdown.open()
    }

    parent: Overlay.overlay
    // Wider where the header would not show its whole text, never past 400.
    width: Math.min(Math.max(Math.min(Math.max(0.3 * Responsive.windowWidth, 280), 400), Math.min(header.implicitWidth, 400)),
                    menu.space)
    height: Math.min(menu.maxHeight, header.implicitHeight + body.contentHeight + 1,
                     parent ? parent.height - menu.y - Responsive.tinyPadding : menu.maxHeight)
    padding: 0
    modal: true
    dim: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // Shown while the state is open, whichever side opens it (the state, or open() here).
    Component.onCompleted: if (menu.dropdown.isOpen) menu.open()
    Connections {
        target: menu.dropdown
        function onIsOpenChanged() {
            if (menu.dropdown.isOpen)
                menu.open()
            else
                menu.close()
        }
    }
    onClosed: menu.dropdown.close()
    // The keyboard works in the dropdown at once, marked, on the first control below the header:
    // never on the header's "Disconnect", which ends the link a Return that only meant to go on
    // would (Shift+Tab reaches it). Escape closes it wherever it is placed.
    onOpened: {
        if (!KeyboardNavigation.focusInto(bodyColumn, false) && !KeyboardNavigation.focusInto(content, false))
            content.forceActiveFocus(Qt.PopupFocusReason)
    }
    onAboutToShow: {
        if (!menu.dropdown.isOpen)
            menu.dropdown.open()
        menu.place()
    }
    // Placed again while open when the window's size changes and the app bar lays the anchor out
    // anew, and when its own width follows the lists loaded (its right edge stays on the anchor's).
    onSpaceChanged: if (menu.visible) placeLater.restart()
    onWidthChanged: if (menu.visible) placeLater.restart()
    Connections {
        target: menu.anchorItem
        enabled: menu.visible
        function onXChanged() { placeLater.restart() }
        function onWidthChanged() { placeLater.restart() }
    }
    // Once the layout has settled, in the turn after the change.
    Timer { id: placeLater; interval: 0; onTriggered: menu.place() }

    function place() {
        if (!menu.anchorItem || !menu.parent) {
            menu.x = Math.max(0, menu.space - menu.width - Responsive.smallPadding)
            menu.y = Responsive.buttonHeight
            return
        }
        const top = menu.anchorItem.mapToItem(menu.parent, 0, 0)
        const right = top.x + menu.anchorItem.width
        menu.x = Math.max(0, Math.min(right - menu.width, menu.space - menu.width))
        menu.y = top.y + menu.anchorItem.height + Responsive.tinyPadding
    }

    background: Rectangle {
        color: Colors.connectionCard
        radius: Responsive.cardRadius * 0.75
        border.color: Qt.rgba(1, 1, 1, 0.08)
    }

    // Children, not contentItem: ids inside a deferred contentItem would be built at once anyway.
    ColumnLayout {
        id: content
        anchors.fill: parent
        spacing: 0
        focus: true
        Keys.onEscapePressed: menu.close()
        // The header: the status dot, "Connected" or "Not Connected", the target and its mode,
        // and "Disconnect".
        Rectangle {
            id: header
            objectName: "dropdownHeader"
            Layout.fillWidth: true
            implicitWidth: headerRow.implicitWidth + Responsive.smallPadding * 2
            implicitHeight: headerRow.implicitHeight + Responsive.smallPadding * 2
            radius: Responsive.cardRadius * 0.75
            color: menu.dropdown.connected ? Qt.rgba(menu.modeColor.r, menu.modeColor.g, menu.modeColor.b, 50 / 255)
                                           : Qt.rgba(0.96, 0.26, 0.21, 30 / 255)
            RowLayout {
                id: headerRow
                anchors.fill: parent
                anchors.margins: Responsive.smallPadding
                spacing: Responsive.smallPadding
                Rectangle {
                    readonly property color dotColor: menu.dropdown.connected ? Colors.liveGreen : Colors.stopRed
                    Layout.preferredWidth: Responsive.tinyPadding * 2.5
                    Layout.preferredHeight: Responsive.tinyPadding * 2.5
                    radius: width / 2
                    color: dotColor
                    border.width: 3
                    border.color: Qt.rgba(dotColor.r, dotColor.g, dotColor.b, 0.35)
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Label {
                        objectName: "dropdownStatus"
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: menu.dropdown.statusText
                        color: Colors.white
                        font.weight: Font.Bold
                        font.pixelSize: Responsive.bodySize
                    }
                    Label {
                        objectName: "dropdownStatusDetail"
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: menu.dropdown.statusDetail
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Colors.grey300
                        font.pixelSize: Responsive.captionSize
                    }
                }
                Button {
                    id: disconnectButton
                    objectName: "dropdownDisconnect"
                    visible: menu.dropdown.connected
                    flat: true
                    topInset: 0
                    bottomInset: 0
                    topPadding: Responsive.tinyPadding
                    bottomPadding: Responsive.tinyPadding
                    FocusRing { shown: disconnectButton.visualFocus; inside: true }
                    text: "Disconnect"
                    font.capitalization: Font.MixedCase
                    contentItem: Label {
                        textFormat: Text.PlainText
                        text: disconnectButton.text
                        font: disconnectButton.font
                        color: Colors.exitRed
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: menu.dropdown.disconnectTarget()
                }
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Qt.rgba(1, 1, 1, 0.1) }

        KeyScrollFlickable {
            id: body
            objectName: "dropdownBody"
            // Its rows take the focus and scroll into view: the list is no Tab stop of its own.
            activeFocusOnTab: false
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentHeight: bodyColumn.implicitHeight

            ColumnLayout {
                id: bodyColumn
                width: body.width
                spacing: 0

                // The connected target.
                Rectangle {
                    objectName: "dropdownCurrent"
                    Layout.fillWidth: true
                    visible: menu.dropdown.connected
                    implicitWidth: currentRow.implicitWidth + Responsive.smallPadding * 2
                    implicitHeight: currentRow.implicitHeight + Responsive.smallPadding * 2
                    color: Qt.rgba(0.3, 0.69, 0.31, 0.12)
                    RowLayout {
                        id: currentRow
                        anchors.fill: parent
                        anchors.margins: Responsive.smallPadding
                        spacing: Responsive.smallPadding
                        NetworkModeIcon {
                            mode: menu.dropdown.modeKey
                            color: Colors.liveGreen
                            size: Responsive.smallIconSize
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            Label {
                                objectName: "dropdownCurrentTitle"
                                Layout.fillWidth: true
                                text: menu.dropdown.currentTitle
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: Colors.white
                                font.weight: Font.DemiBold
                                font.pixelSize: Responsive.smallTextSize
                            }
                            Label {
                                objectName: "dropdownCurrentSubtitle"
                                Layout.fillWidth: true
                                text: menu.dropdown.currentSubtitle
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: Colors.grey400
                                font.pixelSize: Responsive.captionSize
                            }
                        }
                        Rectangle {
                            implicitWidth: currentTag.implicitWidth + Responsive.tinyPadding * 2
                            implicitHeight: currentTag.implicitHeight + Responsive.tinyPadding / 2
                            radius: Responsive.tinyPadding
                            color: menu.modeColor
                            Label {
                                id: currentTag
                                textFormat: Text.PlainText
                                anchors.centerIn: parent
                                text: menu.dropdown.modeLabel
                                color: Colors.white
                                font.weight: Font.Bold
                                font.pixelSize: Responsive.captionSize
                            }
                        }
                    }
                }
                // The target's own access point.
                DropdownRow {
                    objectName: "dropdownDirectAccessPoint"
                    Layout.fillWidth: true
                    visible: !menu.dropdown.connected
                    tint: Qt.rgba(1, 0.6, 0, 0.08)
                    text: "Direct Connect (AP)"
                    subtitle: "192.168.109.109"
                    glyph: Icons.wifiTethering
                    glyphColor: Colors.warningOrange
                    onClicked: menu.dropdown.connectDirectAccessPoint()
                }
                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Qt.rgba(1, 1, 1, 0.1) }

                WifiStationSection {
                    Layout.fillWidth: true
                    dropdown: menu.dropdown
                }
                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Qt.rgba(1, 1, 1, 0.1) }

                // The live saved targets.
                BusyIndicator {
                    objectName: "dropdownLoading"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: Responsive.iconSize
                    Layout.preferredHeight: Responsive.iconSize
                    visible: menu.dropdown.loading
                    running: visible
                }
                Label {
                    objectName: "dropdownEmpty"
                    Layout.fillWidth: true
                    Layout.margins: Responsive.mediumPadding
                    visible: !menu.dropdown.loading && menu.dropdown.cards.count === 0
                    horizontalAlignment: Text.AlignHCenter
                    text: "No live devices found\nScan network to discover devices"
                    wrapMode: Text.Wrap
                    color: Colors.grey400
                    font.pixelSize: Responsive.smallTextSize
                }
                Repeater {
                    model: menu.dropdown.loading ? null : menu.dropdown.cards
                    delegate: ColumnLayout {
                        id: entry
                        required property int index
                        required property string section
                        required property bool sectionStart
                        required property string title
                        required property bool connected
                        required property bool online
                        required property string mode
                        required property string modelTag
                        required property string modelKey
                        required property string lastConnected
                        required property bool favorite
                        Layout.fillWidth: true
                        spacing: 0
                        // The star's card is made anew in its new place: the keyboard, left on
                        // no control as the old card went, goes on to this card's star.
                        Connections {
                            target: menu.dropdown // qmllint disable unqualified
                            function onFavoriteMoved(row) {
                                const holder = menu.Window.activeFocusItem // qmllint disable unqualified
                                if (row === entry.index && !(holder && holder.activeFocusOnTab && holder.visible))
                                    deviceCard.focusStar()
                            }
                            // A saved target's option done: the keyboard, handed on as the old
                            // cards went, comes back to the card it names.
                            function onOptionDone(row) {
                                if (row === entry.index && menu.opened) // qmllint disable unqualified
                                    deviceCard.forceActiveFocus(Qt.TabFocusReason)
                            }
                        }
                        RowLayout {
                            visible: entry.sectionStart
                            Layout.leftMargin: Responsive.smallPadding
                            Layout.topMargin: Responsive.smallPadding
                            spacing: Responsive.tinyPadding
                            MaterialIcon {
                                name: entry.section === "Favorites" ? Icons.star
                                    : entry.section === "Recent" ? Icons.history : Icons.radar
                                color: entry.section === "Favorites" ? Colors.defaultAmber
                                     : entry.section === "Recent" ? Colors.grey300 : Colors.discoveredCyan
                                size: Responsive.smallIconSize * 0.8
                            }
                            Label {
                                textFormat: Text.PlainText
                                text: entry.section
                                color: Colors.grey300
                                font.weight: Font.DemiBold
                                font.pixelSize: Responsive.captionSize
                            }
                        }
                        SavedDeviceCard {
                            id: deviceCard
                            objectName: "savedDevice" + entry.index
                            Layout.fillWidth: true
                            title: entry.title
                            connected: entry.connected
                            online: entry.online
                            mode: entry.mode
                            modelTag: entry.modelTag
                            modelKey: entry.modelKey
                            lastConnected: entry.lastConnected
                            favorite: entry.favorite
                            onTapped: menu.dropdown.connectTo(entry.index) // qmllint disable unqualified
                            onFavoriteToggled: menu.dropdown.toggleFavorite(entry.index) // qmllint disable unqualified
                            onOptionsRequested: menu.dropdown.openOptions(entry.index) // qmllint disable unqualified
                        }
                    }
                }
                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Qt.rgba(1, 1, 1, 0.1) }
                DropdownRow {
                    objectName: "dropdownScan"
                    Layout.fillWidth: true
                    text: "Scan Network"
                    glyph: Icons.radar
                    glyphColor: Colors.modeDirect
                    onClicked: menu.dropdown.scan()
                }
            }
        }
    }

    SavedDeviceOptionsSheet {
        options: menu.dropdown.options
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Maintenance

// The command console, over the whole window: the scoring screen's log as cards of shots or as
// filtered lines, the command bar, and the admin panel behind its password. Escape or the back
// button returns to the scoring screen.
Popup {
    id: console_
    objectName: "commandConsole"
    property CommandConsoleState consoleState: null
    property OperatorTools tools: null
    signal noticeRequested(string text, bool isError)

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    // The console keeps the keyboard while it is open: when a dialog or panel over it closes, the
    // focus comes back here (not to the screen below), so Escape still closes it.
    focus: true
    onOpened: commandField.forceActiveFocus(Qt.TabFocusReason)
    readonly property bool phone: Math.min(width, height) < 600

    Connections {
        target: console_.consoleState
        function onNotice(text, tone) { console_.noticeRequested(text, tone === "error") }
        function onLineShown() { if (console_.consoleState.autoScroll) scrollTimer.restart() }
    }
    Timer { id: scrollTimer; interval: 0; onTriggered: lines.positionViewAtEnd() }

    background: Rectangle { color: Colors.white }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        // A light page over the application's dark theme: its controls take the light one.
        Material.theme: Material.Light
        Material.accent: Colors.lightAccent

        // App bar.
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: Responsive.buttonHeight * 1.3
            color: Colors.slate
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: Responsive.smallPadding
                anchors.rightMargin: Responsive.smallPadding
                ToolButton {
                    id: backButton
                    objectName: "consoleBack"
                    Accessible.name: "Back"
                    PlacedToolTip { text: backButton.Accessible.name }
                    contentItem: MaterialIcon { name: Icons.arrowBack; size: Responsive.iconSize; color: Colors.white }
                    onClicked: console_.close()
                    FocusRing { shown: backButton.visualFocus; inside: true }
                }
                Label {
                    Layout.fillWidth: true
                    text: "Command Console"
                    color: Colors.white
                    font.bold: true
                    font.pixelSize: Responsive.subtitleSize
                }
                ToolButton {
                    id: menuButton
                    objectName: "consoleMenuButton"
                    contentItem: MaterialIcon { name: Icons.tune; size: Responsive.iconSize; color: Colors.white }
                    onClicked: menu.open()
                    FocusRing { shown: menuButton.visualFocus; inside: true }
                    // An icon alone: its name shows in a tip on focus or hover.
                    Accessible.name: "Console Settings"
                    ToolTip.visible: menuButton.visualFocus || menuButton.hovered
                    ToolTip.text: menuButton.Accessible.name
                    LegibleMenu {
                        id: menu
                        objectName: "consoleMenu"
                        y: menuButton.height
                        // As wide as its widest item (a ticked item's box comes before its text),
                        // so that no item is cut.
                        width: {
                            let widest = menu.implicitBackgroundWidth
                            for (let i = 0; i < menu.count; ++i) {
                                const entry = menu.itemAt(i)
                                if (entry)
                                    widest = Math.max(widest, entry.implicitWidth + menu.leftPadding + menu.rightPadding)
                            }
                            return widest
                        }
                        LegibleMenuItem {
                            text: "Show Raw Data"; checkable: true
                            checked: console_.consoleState !== null && console_.consoleState.showRawData
                            onTriggered: console_.consoleState.showRawData = !console_.consoleState.showRawData
                        }
                        LegibleMenuItem {
                            text: "Show Formatted JSON"; checkable: true
                            checked: console_.consoleState !== null && console_.consoleState.showFormattedJson
                            onTriggered: console_.consoleState.showFormattedJson = !console_.consoleState.showFormattedJson
                        }
                        LegibleMenuItem {
                            text: "Shots Only"; checkable: true
                            checked: console_.consoleState !== null && console_.consoleState.shotsOnly
                            onTriggered: console_.consoleState.shotsOnly = !console_.consoleState.shotsOnly
                        }
                        LegibleMenuItem {
                            text: "Auto Scroll"; checkable: true
                            checked: console_.consoleState !== null && console_.consoleState.autoScroll
                            onTriggered: console_.consoleState.autoScroll = !console_.consoleState.autoScroll
                        }
                        MenuSeparator {}
                        LegibleMenuItem { text: "Clear Filter"; onTriggered: console_.consoleState.filterText = "" }
                        MenuSeparator {}
                        LegibleMenuItem {
                            objectName: "adminPanelItem"
                            text: "Admin Panel"
                            onTriggered: {
                                adminCode.code = console_.tools ? console_.tools.make("console", "adminCode") : null
                                adminCode.open()
                            }
                        }
                    }
                }
            }
        }

        // Connection banner.
        Rectangle {
            objectName: "consoleBanner"
            Layout.fillWidth: true
            Layout.preferredHeight: banner.implicitHeight + Responsive.smallPadding
            color: console_.consoleState && console_.consoleState.isConnected ? Colors.settingsGrey : Colors.danger
            Label {
                id: banner
                anchors.centerIn: parent
                textFormat: Text.PlainText
                text: console_.consoleState && console_.consoleState.isConnected ? "Connected to Target" : "Not Connected"
                color: Colors.white
            }
        }

        // View switches.
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: Responsive.smallPadding
            FilledButton {
                id: gridSwitch
                objectName: "gridSwitch"
                text: "Grid"
                highlighted: console_.consoleState !== null && console_.consoleState.gridView
                onClicked: console_.consoleState.gridView = true
            }
            FilledButton {
                id: consoleSwitch
                objectName: "consoleSwitch"
                text: "Console"
                highlighted: console_.consoleState !== null && !console_.consoleState.gridView
                onClicked: console_.consoleState.gridView = false
            }
            Item { Layout.fillWidth: true }
            Label {
                visible: console_.consoleState !== null && console_.consoleState.gridView
                textFormat: Text.PlainText
                text: (console_.consoleState ? console_.consoleState.shots.count : 0) + " shots"
                color: Colors.textDark
            }
            LegibleSwitch {
                id: shotsOnly
                objectName: "shotsOnlyChip"
                visible: console_.consoleState !== null && !console_.consoleState.gridView
                text: "Shots Only"
                checked: console_.consoleState !== null && console_.consoleState.shotsOnly
                onToggled: console_.consoleState.shotsOnly = checked
                FocusRing { shown: shotsOnly.visualFocus; inside: true }
            }
        }

        LegibleTextField {
            id: filterField
            objectName: "consoleFilter"
            Layout.fillWidth: true
            Layout.leftMargin: Responsive.smallPadding
            Layout.rightMargin: Responsive.smallPadding
            visible: console_.consoleState !== null && !console_.consoleState.gridView
            placeholderText: "Filter Messages - Enter text to filter"
            text: console_.consoleState ? console_.consoleState.filterText : ""
            onTextEdited: console_.consoleState.filterText = text
        }

        // Cards.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: console_.consoleState !== null && console_.consoleState.gridView
            ColumnLayout {
                anchors.centerIn: parent
                visible: console_.consoleState !== null && console_.consoleState.shots.count === 0
                MaterialIcon { Layout.alignment: Qt.AlignHCenter; name: Icons.gpsFixed; size: Responsive.iconSize * 3; color: Colors.captionGrey }
                Label { Layout.alignment: Qt.AlignHCenter; text: "No shots received yet"; color: Colors.textDark; font.bold: true }
                Label { Layout.alignment: Qt.AlignHCenter; text: "Shot data will appear here as cards"; color: Colors.captionGrey }
            }
            GridView {
                id: cards
                objectName: "shotCards"
                anchors.fill: parent
                anchors.margins: Responsive.smallPadding
                clip: true
                model: console_.consoleState ? console_.consoleState.shots : null
                readonly property int columns: console_.phone ? 2 : (console_.width > 900 ? 5 : 3)
                cellWidth: width / columns
                cellHeight: Math.max(150, Math.min(210, console_.height * 0.22))
                delegate: Item {
                    id: cardCell
                    required property string shotNum
                    required property bool miss
                    required property string scoreText
                    required property string corner
                    required property string xText
                    required property string yText
                    required property string distanceText
                    required property var sensors
                    required property var extras
                    width: cards.cellWidth // qmllint disable unqualified
                    height: cards.cellHeight // qmllint disable unqualified
                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: Responsive.tinyPadding
                        radius: Responsive.cardRadius / 2
                        color: cardCell.miss ? Colors.pendingTint : Colors.successTint
                        border.color: cardCell.miss ? Colors.danger : Colors.successGreen
                        ColumnLayout {
                            anchors.fill: parent
                            anchors.margins: Responsive.tinyPadding
                            spacing: 2
                            RowLayout {
                                Layout.fillWidth: true
                                Rectangle {
                                    implicitWidth: numText.implicitWidth + 8
                                    implicitHeight: numText.implicitHeight + 4
                                    radius: 4
                                    color: cardCell.miss ? Colors.stopRed : Colors.textDark
                                    Label { id: numText; anchors.centerIn: parent; textFormat: Text.PlainText; text: "#" + cardCell.shotNum; color: Colors.white }
                                }
                                Rectangle {
                                    visible: cardCell.scoreText.length > 0
                                    implicitWidth: scoreLabel.implicitWidth + 8
                                    implicitHeight: scoreLabel.implicitHeight + 4
                                    radius: 4
                                    color: Colors.trophyAmber
                                    Label { id: scoreLabel; anchors.centerIn: parent; textFormat: Text.PlainText; text: cardCell.scoreText; color: Colors.textDark }
                                }
                                Item { Layout.fillWidth: true }
                                Label { textFormat: Text.PlainText; text: cardCell.corner; color: Colors.textDark }
                            }
                            Label {
                                Layout.alignment: Qt.AlignHCenter
                                visible: cardCell.miss
                                text: "MISS"
                                color: Colors.danger
                                font.bold: true
                                font.pixelSize: Responsive.bodySize * 1.2
                            }
                            Label {
                                Layout.alignment: Qt.AlignHCenter
                                visible: !cardCell.miss
                                textFormat: Text.PlainText
                                text: "x: " + cardCell.xText + "   y: " + cardCell.yText
                                color: Colors.textDark
                            }
                            Label {
                                Layout.alignment: Qt.AlignHCenter
                                visible: !cardCell.miss && cardCell.distanceText.length > 0
                                textFormat: Text.PlainText
                                text: cardCell.distanceText
                                color: Colors.textDark
                            }
                            Label {
                                Layout.fillWidth: true
                                visible: cardCell.sensors.length > 0
                                textFormat: Text.PlainText
                                text: cardCell.sensors.join("   ")
                                elide: Text.ElideRight
                                font.pixelSize: Responsive.smallTextSize
                                color: Colors.textDark
                            }
                            Label {
                                Layout.fillWidth: true
                                Layout.fillHeight: true
                                textFormat: Text.PlainText
                                text: cardCell.extras.join("  ")
                                wrapMode: Text.Wrap
                                elide: Text.ElideRight
                                font.pixelSize: Responsive.smallTextSize
                                color: Colors.captionGrey
                            }
                        }
                    }
                }
            }
        }

        // Lines.
        ListView {
            id: lines
            objectName: "consoleLines"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: Responsive.smallPadding
            visible: console_.consoleState !== null && !console_.consoleState.gridView
            clip: true
            model: console_.consoleState ? console_.consoleState.log : null
            delegate: Column {
                id: line
                required property string text
                required property string kind
                required property string prefix
                required property string json
                width: lines.width // qmllint disable unqualified
                Label {
                    width: parent.width
                    visible: line.kind !== "block" || line.prefix.length > 0
                    textFormat: Text.PlainText
                    text: line.kind === "block" ? line.prefix : line.text
                    wrapMode: Text.WrapAnywhere
                    font.family: "monospace"
                    font.bold: line.kind === "block"
                    font.pixelSize: Responsive.smallTextSize
                    color: line.kind === "error" ? Colors.danger : Colors.textDark
                }
                Rectangle {
                    visible: line.kind === "block"
                    width: parent.width
                    implicitHeight: jsonText.implicitHeight + 8
                    color: Colors.fieldFill
                    border.color: Colors.divider
                    TextEdit {
                        id: jsonText
                        x: 4
                        y: 4
                        width: parent.width - 8
                        readOnly: true
                        selectByMouse: true
                        textFormat: TextEdit.PlainText
                        text: line.json
                        wrapMode: TextEdit.WrapAnywhere
                        font.family: "monospace"
                        font.pixelSize: Responsive.smallTextSize
                        color: Colors.textDark
                    }
                }
            }
        }

        // Command bar.
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: Responsive.smallPadding
            ToolButton {
                id: modeButton
                objectName: "commandMode"
                contentItem: MaterialIcon {
                    name: console_.consoleState && console_.consoleState.jsonMode ? Icons.code : Icons.description
                    size: Responsive.iconSize
                    color: Colors.textDark
                }
                ToolTip.visible: modeButton.hovered || modeButton.visualFocus
                ToolTip.text: console_.consoleState && console_.consoleState.jsonMode ? "JSON Mode" : "Raw Mode"
                onClicked: console_.consoleState.jsonMode = !console_.consoleState.jsonMode
                FocusRing { shown: modeButton.visualFocus; inside: true }
            }
            LegibleTextField {
                id: commandField
                objectName: "commandField"
                Layout.fillWidth: true
                placeholderText: console_.consoleState && console_.consoleState.jsonMode ? "{\"command\": value}" : "Enter command"
                onAccepted: if (console_.consoleState.sendCustomCommand(commandField.text)) commandField.text = ""
            }
            ToolButton {
                id: sendButton
                objectName: "sendCommand"
                contentItem: MaterialIcon { name: Icons.send; size: Responsive.iconSize; color: Colors.textDark }
                ToolTip.visible: sendButton.hovered || sendButton.visualFocus
                ToolTip.text: "Send Command"
                onClicked: if (console_.consoleState.sendCustomCommand(commandField.text)) commandField.text = ""
                FocusRing { shown: sendButton.visualFocus; inside: true }
            }
        }
    }

    OperatorCodeDialog {
        id: adminCode
        objectName: "adminCodeDialog"
        title: "Admin Access"
        prompt: "Enter admin password to access advanced features:"
        acceptText: "Login"
        onGranted: {
            console_.noticeRequested("Admin mode activated", false)
            adminPanel.open()
        }
        onRefused: console_.noticeRequested("Incorrect password", true)
        onClosed: if (console_.tools && adminCode.code) { console_.tools.release(adminCode.code); adminCode.code = null }
    }

    AdminPanel {
        id: adminPanel
        consoleState: console_.consoleState
        // The keyboard goes back to the menu button the road to the panel began at.
        onClosed: if (console_.opened) menuButton.forceActiveFocus(Qt.TabFocusReason)
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Players
import Tarvex.Ui

// "Security Settings": the switch that decides whether choosing a player for a match asks for the
// PIN, and what the PIN always guards. The back arrow or Escape returns to the player list.
Page {
    id: screen
    objectName: "securitySettingsScreen"
    Material.theme: Material.Dark
    background: Rectangle { color: Colors.frame }

    required property SecuritySettingsState security

    signal backRequested()

    Component.onCompleted: back.forceActiveFocus(Qt.TabFocusReason)
    Keys.onEscapePressed: screen.backRequested()

    Connections {
        target: screen.security
        function onNotice(text, isError) { notice.show(text, isError) }
    }

    header: ToolBar {
        implicitHeight: Responsive.buttonHeight
        // The frame's grey primary is too light under the bar's white title.
        Material.primary: Colors.slate
        RowLayout {
            anchors.fill: parent
            spacing: Responsive.tinyPadding
            ToolButton {
                id: back
                objectName: "backButton"
                focusPolicy: Qt.StrongFocus
                Accessible.name: "Back"
                PlacedToolTip { text: back.Accessible.name }
                onClicked: screen.backRequested()
                Keys.onReturnPressed: screen.backRequested()
                Keys.onEscapePressed: screen.backRequested()
                contentItem: MaterialIcon {
                    name: Icons.arrowBack
                    size: Responsive.smallIconSize
                    color: Colors.white
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                // Inside: the button is as tall as the bar, and a ring outside it lost its top.
                FocusRing { shown: back.visualFocus; inside: true }
            }
            Label {
                Layout.fillWidth: true
                text: "Security Settings"
                font.pixelSize: Responsive.subtitleSize
                font.bold: true
                elide: Text.ElideRight
            }
        }
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: screen.security.isLoading
        visible: running
    }

    Flickable {
        id: flick
        anchors.fill: parent
        visible: !screen.security.isLoading
        contentHeight: column.implicitHeight + 2 * Responsive.mediumPadding
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { }

        ColumnLayout {
            id: column
            x: Responsive.mediumPadding
            y: Responsive.mediumPadding
            width: Math.min(flick.width - 2 * Responsive.mediumPadding, Responsive.buttonWidth * 7)
            spacing: Responsive.smallPadding

            Label {
                text: "Player PIN Settings"
                font.pixelSize: Responsive.subtitleSize
                font.bold: true
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: pinRow.implicitHeight + 2 * Responsive.mediumPadding
                radius: Responsive.cardRadius
                color: Colors.cardDark

                RowLayout {
                    id: pinRow
                    anchors.fill: parent
                    anchors.margins: Responsive.mediumPadding
                    spacing: Responsive.smallPadding

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: Responsive.tinyPadding
                        Label {
                            Layout.fillWidth: true
                            text: "Require PIN for Match Entry"
                            font.pixelSize: Responsive.bodySize
                            font.bold: true
                            wrapMode: Text.Wrap
                        }
                        Label {
                            Layout.fillWidth: true
                            text: "When disabled, players can start matches without PIN verification\n⚠️ Edit/Delete/Training operations always require PIN"
                            color: Colors.grey400
                            font.pixelSize: Responsive.smallTextSize
                            wrapMode: Text.Wrap
                        }
                    }
                    LegibleSwitch {
                        id: pinSwitch
                        objectName: "requirePinSwitch"
                        focusPolicy: Qt.StrongFocus
                        Accessible.name: "Require PIN for Match Entry"
                        checked: screen.security.requirePin
                        onToggled: screen.security.toggleRequirePin(pinSwitch.checked)
                        Keys.onReturnPressed: screen.security.toggleRequirePin(!pinSwitch.checked)
                        FocusRing { shown: pinSwitch.visualFocus }
                    }
                }
            }

            Label {
                Layout.topMargin: Responsive.smallPadding
                text: "Security Information"
                font.pixelSize: Responsive.subtitleSize
                font.bold: true
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: info.implicitHeight + 2 * Responsive.mediumPadding
                radius: Responsive.cardRadius
                color: Colors.cardDark

                ColumnLayout {
                    id: info
                    anchors.fill: parent
                    anchors.margins: Responsive.mediumPadding
                    spacing: Responsive.tinyPadding

                    Label { text: "PIN Protection:"; font.bold: true; font.pixelSize: Responsive.bodySize }
                    Repeater {
                        model: [
                            { line: "• All players must have a 4-digit PIN for security", strong: false },
                            { line: "• Edit, Delete, and Training operations ALWAYS require PIN verification", strong: true },
                            { line: "• Match entry PIN can be disabled for convenience on personal devices", strong: false },
                            { line: "• Exporting a player requires PIN verification whenever match entry does", strong: false }
                        ]
                        delegate: Label {
                            textFormat: Text.PlainText
                            required property var modelData
                            Layout.fillWidth: true
                            text: modelData.line
                            font.weight: modelData.strong ? Font.DemiBold : Font.Normal
                            font.pixelSize: Responsive.bodySize
                            wrapMode: Text.Wrap
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        Layout.topMargin: Responsive.tinyPadding
                        text: "Note: PIN security cannot be disabled for profile modifications to ensure data protection."
                        color: Colors.exitRed
                        font.italic: true
                        font.pixelSize: Responsive.bodySize
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }

    Notice {
        id: notice
    }
}

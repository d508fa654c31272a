import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Players
import Tarvex.Ui

// The event picker: a white sheet from the bottom edge, at most three quarters of the window
// high, with a fixed title over a list of the player's events and the merge entry. A tap outside,
// a drag down or Escape dismisses it (no choice).
Drawer {
    id: sheet
    objectName: "eventPickerSheet"

    required property EventPickerState picker

    edge: Qt.BottomEdge
    parent: Overlay.overlay
    width: parent ? parent.width : 0
    height: Math.min(content.implicitHeight, (parent ? parent.height : 0) * 0.75)
    modal: true
    interactive: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 0
    // The sheet follows its state; closing it by any other way than a tile or the merge entry is a
    // dismissal.
    Connections {
        target: sheet.picker
        function onOpenChanged() {
            if (sheet.picker.open)
                sheet.open()
            else
                sheet.close()
        }
    }
    onOpened: {
        const first = tileRepeater.count > 0 ? tileRepeater.itemAt(0) : null
        if (first)
            first.forceActiveFocus(Qt.TabFocusReason)
    }
    onClosed: if (sheet.picker.open) sheet.picker.dismiss()

    background: Rectangle {
        color: Colors.white
        radius: Responsive.cardRadius
        // Square corners at the bottom edge.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: Responsive.cardRadius
            color: Colors.white
        }
    }

    // A light card over the window's dark theme: its entries take the light theme.
    ColumnLayout {
        id: content
        anchors.fill: parent
        spacing: 0
        Material.theme: Material.Light
        Material.accent: Colors.lightAccent

        Rectangle {
            objectName: "dragHandle"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: Responsive.smallPadding
            implicitWidth: 1.667 * Responsive.iconSize
            implicitHeight: Math.max(2, 0.5 * Responsive.tinyPadding)
            radius: height / 2
            color: Colors.grey300
        }
        Label {
            objectName: "eventPickerTitle"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            Layout.margins: Responsive.mediumPadding
            text: sheet.picker.title
            color: Colors.textDark
            font.bold: true
            font.pixelSize: Responsive.subtitleSize
            elide: Text.ElideRight
        }

        Flickable {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: listColumn.implicitHeight
            contentHeight: listColumn.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: listColumn
                width: list.width
                spacing: 0
                // Up and Down move through the events and the merge entry.
                Keys.onPressed: event => event.accepted = KeyboardNavigation.moveFocusInList(listColumn, event.key, event.modifiers)

                Repeater {
                    id: tileRepeater
                    model: sheet.picker.tiles
                    delegate: ItemDelegate {
                        id: tile
                        required property int index
                        required property int eventType
                        required property string name
                        required property string figures
                        objectName: "eventTile_" + tile.eventType
                        Layout.fillWidth: true
                        focusPolicy: Qt.StrongFocus
                        Accessible.name: tile.name
                        horizontalPadding: Responsive.mediumPadding
                        onClicked: sheet.picker.choose(tile.index) // qmllint disable unqualified
                        onActiveFocusChanged: if (activeFocus) list.contentY = Math.max(0, Math.min(tile.y, list.contentHeight - list.height)) // qmllint disable unqualified
                        FocusRing { shown: tile.visualFocus; inside: true }
                        contentItem: RowLayout {
                            spacing: Responsive.smallPadding
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 0
                                Label {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    text: tile.name
                                    color: Colors.textDark
                                    font.weight: Font.DemiBold
                                    font.pixelSize: Responsive.bodySize
                                    elide: Text.ElideRight
                                }
                                Label {
                                    objectName: "tileFigures"
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    text: tile.figures
                                    // The accent grey stays under 4.5:1 on the focused tile's grey.
                                    color: Colors.captionGrey
                                    font.pixelSize: Responsive.smallTextSize
                                    elide: Text.ElideRight
                                }
                            }
                            MaterialIcon { name: Icons.chevronRight; size: Responsive.smallIconSize; color: Colors.accent }
                        }
                    }
                }

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: Colors.dividerLight
                }

                ItemDelegate {
                    id: mergeEntry
                    objectName: "mergeAnotherProfile"
                    Layout.fillWidth: true
                    Layout.bottomMargin: Responsive.smallPadding
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: "Merge Another Profile"
                    horizontalPadding: Responsive.mediumPadding
                    onClicked: sheet.picker.requestMerge()
                    FocusRing { shown: mergeEntry.visualFocus; inside: true }
                    contentItem: RowLayout {
                        spacing: Responsive.smallPadding
                        MaterialIcon { name: Icons.mergeType; size: Responsive.smallIconSize; color: Colors.accent }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            Label {
                                Layout.fillWidth: true
                                text: "Merge Another Profile"
                                color: Colors.captionGrey
                                font.weight: Font.Medium
                                font.pixelSize: Responsive.bodySize
                                elide: Text.ElideRight
                            }
                            Label {
                                Layout.fillWidth: true
                                text: "Combine a duplicate profile into this one"
                                color: Colors.captionGrey
                                font.pixelSize: Responsive.smallTextSize
                                elide: Text.ElideRight
                            }
                        }
                        MaterialIcon { name: Icons.chevronRight; size: Responsive.smallIconSize; color: Colors.accent }
                    }
                }
            }
        }
    }
}

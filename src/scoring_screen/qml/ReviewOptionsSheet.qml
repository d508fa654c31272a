import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui

// The review options: a sheet from the bottom with one slate card of two entries. Each entry
// closes the sheet before it asks for its screen. The sheet opens with the focus on its first
// entry; Tab and the arrows move between the two, Return and Space choose.
Drawer {
    id: sheet
    objectName: "reviewOptionsSheet"
    // The mode's label followed by " history & trends".
    property string historySubtitle: ""

    signal currentSessionChosen()
    signal performanceHistoryChosen()

    edge: Qt.BottomEdge
    width: parent ? parent.width : 0
    height: card.implicitHeight + 2 * Responsive.smallPadding
    background: Item {}
    modal: true
    focus: true
    onOpened: currentSession.forceActiveFocus(Qt.TabFocusReason)

    Rectangle {
        id: card
        anchors.fill: parent
        anchors.margins: Responsive.smallPadding
        implicitHeight: column.implicitHeight
        radius: Responsive.cardRadius
        color: Colors.slate

        ColumnLayout {
            id: column
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 0
            Entry {
                id: currentSession
                objectName: "currentSessionEntry"
                KeyNavigation.down: performanceHistory
                iconName: Icons.score
                title: "Current Session"
                subtitle: "Review the current match"
                onClicked: { sheet.close(); sheet.currentSessionChosen() }
            }
            Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Qt.rgba(1, 1, 1, 40 / 255) }
            Entry {
                id: performanceHistory
                objectName: "performanceHistoryEntry"
                KeyNavigation.up: currentSession
                iconName: Icons.trendingUp
                title: "Performance History"
                subtitle: sheet.historySubtitle
                onClicked: { sheet.close(); sheet.performanceHistoryChosen() }
            }
        }
    }

    component Entry: ItemDelegate {
        id: entry
        required property string iconName
        required property string title
        required property string subtitle
        Layout.fillWidth: true
        padding: Responsive.mediumPadding
        focusPolicy: Qt.StrongFocus
        FocusRing { shown: entry.visualFocus; inside: true; targetRadius: Responsive.cardRadius }
        contentItem: RowLayout {
            spacing: Responsive.mediumPadding
            MaterialIcon { name: entry.iconName; size: Responsive.iconSize; color: Colors.white }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text { textFormat: Text.PlainText; text: entry.title; color: Colors.white; font.bold: true; font.family: "Iceland"; font.pixelSize: Responsive.bodySize }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                    text: entry.subtitle
                    // Reads at 4.5:1 on the slate and on the lighter tint of the focused or
                    // hovered entry.
                    color: Colors.white80
                    font.pixelSize: Responsive.captionSize
                }
            }
        }
    }
}

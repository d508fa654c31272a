import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// One choice of the 25 m start dialog: a radio mark, an icon in the row's colour, the name and, at
// the right end, a short text in the row's colour. A selected row is tinted with its colour and
// framed by it; the others are grey with a dimmed name. Extra content (the custom row's time and
// shot controls) goes below the row.
AbstractButton {
    id: row
    required property color accent
    required property string iconName
    required property string title
    required property string trailing
    required property bool selected
    default property alias extra: below.data

    focusPolicy: Qt.StrongFocus
    padding: Responsive.smallPadding
    implicitHeight: layout.implicitHeight + topPadding + bottomPadding

    background: Rectangle {
        radius: 0.5 * Responsive.cardRadius
        color: row.selected ? Qt.rgba(row.accent.r, row.accent.g, row.accent.b, 0.15) : Colors.slate
        border.color: row.selected ? row.accent : "transparent"
        border.width: row.selected ? 2 : 0
    }
    // Inside: the rows are as wide as the dialog's scrolling body, which would cut a ring outside.
    FocusRing {
        shown: row.visualFocus
        inside: true
        targetRadius: 0.5 * Responsive.cardRadius
    }

    Column {
        id: layout
        x: row.leftPadding
        y: row.topPadding
        width: row.availableWidth
        spacing: Responsive.smallPadding
        Item {
            width: parent.width
            implicitHeight: Math.max(mark.implicitHeight, name.implicitHeight)
            Row {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: Responsive.smallPadding
                MaterialIcon {
                    id: mark
                    anchors.verticalCenter: parent.verticalCenter
                    name: row.selected ? Icons.radioButtonChecked : Icons.radioButtonUnchecked
                    size: Responsive.smallIconSize
                    color: row.selected ? row.accent : Colors.grey500
                }
                MaterialIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: row.iconName
                    size: Responsive.smallIconSize
                    color: row.accent
                }
                Text {
                    id: name
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.title
                    textFormat: Text.PlainText
                    color: Colors.white
                    opacity: row.selected ? 1 : 0.7
                    font.weight: row.selected ? Font.Bold : Font.Normal
                    font.pixelSize: Responsive.bodySize
                }
            }
            Text {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: row.trailing
                textFormat: Text.PlainText
                // The accent, lightened to read on the dark row.
                color: Colors.readableOn(row.accent, true)
                font.weight: Font.DemiBold
                font.pixelSize: Responsive.smallTextSize
            }
        }
        Column {
            id: below
            width: parent.width
            spacing: Responsive.tinyPadding
        }
    }
}

import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// One chip of the dashboard's filter bars: dark grey and bold while selected, white with a light
// grey border otherwise; an optional icon before the label. Pressing it (mouse, Space or Enter)
// always reports, also when it is already selected.
AbstractButton {
    id: chip

    property bool selected: false
    property string iconName

    focusPolicy: Qt.StrongFocus
    implicitHeight: Math.max(Responsive.buttonHeight * 0.7, label.implicitHeight + Responsive.tinyPadding)
    implicitWidth: row.implicitWidth + 2 * Responsive.smallPadding

    background: Rectangle {
        radius: Responsive.cardRadius / 2
        color: chip.selected ? Colors.slate : Colors.white
        border.color: chip.selected ? Colors.slate : Colors.grey300
        border.width: 1
        // Inside the chip: the filter bars clip what reaches beyond their chips.
        FocusRing { shown: chip.visualFocus; inside: true; targetRadius: Responsive.cardRadius / 2 }
    }
    contentItem: Item { // qmllint disable deferred-property-id
        Row {
            id: row
            anchors.centerIn: parent
            spacing: Responsive.tinyPadding / 2
            MaterialIcon {
                visible: chip.iconName.length > 0
                name: chip.iconName
                size: Responsive.captionSize * 1.2
                color: chip.selected ? Colors.white : Colors.shotGrey
                anchors.verticalCenter: parent.verticalCenter
            }
            Label {
                id: label
                textFormat: Text.PlainText
                text: chip.text
                font.pixelSize: Responsive.captionSize
                font.bold: chip.selected
                color: chip.selected ? Colors.white : Colors.shotGrey
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}

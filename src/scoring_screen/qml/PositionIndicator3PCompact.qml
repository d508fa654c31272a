import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// The small chip of the current position: "SIGHT" in grey during the opening sighting, else the
// position's short name with "-S" or "-M" in its colour, with the shots in the position in match.
Rectangle {
    id: chip
    required property string label
    required property color chipColor
    property bool showsCount
    property string countText

    implicitWidth: row.implicitWidth + 2 * Responsive.smallPadding
    implicitHeight: row.implicitHeight + Responsive.tinyPadding
    radius: height / 2
    color: chip.chipColor

    Row {
        id: row
        anchors.centerIn: parent
        spacing: Responsive.tinyPadding
        Label {
            objectName: "chipLabel"
            textFormat: Text.PlainText
            text: chip.label
            color: Colors.white
            font.family: "Iceland"
            font.bold: true
            font.pixelSize: Responsive.captionSize
        }
        Label {
            objectName: "chipCount"
            textFormat: Text.PlainText
            visible: chip.showsCount
            text: chip.countText
            color: Colors.white
            opacity: 0.9
            font.family: "Iceland"
            font.pixelSize: Responsive.captionSize
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}

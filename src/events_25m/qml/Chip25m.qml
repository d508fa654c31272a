import QtQuick
import Tarvex.Ui

// A small white-on-dark-grey chip of the 25 m timer section.
Rectangle {
    id: chip
    property string text

    implicitWidth: label.implicitWidth + 2 * Responsive.smallPadding
    implicitHeight: label.implicitHeight + Responsive.tinyPadding
    width: implicitWidth
    height: implicitHeight
    radius: 0.4 * Responsive.cardRadius
    color: Colors.slate
    Text {
        id: label
        objectName: chip.objectName + "Text"
        anchors.centerIn: parent
        text: chip.text
        textFormat: Text.PlainText
        color: Colors.white
        font.weight: Font.Bold
        font.pixelSize: Responsive.smallSize
    }
}

import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// The status of a session row on a faint pill of its category's colour.
Rectangle {
    id: pill

    property string text
    property color tint: Colors.steelBlue

    implicitWidth: label.implicitWidth + Responsive.smallPadding
    implicitHeight: label.implicitHeight + Responsive.tinyPadding / 2
    radius: height / 2
    color: Qt.rgba(pill.tint.r, pill.tint.g, pill.tint.b, 26 / 255)
    border.color: Qt.rgba(pill.tint.r, pill.tint.g, pill.tint.b, 80 / 255)

    Label {
        id: label
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: pill.text
        font.pixelSize: Responsive.captionSize
        font.weight: Font.DemiBold
        // A deep shade of the tint: the tint itself is too pale as text on the white row.
        color: Qt.darker(pill.tint, 1.9)
    }
}

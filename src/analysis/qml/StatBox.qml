import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// A coloured figure: icon and value in the colour, the label under them, on a faint fill.
Rectangle {
    id: box

    property string label
    property string value
    property string iconName
    property color tint: Colors.slate

    implicitHeight: column.implicitHeight + 2 * Responsive.smallPadding
    radius: Responsive.cardRadius / 2
    color: Qt.rgba(box.tint.r, box.tint.g, box.tint.b, 15 / 255)
    border.color: Qt.rgba(box.tint.r, box.tint.g, box.tint.b, 50 / 255)

    Column {
        id: column
        anchors.centerIn: parent
        width: parent.width - 2 * Responsive.tinyPadding
        spacing: 2
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Responsive.tinyPadding / 2
            MaterialIcon {
                name: box.iconName
                size: Responsive.bodySize
                color: box.tint
                anchors.verticalCenter: parent.verticalCenter
            }
            Label {
                textFormat: Text.PlainText
                text: box.value
                font.family: "Iceland"
                font.bold: true
                font.pixelSize: Responsive.bodySize
                color: box.tint
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        Label {
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: box.label
            font.pixelSize: Responsive.captionSize
            color: Colors.shotGrey
            elide: Text.ElideRight
        }
    }
}

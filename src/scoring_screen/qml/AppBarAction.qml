import QtQuick
import Tarvex.Ui

// One action of the app bar in its frame: a faint white fill and border, rounded.
Rectangle {
    id: frame
    default property alias content: holder.data
    property real padding: Responsive.tinyPadding

    implicitWidth: holder.childrenRect.width + 2 * padding
    implicitHeight: holder.childrenRect.height + 2 * padding
    radius: 0.5 * Responsive.cardRadius
    color: Qt.rgba(1, 1, 1, 26 / 255)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 77 / 255)

    Item {
        id: holder
        x: frame.padding
        y: frame.padding
        width: childrenRect.width
        height: childrenRect.height
    }
}

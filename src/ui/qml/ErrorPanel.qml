import QtQuick
import Tarvex.Ui

// Shown in place of one view that failed to build; the rest of the screen stays.
Rectangle {
    id: panel
    objectName: "errorPanel"

    property string error

    color: "transparent"
    implicitWidth: message.implicitWidth + 2 * Responsive.mediumPadding
    implicitHeight: message.implicitHeight + 2 * Responsive.mediumPadding

    Text {
        id: message
        textFormat: Text.PlainText
        anchors.fill: parent
        anchors.margins: Responsive.mediumPadding
        text: "An error occurred: " + panel.error
        color: Colors.red
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}

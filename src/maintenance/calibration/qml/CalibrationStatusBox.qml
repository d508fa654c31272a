import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui

// A coloured box with an icon and a message, in the review.
Rectangle {
    id: box

    property string icon
    property string text
    property color tone: Colors.successGreen

    implicitHeight: row.implicitHeight + 2 * Responsive.smallPadding
    radius: Responsive.cardRadius / 2
    color: Qt.rgba(box.tone.r, box.tone.g, box.tone.b, 0.12)
    border.color: box.tone

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: Responsive.smallPadding
        spacing: Responsive.smallPadding
        MaterialIcon {
            visible: box.icon !== ""
            name: box.icon
            size: Responsive.smallIconSize
            color: box.tone
        }
        Label {
            Layout.fillWidth: true
            text: box.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Responsive.smallTextSize
            color: Colors.textDark
        }
    }
}

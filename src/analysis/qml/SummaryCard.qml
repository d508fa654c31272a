import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// A figure of the summary row: icon, value in the figures' font, title and an optional subtitle.
Rectangle {
    id: card

    property string title
    property string value
    property string subtitle
    property string iconName
    property color valueColor: Colors.slate

    // At least the value's own width, so a figure is never cut.
    implicitWidth: Math.max(Responsive.responsiveWidth(0.14, 130, 90), valueMetrics.advanceWidth + 2 * Responsive.smallPadding)
    implicitHeight: column.implicitHeight + 2 * Responsive.smallPadding
    radius: 0.75 * Responsive.cardRadius
    color: Colors.white
    border.color: Colors.grey300

    Column {
        id: column
        anchors.centerIn: parent
        width: card.width - 2 * Responsive.tinyPadding
        spacing: 2
        MaterialIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: card.iconName
            size: Responsive.smallIconSize
            color: Colors.shotGrey
        }
        TextMetrics {
            id: valueMetrics
            text: card.value
            font.family: "Iceland"
            font.bold: true
            font.pixelSize: Responsive.subtitleSize
        }
        Label {
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: card.value
            font.family: "Iceland"
            font.bold: true
            font.pixelSize: Responsive.subtitleSize
            color: card.valueColor
            elide: Text.ElideRight
        }
        Label {
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: card.title
            font.pixelSize: Responsive.captionSize
            color: Colors.shotGrey
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Label {
            textFormat: Text.PlainText
            width: parent.width
            visible: card.subtitle.length > 0
            horizontalAlignment: Text.AlignHCenter
            text: card.subtitle
            font.pixelSize: Responsive.captionSize * 0.9
            color: Colors.grey600
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}

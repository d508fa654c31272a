import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui

// A row of the session list: category dot, date and mode, status badge, score and a chevron.
// Pressing it anywhere (mouse, Space, Enter) opens the session's review.
ItemDelegate {
    id: tile

    property string date
    property string mode
    property string status
    property string score
    property color categoryColor: Colors.steelBlue

    focusPolicy: Qt.StrongFocus
    padding: Responsive.tinyPadding
    horizontalPadding: Responsive.tinyPadding

    background: Rectangle {
        color: tile.down ? Colors.fieldFill : Colors.white
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Colors.grey300
        }
        FocusRing { shown: tile.visualFocus; inside: true }
    }

    contentItem: RowLayout { // qmllint disable deferred-property-id
        spacing: Responsive.smallPadding
        Rectangle {
            implicitWidth: Responsive.smallIconSize / 2
            implicitHeight: implicitWidth
            radius: implicitWidth / 2
            color: tile.categoryColor
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Label {
                Layout.fillWidth: true
                text: tile.date
                font.family: "Iceland"
                font.bold: true
                font.pixelSize: Responsive.bodySize
                color: Colors.textDark
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                text: tile.mode
                font.pixelSize: Responsive.captionSize
                color: Colors.shotGrey
                elide: Text.ElideRight
            }
        }
        Rectangle {
            implicitWidth: badge.implicitWidth + Responsive.smallPadding
            implicitHeight: badge.implicitHeight + Responsive.tinyPadding / 2
            radius: height / 2
            color: Qt.rgba(tile.categoryColor.r, tile.categoryColor.g, tile.categoryColor.b, 26 / 255)
            border.color: Qt.rgba(tile.categoryColor.r, tile.categoryColor.g, tile.categoryColor.b, 80 / 255)
            Label {
                id: badge
                anchors.centerIn: parent
                text: tile.status
                font.pixelSize: Responsive.captionSize
                font.weight: Font.DemiBold
                color: tile.categoryColor
            }
        }
        Label {
            Layout.preferredWidth: Responsive.responsiveWidth(0.12, 100, 60)
            horizontalAlignment: Text.AlignRight
            text: tile.score
            font.family: "Iceland"
            font.bold: true
            font.pixelSize: Responsive.bodySize
            color: Colors.textDark
            elide: Text.ElideLeft
        }
        MaterialIcon {
            name: Icons.chevronRight
            size: Responsive.smallIconSize
            color: Colors.grey500
        }
    }
}

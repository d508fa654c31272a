import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui

// A row of the session list: category dot, date and mode, status badge, score and a chevron.
// Pressing it anywhere (mouse, Space, Enter) opens the session's review.
ItemDelegate {
    id: tile

    // The row's roles of the session list.
    required property string date
    required property string mode
    required property string status
    required property string score
    required property color categoryColor

    // On a narrow row the status badge goes under the date, beside the mode.
    readonly property bool narrow: width < 440

    focusPolicy: Qt.StrongFocus
    padding: Responsive.tinyPadding
    horizontalPadding: Responsive.tinyPadding

    background: Rectangle {
        color: tile.down || tile.highlighted ? Colors.fieldFill : Colors.white
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Colors.grey300
        }
        FocusRing { shown: tile.visualFocus || tile.highlighted; inside: true }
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
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: tile.date
                font.family: "Iceland"
                font.bold: true
                font.pixelSize: Responsive.bodySize
                color: Colors.textDark
                elide: Text.ElideRight
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Responsive.tinyPadding
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: !tile.narrow
                    text: tile.mode
                    font.pixelSize: Responsive.captionSize
                    // Reads on the current row's tint too.
                    color: Colors.captionGrey
                    elide: Text.ElideRight
                }
                StatusBadge {
                    visible: tile.narrow
                    text: tile.status
                    tint: tile.categoryColor
                }
                Item { Layout.fillWidth: tile.narrow }
            }
        }
        StatusBadge {
            visible: !tile.narrow
            text: tile.status
            tint: tile.categoryColor
        }
        Label {
            textFormat: Text.PlainText
            Layout.preferredWidth: Math.max(Responsive.responsiveWidth(0.12, 100, 60), implicitWidth)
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

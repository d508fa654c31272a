import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui

// A card of the review with its title, a divider and one tile per line: the label at the left,
// the value (and an optional subtitle under it) at the right. Score tiles use the score style.
Rectangle {
    id: section

    property string title
    // {label, value, subtitle} maps.
    property var tiles: []
    property bool scoreTiles: false

    // The width its title and tiles take whole.
    implicitWidth: column.implicitWidth + 2 * Responsive.smallPadding
    implicitHeight: column.implicitHeight + 2 * Responsive.smallPadding
    radius: Responsive.cardRadius
    color: Colors.white
    border.width: 1
    border.color: Colors.divider

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: Responsive.smallPadding
        spacing: Responsive.tinyPadding

        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: section.title
            color: Colors.slate
            font.bold: true
            font.pixelSize: Responsive.subtitleSize
            elide: Text.ElideRight
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Colors.divider
        }
        Repeater {
            model: section.tiles
            delegate: RowLayout {
                id: tile
                required property var modelData
                objectName: "tile_" + tile.modelData.label
                Layout.fillWidth: true
                spacing: Responsive.smallPadding
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: tile.modelData.label
                    color: Colors.captionGrey
                    font.pixelSize: Responsive.bodySize
                    elide: Text.ElideRight
                }
                ColumnLayout {
                    spacing: 0
                    Label {
                        objectName: "tileValue"
                        textFormat: Text.PlainText
                        Layout.alignment: Qt.AlignRight
                        text: tile.modelData.value
                        color: Colors.slate
                        font.family: section.scoreTiles ? Typography.score(Responsive.bodySize).family : font.family // qmllint disable unqualified
                        font.bold: section.scoreTiles // qmllint disable unqualified
                        font.pixelSize: section.scoreTiles ? Responsive.subtitleSize : Responsive.bodySize // qmllint disable unqualified
                    }
                    Label {
                        textFormat: Text.PlainText
                        Layout.alignment: Qt.AlignRight
                        visible: tile.modelData.subtitle !== ""
                        text: tile.modelData.subtitle
                        color: Colors.captionGrey
                        font.pixelSize: Responsive.smallTextSize
                    }
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui

// The qualification's progress over its three positions: a segment for each (short name, a check
// when done, a bar filled to its count, the count) and the shots of the whole match under them.
// `segments` is the state's list of {shortName, color, count, total, done, active}.
Rectangle {
    id: bar
    required property var segments
    required property string progressText

    readonly property string displayFont: "Iceland"

    implicitHeight: column.implicitHeight + 2 * Responsive.smallPadding
    radius: 0.5 * Responsive.cardRadius
    color: Colors.fieldFill

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: Responsive.smallPadding
        spacing: Responsive.tinyPadding

        Row {
            id: segmentsRow
            Layout.fillWidth: true
            spacing: Responsive.isPhone ? Responsive.smallPadding : Responsive.mediumPadding
            Repeater {
                model: bar.segments
                delegate: Column {
                    id: segment
                    required property var modelData
                    objectName: "segment" + modelData.shortName
                    width: (segmentsRow.width - 2 * segmentsRow.spacing) / 3 // qmllint disable unqualified
                    spacing: 0.5 * Responsive.tinyPadding

                    // The position's name and check mark, and its count at the right; the count
                    // under them where the segment is too narrow for both on one line.
                    Item {
                        id: segmentHead
                        readonly property real gap: Responsive.tinyPadding
                        readonly property bool stacked: name.implicitWidth + (doneMark.visible ? gap + doneMark.width : 0) + gap
                                                        + count.implicitWidth > width
                        width: parent.width
                        height: stacked ? name.implicitHeight + count.implicitHeight : Math.max(name.implicitHeight, count.implicitHeight)
                        Label {
                            id: name
                            textFormat: Text.PlainText
                            anchors.left: parent.left
                            y: segmentHead.stacked ? 0 : (segmentHead.height - height) / 2
                            text: segment.modelData.shortName
                            color: segment.modelData.active ? segment.modelData.color : Colors.captionGrey
                            font.family: bar.displayFont // qmllint disable unqualified
                            font.bold: segment.modelData.active
                            font.pixelSize: Responsive.bodySize
                        }
                        MaterialIcon {
                            id: doneMark
                            anchors.left: name.right
                            anchors.leftMargin: segmentHead.gap
                            anchors.verticalCenter: name.verticalCenter
                            visible: segment.modelData.done
                            name: Icons.checkCircle
                            size: Responsive.bodySize
                            color: Colors.startGreen
                        }
                        Label {
                            id: count
                            objectName: "segmentCount"
                            textFormat: Text.PlainText
                            x: segmentHead.stacked ? 0 : segmentHead.width - width
                            y: segmentHead.stacked ? name.implicitHeight : (segmentHead.height - height) / 2
                            text: segment.modelData.count + "/" + segment.modelData.total
                            color: segment.modelData.active ? Colors.textDark : Colors.captionGrey
                            font.family: bar.displayFont // qmllint disable unqualified
                            font.pixelSize: Responsive.captionSize
                        }
                    }
                    Rectangle {
                        width: parent.width
                        height: Math.max(2, 0.5 * Responsive.tinyPadding)
                        radius: height / 2
                        color: Colors.trackGrey
                        Rectangle {
                            width: parent.width * Math.max(0, Math.min(1, segment.modelData.count / segment.modelData.total))
                            height: parent.height
                            radius: parent.radius
                            color: segment.modelData.done ? Colors.startGreen : segment.modelData.color
                        }
                    }
                }
            }
        }

        Label {
            objectName: "progressText"
            textFormat: Text.PlainText
            text: bar.progressText
            color: Colors.captionGrey
            font.family: bar.displayFont
            font.pixelSize: Responsive.captionSize
        }
    }
}

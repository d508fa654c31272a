import QtQuick
import Tarvex.Ui
import Tarvex.Target

// The narrow table beside the live target: a row per shot and the statistics below.
Rectangle {
    id: root
    objectName: "shotDetailsColumn"

    required property ShotDetailsModel details
    readonly property real sf: Responsive.scaleFactor
    readonly property var palette: ThemeService.homeScreenColors
    readonly property real pad: Responsive.isPhone ? 0.5 * Responsive.tinyPadding : Responsive.tinyPadding

    implicitWidth: ((Responsive.isPhone ? 140 : 170) + (details.showFocus ? 28 : 0)) * sf
    color: palette.surface
    border.color: palette.border
    border.width: 1
    radius: 0.5 * Responsive.cardRadius

    // The columns on show, with their widths (times sf).
    readonly property var columns: [
        { name: "No.", width: 28, shown: true },
        { name: "Dec", width: 32, shown: !details.isTXSpreadMode },
        { name: "Int", width: 28, shown: !details.isTXSpreadMode },
        { name: "Spread", width: 60, shown: details.isTXSpreadMode },
        { name: "Dir", width: 24, shown: true },
        { name: "Fo", width: 28, shown: details.showFocus }
    ]

    Column {
        id: content
        x: root.pad
        y: root.pad
        width: root.width - 2 * root.pad
        height: root.height - 2 * root.pad

        Row {
            id: header
            width: parent.width
            topPadding: Responsive.isPhone ? 0.4 * Responsive.tinyPadding : Responsive.tinyPadding
            bottomPadding: topPadding
            spacing: Math.max(0, (width - headerCells.childrenRect.width) / 6)
            Row {
                id: headerCells
                spacing: header.spacing
                Repeater {
                    model: root.columns
                    delegate: Text {
                        required property var modelData
                        visible: modelData.shown
                        width: modelData.width * root.sf
                        text: modelData.name
                        color: root.palette.textPrimary
                        font.pixelSize: Responsive.captionSize
                        font.weight: Font.DemiBold
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 4
                        horizontalAlignment: Text.AlignHCenter
                    }
                }
            }
        }
        Rectangle { width: parent.width; height: 1; color: root.palette.border }

        ListView {
            id: rows
            objectName: "shotRows"
            width: parent.width
            height: Math.max(0, parent.height - header.height - statistics.height - 2)
            clip: true
            model: root.details
            delegate: Rectangle {
                id: shotRow
                required property string number
                required property string decimalText
                required property bool decimalBold
                required property string integerText
                required property string spreadText
                required property real direction
                required property string focusText
                required property color focusColor
                required property bool odd

                width: ListView.view.width
                height: cells.implicitHeight + (Responsive.isPhone ? 0.5 : 1.0) * Responsive.tinyPadding
                color: odd ? root.palette.surfaceVariant : root.palette.surface
                Row {
                    id: cells
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: header.spacing
                    Text {
                        width: 28 * root.sf; text: shotRow.number
                        color: root.palette.textPrimary; font.pixelSize: Responsive.captionSize
                        font.weight: Font.DemiBold; horizontalAlignment: Text.AlignHCenter
                    }
                    Text {
                        visible: !root.details.isTXSpreadMode
                        width: 32 * root.sf; text: shotRow.decimalText
                        color: root.palette.textPrimary; font.pixelSize: Responsive.captionSize
                        font.weight: shotRow.decimalBold ? Font.Bold : Font.Medium; horizontalAlignment: Text.AlignHCenter
                    }
                    Text {
                        visible: !root.details.isTXSpreadMode
                        width: 28 * root.sf; text: shotRow.integerText
                        color: root.palette.textSecondary; font.pixelSize: Responsive.captionSize
                        font.weight: Font.Medium; horizontalAlignment: Text.AlignHCenter
                    }
                    Text {
                        visible: root.details.isTXSpreadMode
                        width: 60 * root.sf; text: shotRow.spreadText
                        color: root.palette.textPrimary; font.pixelSize: Responsive.captionSize
                        font.weight: Font.Medium; horizontalAlignment: Text.AlignHCenter
                    }
                    Item {
                        width: 24 * root.sf
                        height: Responsive.smallIconSize
                        MaterialIcon {
                            anchors.centerIn: parent
                            name: Icons.arrowForward
                            size: Responsive.smallIconSize
                            color: Colors.directionArrow
                            rotation: shotRow.direction
                        }
                    }
                    Text {
                        visible: root.details.showFocus
                        width: 28 * root.sf; text: shotRow.focusText
                        color: shotRow.focusColor; font.pixelSize: Responsive.captionSize
                        font.weight: Font.DemiBold; horizontalAlignment: Text.AlignHCenter
                    }
                }
                Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: root.palette.border }
            }
        }
        Rectangle { width: parent.width; height: 1; color: root.palette.border }
        Column {
            id: statistics
            objectName: "statistics"
            width: parent.width
            topPadding: root.details.count > 0 ? Responsive.tinyPadding : 0
            Repeater {
                model: root.details.statistics
                delegate: Item {
                    required property var modelData
                    objectName: "stat_" + modelData.label
                    width: statistics.width
                    height: statLabel.implicitHeight + (Responsive.isPhone ? 0.2 : 0.5) * Responsive.tinyPadding
                    Text {
                        id: statLabel
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: parent.modelData.label
                        color: root.palette.textPrimary
                        font.pixelSize: Responsive.smallTextSize
                        font.weight: Font.Medium
                    }
                    Text {
                        objectName: "statValue"
                        anchors.right: parent.right
                        anchors.left: statLabel.right
                        anchors.leftMargin: Responsive.tinyPadding
                        anchors.verticalCenter: parent.verticalCenter
                        text: parent.modelData.value
                        color: root.palette.textPrimary
                        font.pixelSize: Responsive.smallTextSize
                        font.weight: Font.DemiBold
                        horizontalAlignment: Text.AlignRight
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 4
                    }
                }
            }
        }
    }
}

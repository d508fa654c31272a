import QtQuick
import Tarvex.Ui
import Tarvex.Target

// The narrow table beside the live target: a row per shot and the statistics below.
Rectangle {
    id: root
    objectName: "shotDetailsColumn"

    required property ShotDetailsModel details
    readonly property real sf: Responsive.scaleFactor
    readonly property var colours: ThemeService.homeScreenColors
    readonly property real pad: Responsive.isPhone ? 0.5 * Responsive.tinyPadding : Responsive.tinyPadding

    implicitWidth: ((Responsive.isPhone ? 140 : 170) + (details.showFocus ? 28 : 0)) * sf
    color: colours.surface
    border.color: colours.border
    border.width: 1
    radius: 0.5 * Responsive.cardRadius

    // The columns on show, with their widths (times sf).
    readonly property var columns: [
        { name: "No.", width: 28, shown: true },
        { name: "Dec", width: 32, shown: details.showScores },
        { name: "Int", width: 28, shown: details.showScores },
        { name: "Spread", width: 60, shown: !details.showScores },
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
                        textFormat: Text.PlainText
                        required property var modelData
                        visible: modelData.shown
                        width: modelData.width * root.sf
                        text: modelData.name
                        color: root.colours.textPrimary // qmllint disable unqualified
                        font.pixelSize: Responsive.captionSize
                        font.weight: Font.DemiBold
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 4
                        horizontalAlignment: Text.AlignHCenter
                    }
                }
            }
        }
        Rectangle { width: parent.width; height: 1; color: root.colours.border }

        ListView {
            id: rows
            objectName: "shotRows"
            width: parent.width
            height: Math.max(0, parent.height - header.height - statistics.height - 2)
            clip: true
            model: root.details
            // A new shot adds a row and a new series removes the old ones: the rows a series
            // removes wait in the pool and show the next series' shots, so a shot makes no row.
            reuseItems: true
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
                color: odd ? root.colours.surfaceVariant : root.colours.surface // qmllint disable unqualified
                Row {
                    id: cells
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: header.spacing // qmllint disable unqualified
                    Text {
                        textFormat: Text.PlainText
                        width: 28 * root.sf; text: shotRow.number // qmllint disable unqualified
                        color: root.colours.textPrimary; font.pixelSize: Responsive.captionSize // qmllint disable unqualified
                        font.weight: Font.DemiBold; horizontalAlignment: Text.AlignHCenter
                    }
                    Text {
                        textFormat: Text.PlainText
                        visible: root.details.showScores // qmllint disable unqualified
                        width: 32 * root.sf; text: shotRow.decimalText // qmllint disable unqualified
                        color: root.colours.textPrimary; font.pixelSize: Responsive.captionSize // qmllint disable unqualified
                        font.weight: shotRow.decimalBold ? Font.Bold : Font.Medium; horizontalAlignment: Text.AlignHCenter
                    }
                    Text {
                        textFormat: Text.PlainText
                        visible: root.details.showScores // qmllint disable unqualified
                        width: 28 * root.sf; text: shotRow.integerText // qmllint disable unqualified
                        color: root.colours.textSecondary; font.pixelSize: Responsive.captionSize // qmllint disable unqualified
                        font.weight: Font.Medium; horizontalAlignment: Text.AlignHCenter
                    }
                    Text {
                        textFormat: Text.PlainText
                        visible: !root.details.showScores // qmllint disable unqualified
                        // Hidden columns take no text, so a shot lays out only what shows.
                        width: 60 * root.sf; text: visible ? shotRow.spreadText : "" // qmllint disable unqualified
                        color: root.colours.textPrimary; font.pixelSize: Responsive.captionSize // qmllint disable unqualified
                        font.weight: Font.Medium; horizontalAlignment: Text.AlignHCenter
                    }
                    Item {
                        width: 24 * root.sf // qmllint disable unqualified
                        height: Responsive.smallIconSize
                        MaterialIcon {
                            anchors.centerIn: parent
                            name: Icons.arrowForward
                            size: Responsive.smallIconSize
                            // The theme's secondary text: it stands out from the rows in both themes.
                            color: root.colours.textSecondary // qmllint disable unqualified
                            rotation: shotRow.direction
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        visible: root.details.showFocus // qmllint disable unqualified
                        width: 28 * root.sf; text: visible ? shotRow.focusText : "" // qmllint disable unqualified
                        color: shotRow.focusColor; font.pixelSize: Responsive.captionSize
                        font.weight: Font.DemiBold; horizontalAlignment: Text.AlignHCenter
                    }
                }
                Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: root.colours.border } // qmllint disable unqualified
            }
        }
        Rectangle { width: parent.width; height: 1; color: root.colours.border }
        Column {
            id: statistics
            objectName: "statistics"
            width: parent.width
            topPadding: root.details.count > 0 ? Responsive.tinyPadding : 0
            Repeater {
                model: root.details.statistics
                delegate: Item {
                    required property string label
                    required property string value
                    objectName: "stat_" + label
                    width: statistics.width // qmllint disable unqualified
                    height: statLabel.implicitHeight + (Responsive.isPhone ? 0.2 : 0.5) * Responsive.tinyPadding
                    Text {
                        id: statLabel
                        textFormat: Text.PlainText
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: parent.label
                        color: root.colours.textPrimary // qmllint disable unqualified
                        font.pixelSize: Responsive.smallTextSize
                        font.weight: Font.Medium
                    }
                    Text {
                        objectName: "statValue" + parent.label
                        textFormat: Text.PlainText
                        anchors.right: parent.right
                        anchors.left: statLabel.right
                        anchors.leftMargin: Responsive.tinyPadding
                        anchors.verticalCenter: parent.verticalCenter
                        text: parent.value
                        color: root.colours.textPrimary // qmllint disable unqualified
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

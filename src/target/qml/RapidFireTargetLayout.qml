import QtQuick
import Tarvex.Ui
import Tarvex.Target

// The rapid-fire layout: one large face with the series' shots, the total, and a row of the five
// turning targets; a tapped target is shown enlarged until it is tapped again.
Item {
    id: root
    objectName: "rapidFireTargetLayout"

    required property RapidFireLayoutState layout
    readonly property real smallSide: layout.smallSide(width)

    Column {
        id: overview
        objectName: "rapidFireOverview"
        visible: root.layout.expandedTarget === 0
        anchors.centerIn: parent
        spacing: Responsive.smallPadding

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            readonly property real side: root.layout.combinedSide(root.width, root.height)
            width: side + 6
            height: side + 6
            color: "transparent"
            radius: 4
            border.width: 3
            border.color: root.layout.greenLight ? Colors.startGreen : Colors.faintFrame
            RapidFireFaceItem {
                objectName: "combinedFace"
                anchors.centerIn: parent
                width: parent.side
                height: parent.side
                layout: root.layout
                target: 0
            }
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            Text {
                text: "Series Total: "
                color: ThemeService.homeScreenColors.textPrimary
                font.pixelSize: Responsive.bodySize
            }
            Text {
                objectName: "seriesTotal"
                textFormat: Text.PlainText
                text: root.layout.totalText
                color: ThemeService.homeScreenColors.textPrimary
                font.pixelSize: Responsive.bodySize
                font.weight: Font.Bold
            }
            Text {
                objectName: "shotCount"
                textFormat: Text.PlainText
                text: root.layout.countText
                color: ThemeService.homeScreenColors.textSecondary
                font.pixelSize: Responsive.bodySize
            }
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Responsive.tinyPadding
            Repeater {
                model: root.layout
                delegate: Column {
                    id: small
                    required property int number
                    required property string label
                    required property color targetColor
                    required property bool hasShot
                    required property string scoreText
                    required property color scoreColor
                    objectName: "smallTarget" + number
                    spacing: 2
                    Rectangle {
                        width: root.smallSide + 4 // qmllint disable unqualified
                        height: root.smallSide + 4 // qmllint disable unqualified
                        color: "transparent"
                        radius: 3
                        border.width: 2
                        border.color: small.hasShot ? small.targetColor : Colors.faintFrame
                        RapidFireFaceItem {
                            anchors.centerIn: parent
                            width: root.smallSide // qmllint disable unqualified
                            height: root.smallSide // qmllint disable unqualified
                            layout: root.layout // qmllint disable unqualified
                            target: small.number
                        }
                    }
                    Row {
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 4
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 8; height: 8; radius: 4
                            color: small.targetColor
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: small.label
                            color: ThemeService.homeScreenColors.textPrimary
                            opacity: small.hasShot ? 1.0 : 0.5
                            font.pixelSize: Responsive.smallTextSize
                            font.weight: small.hasShot ? Font.Bold : Font.Normal
                        }
                    }
                    Text {
                        objectName: "smallScore"
                        textFormat: Text.PlainText
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: small.scoreText
                        color: small.hasShot ? small.scoreColor : Colors.grey
                        font.pixelSize: Responsive.smallTextSize
                    }
                    TapHandler { onTapped: root.layout.expandTarget(small.number) } // qmllint disable unqualified
                }
            }
        }
    }

    Repeater {
        model: root.layout
        delegate: Column {
            id: expanded
            required property int number
            required property color targetColor
            required property bool hasShot
            required property string scoreText
            required property color scoreColor
            required property string timeText
            readonly property real side: root.layout.expandedSide(root.width, root.height) // qmllint disable unqualified
            objectName: "expandedTarget" + number
            visible: root.layout.expandedTarget === number // qmllint disable unqualified
            anchors.centerIn: parent
            spacing: Responsive.smallPadding
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 6
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 10; height: 10; radius: 5
                    color: expanded.targetColor
                }
                Text {
                    textFormat: Text.PlainText
                    text: "Target " + expanded.number
                    color: ThemeService.homeScreenColors.textPrimary
                    font.pixelSize: Responsive.titleSize
                    font.weight: Font.Bold
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "(tap to close)"
                    color: ThemeService.homeScreenColors.textSecondary
                    font.pixelSize: Responsive.smallTextSize
                }
            }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: expanded.side + 6
                height: expanded.side + 6
                color: "transparent"
                radius: 4
                border.width: 3
                border.color: expanded.targetColor
                RapidFireFaceItem {
                    anchors.centerIn: parent
                    width: expanded.side
                    height: expanded.side
                    layout: root.layout // qmllint disable unqualified
                    target: expanded.number
                }
            }
            Text {
                objectName: "expandedScore"
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                text: expanded.hasShot ? expanded.scoreText : "No shot"
                color: expanded.hasShot ? expanded.scoreColor : ThemeService.homeScreenColors.textSecondary
                font.pixelSize: expanded.hasShot ? 1.5 * Responsive.titleSize : Responsive.bodySize
                font.weight: expanded.hasShot ? Font.Bold : Font.Normal
            }
            Text {
                textFormat: Text.PlainText
                visible: expanded.hasShot && expanded.timeText !== ""
                anchors.horizontalCenter: parent.horizontalCenter
                text: expanded.timeText
                color: ThemeService.homeScreenColors.textSecondary
                font.pixelSize: Responsive.bodySize
            }
            TapHandler { onTapped: root.layout.closeExpanded() } // qmllint disable unqualified
        }
    }
}

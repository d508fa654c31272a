import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Ui

// One stage of the ZA Rezoruvevi ladder: what it demands, and on the current stage the progress,
// the personal best and (at champion) the road to the olympic level. An unlocked card starts an
// attempt (by click, Enter or Space); a locked one is grey and does nothing.
AbstractButton {
    id: stageCard
    // A stage card's values, as TXTrainerScreenState lists them.
    required property var card
    signal startRequested()

    readonly property color tone: stageCard.card.color
    readonly property bool unlocked: stageCard.card.unlocked
    objectName: "txTrainerStageCard_" + stageCard.card.stage
    // A locked stage takes no click and no focus.
    enabled: stageCard.unlocked
    focusPolicy: stageCard.unlocked ? Qt.StrongFocus : Qt.NoFocus
    implicitHeight: body.implicitHeight + 2 * Responsive.smallPadding
    onClicked: if (stageCard.unlocked) stageCard.startRequested()
    Keys.onReturnPressed: if (stageCard.unlocked) stageCard.startRequested()
    Keys.onEnterPressed: if (stageCard.unlocked) stageCard.startRequested()

    FocusRing { shown: stageCard.visualFocus }
    background: Rectangle {
        radius: Responsive.cardRadius
        border.width: stageCard.card.current ? 3 : 1
        border.color: stageCard.tone
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(stageCard.tone.r, stageCard.tone.g, stageCard.tone.b, stageCard.unlocked ? 0.25 : 0.08) }
            GradientStop { position: 1; color: Qt.rgba(stageCard.tone.r, stageCard.tone.g, stageCard.tone.b, stageCard.unlocked ? 0.08 : 0.04) }
        }
    }

    contentItem: Item {}
    ColumnLayout {
        id: body
        anchors.fill: parent
        anchors.margins: Responsive.smallPadding
        spacing: Responsive.tinyPadding

        RowLayout {
            Layout.fillWidth: true
            spacing: Responsive.smallPadding
            Rectangle {
                Layout.alignment: Qt.AlignTop
                implicitWidth: Responsive.iconSize + Responsive.smallPadding
                implicitHeight: implicitWidth
                radius: 0.5 * Responsive.cardRadius
                color: stageCard.tone
                MaterialIcon {
                    anchors.centerIn: parent
                    name: stageCard.unlocked ? Icons.playArrow : Icons.lock
                    size: Responsive.iconSize
                    color: Colors.white
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                RowLayout {
                    spacing: Responsive.smallPadding
                    Label {
                        objectName: "stageLabel"
                        textFormat: Text.PlainText
                        text: stageCard.card.label
                        color: stageCard.unlocked ? Colors.white : "#9E9E9E"
                        font.bold: true
                        font.pixelSize: Responsive.subtitleSize
                    }
                    Rectangle {
                        visible: stageCard.card.current
                        implicitWidth: activeText.implicitWidth + Responsive.smallPadding
                        implicitHeight: activeText.implicitHeight + 2
                        radius: height / 2
                        color: Qt.darker(stageCard.tone, 1.8)
                        Label {
                            id: activeText
                            anchors.centerIn: parent
                            text: "ACTIVE"
                            color: Colors.white
                            font.bold: true
                            font.pixelSize: Responsive.captionSize
                        }
                    }
                }
                Label {
                    objectName: "stageRequirement"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: stageCard.card.requirement
                    color: !stageCard.unlocked ? "#9E9E9E" : stageCard.card.dualCriteria ? Colors.trophyAmber : Colors.white70
                    font.pixelSize: Responsive.smallTextSize
                    font.bold: stageCard.card.dualCriteria
                    wrapMode: Text.Wrap
                }
                Repeater {
                    model: stageCard.card.dualCriteria ? [stageCard.card.perShotCriterion, stageCard.card.totalCriterion] : []
                    delegate: RowLayout {
                        id: criterion
                        required property string modelData
                        spacing: Responsive.tinyPadding
                        MaterialIcon { name: Icons.checkCircle; size: Responsive.smallIconSize; color: stageCard.unlocked ? Colors.trophyAmber : "#9E9E9E" } // qmllint disable unqualified
                        Label {
                            objectName: "stageCriterion"
                            textFormat: Text.PlainText
                            text: criterion.modelData
                            color: stageCard.unlocked ? Colors.white70 : "#9E9E9E" // qmllint disable unqualified
                            font.pixelSize: Responsive.smallTextSize
                        }
                    }
                }
                Label {
                    objectName: "stageProgress"
                    textFormat: Text.PlainText
                    visible: stageCard.card.current
                    text: stageCard.card.progressLine
                    color: Qt.lighter(stageCard.tone, 1.3)
                    font.bold: true
                    font.pixelSize: Responsive.smallTextSize
                }
            }
            MaterialIcon {
                visible: stageCard.unlocked
                name: Icons.arrowForward
                size: Responsive.smallIconSize
                color: Colors.white70
            }
        }

        // The personal best of the current stage.
        Rectangle {
            objectName: "stagePersonalBest"
            visible: stageCard.card.personalBest
            Layout.fillWidth: true
            implicitHeight: best.implicitHeight + Responsive.smallPadding
            radius: 0.5 * Responsive.cardRadius
            color: Qt.rgba(1, 0.76, 0.03, 0.12)
            border.color: Qt.rgba(1, 0.76, 0.03, 0.4)
            ColumnLayout {
                id: best
                anchors.fill: parent
                anchors.margins: Responsive.tinyPadding
                spacing: 2
                Flow {
                    Layout.fillWidth: true
                    spacing: Responsive.tinyPadding
                    MaterialIcon { name: Icons.emojiEvents; size: Responsive.smallIconSize; color: Colors.trophyAmber }
                    Label {
                        objectName: "bestFigure"
                        textFormat: Text.PlainText
                        text: stageCard.card.bestFigure ?? ""
                        color: Colors.trophyAmber
                        font.bold: true
                        font.pixelSize: Responsive.smallTextSize
                    }
                    Label {
                        visible: (stageCard.card.bestAge ?? "") !== ""
                        text: "|"
                        color: Colors.white70
                        font.pixelSize: Responsive.smallTextSize
                    }
                    Label {
                        objectName: "bestAge"
                        textFormat: Text.PlainText
                        visible: (stageCard.card.bestAge ?? "") !== ""
                        text: stageCard.card.bestAge ?? ""
                        color: Colors.white70
                        font.italic: true
                        font.pixelSize: Responsive.smallTextSize
                    }
                }
                Label {
                    objectName: "bestMotivation"
                    textFormat: Text.PlainText
                    visible: text !== ""
                    Layout.fillWidth: true
                    text: stageCard.card.bestMotivation ?? ""
                    color: Colors.white
                    font.italic: true
                    font.pixelSize: Responsive.captionSize
                    wrapMode: Text.Wrap
                }
            }
        }

        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: stageCard.card.description
            color: stageCard.unlocked ? Qt.rgba(1, 1, 1, 0.6) : "#9E9E9E"
            font.pixelSize: Responsive.smallTextSize
            lineHeight: 1.4
            wrapMode: Text.Wrap
        }

        // The road to the olympic level at champion.
        Rectangle {
            objectName: "stageOlympic"
            visible: stageCard.card.olympic
            Layout.fillWidth: true
            implicitHeight: olympic.implicitHeight + Responsive.smallPadding
            radius: 0.5 * Responsive.cardRadius
            color: Qt.rgba(1, 0.76, 0.03, 0.12)
            border.color: Qt.rgba(1, 0.76, 0.03, 0.4)
            ColumnLayout {
                id: olympic
                anchors.fill: parent
                anchors.margins: Responsive.tinyPadding
                spacing: Responsive.tinyPadding
                RowLayout {
                    Layout.fillWidth: true
                    MaterialIcon {
                        name: stageCard.card.olympicReached ? Icons.militaryTech : Icons.star
                        size: Responsive.smallIconSize
                        color: Colors.trophyAmber
                    }
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: stageCard.card.olympicTitle ?? ""
                        color: stageCard.card.olympicReached ? Colors.trophyAmber : Colors.white
                        font.bold: true
                        font.pixelSize: Responsive.smallTextSize
                        wrapMode: Text.Wrap
                    }
                    Label {
                        objectName: "olympicCount"
                        textFormat: Text.PlainText
                        text: stageCard.card.olympicCount ?? ""
                        color: Colors.white
                        font.bold: true
                        font.pixelSize: Responsive.smallTextSize
                    }
                }
                ProgressBar {
                    Layout.fillWidth: true
                    from: 0
                    to: 1
                    value: stageCard.card.olympicValue ?? 0
                    Material.accent: stageCard.card.olympicReached ? Colors.trophyAmber : Qt.rgba(1, 0.76, 0.03, 0.7)
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: stageCard.card.olympicLine ?? ""
                    color: Colors.white70
                    font.italic: true
                    font.pixelSize: Responsive.captionSize
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}

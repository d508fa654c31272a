import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Programmes

// Rediz Id's stage screen: the current stage, streak and win rate, and for each stage the target
// range, the virtual deficit and the average needed to catch up; an unlocked card starts a Rediz
// Id match (at the stage the player has reached). Tab and the arrow keys move between the cards.
ProgrammeStageFrame {
    id: page
    objectName: "catchMeScreen"
    required property CatchMeScreenState chase

    screenState: chase
    heading: "Rediz Id If You Can"
    firstFocus: cards.count > 0 ? cards.itemAt(0) : null

    Rectangle {
        id: welcomeCard
        objectName: "catchMeWelcome"
        readonly property color tint: StageColors.of(page.chase.stageIndex, true)
        Layout.fillWidth: true
        implicitHeight: welcome.implicitHeight + 2 * Responsive.mediumPadding
        radius: Responsive.cardRadius
        border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.6)
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0.15, 0.2, 0.22, 1) }
            GradientStop { position: 1; color: "#1A1A1A" }
        }
        ColumnLayout {
            id: welcome
            anchors.fill: parent
            anchors.margins: Responsive.mediumPadding
            spacing: Responsive.smallPadding
            RowLayout {
                spacing: Responsive.smallPadding
                MaterialIcon { name: Icons.speed; size: 1.5 * Responsive.iconSize; color: welcomeCard.tint }
                Label {
                    Layout.fillWidth: true
                    text: "Rediz Id If You Can"
                    color: Colors.white
                    font.bold: true
                    font.pixelSize: Responsive.titleSize
                    wrapMode: Text.Wrap
                }
                ProBadge {}
            }
            Label {
                Layout.fillWidth: true
                text: "The app fires virtual deficit shots at match start, creating a deficit you must overcome. Complete 60 shots and beat the target score to advance."
                color: Colors.white70
                wrapMode: Text.Wrap
                font.pixelSize: Responsive.bodySize
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Responsive.smallPadding
                Repeater {
                    model: [
                        { value: page.chase.stageLabel, label: "Stage", colour: StageColors.of(page.chase.stageIndex, true) },
                        { value: page.chase.streakText, label: "Streak", colour: Colors.trophyAmber },
                        { value: page.chase.winRate, label: "Win Rate", colour: "#00BCD4" }
                    ]
                    delegate: Rectangle {
                        id: chip
                        required property var modelData
                        objectName: "catchMeChip" + modelData.label.replace(" ", "")
                        Layout.fillWidth: true
                        implicitHeight: chipColumn.implicitHeight + Responsive.smallPadding
                        radius: 0.5 * Responsive.cardRadius
                        color: Qt.rgba(chip.modelData.colour.r, chip.modelData.colour.g, chip.modelData.colour.b, 0.15)
                        ColumnLayout {
                            id: chipColumn
                            anchors.centerIn: parent
                            spacing: 0
                            Label {
                                objectName: "chipValue"
                                Layout.alignment: Qt.AlignHCenter
                                textFormat: Text.PlainText
                                text: chip.modelData.value
                                color: chip.modelData.colour
                                font.bold: true
                                font.pixelSize: Responsive.bodySize
                            }
                            Label {
                                Layout.alignment: Qt.AlignHCenter
                                textFormat: Text.PlainText
                                text: chip.modelData.label
                                color: chip.modelData.colour
                                font.pixelSize: Responsive.captionSize
                            }
                        }
                    }
                }
            }
            Label {
                objectName: "catchMeScoringLine"
                textFormat: Text.PlainText
                text: page.chase.scoringLine
                color: Colors.white70
                font.pixelSize: Responsive.smallSize
            }
        }
    }

    Label {
        Layout.fillWidth: true
        Layout.topMargin: Responsive.mediumPadding
        text: "Select Level"
        color: Colors.white
        font.bold: true
        font.pixelSize: Responsive.subtitleSize
    }

    // The cards refer to the screen and to each other by id.
    // qmllint disable unqualified
    Repeater {
        id: cards
        model: page.chase.cards
        delegate: StageCardFrame {
            id: card
            required property var modelData
            required property int index
            objectName: "catchMeStageCard" + index
            stageIndex: modelData.stage
            unlocked: modelData.unlocked
            current: modelData.current
            Accessible.name: modelData.label + (modelData.unlocked ? "" : ", locked")
            KeyNavigation.down: index + 1 < cards.count ? cards.itemAt(index + 1) : null
            KeyNavigation.up: index > 0 ? cards.itemAt(index - 1) : page.backButton
            KeyNavigation.tab: index + 1 < cards.count ? cards.itemAt(index + 1) : page.backButton
            onActiveFocusChanged: if (activeFocus) page.reveal(card)
            onClicked: page.chase.startStage(index)

            RowLayout {
                Layout.fillWidth: true
                spacing: Responsive.smallPadding
                Rectangle {
                    implicitWidth: stageText.implicitWidth + Responsive.mediumPadding
                    implicitHeight: stageText.implicitHeight + Responsive.tinyPadding
                    radius: 0.5 * Responsive.cardRadius
                    color: Qt.rgba(card.tint.r, card.tint.g, card.tint.b, 0.2)
                    Label {
                        id: stageText
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: card.modelData.label
                        // The stage's tone lightened: the tone itself is too dark as text on the card.
                        color: card.unlocked ? Qt.tint(card.tint, Colors.white70) : Colors.grey400
                        font.bold: true
                        font.pixelSize: Responsive.bodySize
                    }
                }
                Item { Layout.fillWidth: true }
                Rectangle {
                    visible: card.current
                    implicitWidth: currentText.implicitWidth + Responsive.smallPadding
                    implicitHeight: currentText.implicitHeight + 4
                    radius: height / 2
                    color: "transparent"
                    border.color: card.tint
                    Label {
                        id: currentText
                        anchors.centerIn: parent
                        text: "CURRENT"
                        color: Qt.tint(card.tint, Colors.white70)
                        font.bold: true
                        font.pixelSize: Responsive.captionSize
                    }
                }
                MaterialIcon {
                    visible: !card.unlocked
                    name: Icons.lock
                    size: Responsive.smallIconSize
                    color: StageColors.locked
                }
            }

            Repeater {
                model: [
                    { icon: Icons.flag, text: card.modelData.targetLine },
                    { icon: Icons.precisionManufacturing, text: card.modelData.deficitLine },
                    { icon: Icons.trendingUp, text: card.modelData.needLine }
                ]
                delegate: RowLayout {
                    id: figureLine
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: Responsive.tinyPadding
                    MaterialIcon {
                        name: figureLine.modelData.icon
                        size: Responsive.smallIconSize
                        color: card.unlocked ? Colors.white70 : StageColors.locked
                    }
                    Label {
                        Layout.fillWidth: true
                        textFormat: Text.PlainText
                        text: figureLine.modelData.text
                        color: card.unlocked ? Colors.white : StageColors.locked
                        font.pixelSize: Responsive.smallSize
                        wrapMode: Text.Wrap
                    }
                }
            }

            RowLayout {
                visible: card.modelData.streakLine !== ""
                Layout.fillWidth: true
                Label {
                    objectName: "catchMeStreakLine"
                    textFormat: Text.PlainText
                    text: card.modelData.streakLine
                    color: Colors.white
                    font.bold: true
                    font.pixelSize: Responsive.smallSize
                }
                Item { Layout.fillWidth: true }
                Label {
                    visible: text !== ""
                    textFormat: Text.PlainText
                    text: card.modelData.bestLine
                    color: Colors.trophyAmber
                    font.bold: true
                    font.pixelSize: Responsive.smallSize
                }
            }
            ProgressBar {
                objectName: "catchMeStreakBar"
                visible: card.modelData.bar
                Layout.fillWidth: true
                from: 0
                to: 1
                value: card.modelData.barFraction
            }

            Label {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: card.modelData.description
                color: card.unlocked ? Colors.white70 : StageColors.locked
                font.italic: true
                font.pixelSize: Responsive.smallSize
                wrapMode: Text.Wrap
            }
        }
    }
    // qmllint enable unqualified
}

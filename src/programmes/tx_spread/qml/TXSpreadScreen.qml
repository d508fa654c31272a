import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Programmes

// TX Spread's stage screen: what the programme asks, the player's statistics and the four stage
// cards with their spread limits; an unlocked card starts a TX Spread match (at the stage the
// player has reached). Tab and the arrow keys move between the cards.
ProgrammeStageFrame {
    id: page
    objectName: "txSpreadScreen"
    required property TXSpreadScreenState spread

    screenState: spread
    heading: "TX Spread"
    firstFocus: cards.count > 0 ? cards.itemAt(0) : null

    Rectangle {
        objectName: "txSpreadWelcome"
        Layout.fillWidth: true
        implicitHeight: welcome.implicitHeight + 2 * Responsive.mediumPadding
        radius: Responsive.cardRadius
        gradient: Gradient {
            GradientStop { position: 0; color: "#263238" }
            GradientStop { position: 1; color: "#1A1A1A" }
        }
        ColumnLayout {
            id: welcome
            anchors.fill: parent
            anchors.margins: Responsive.mediumPadding
            spacing: Responsive.tinyPadding
            RowLayout {
                spacing: Responsive.smallPadding
                MaterialIcon { name: Icons.gpsFixed; size: 1.5 * Responsive.iconSize; color: Colors.white }
                ColumnLayout {
                    spacing: 0
                    RowLayout {
                        spacing: Responsive.tinyPadding
                        Label { text: "TX Spread"; color: Colors.white; font.bold: true; font.pixelSize: Responsive.titleSize }
                        ProBadge {}
                    }
                    Label {
                        text: "Precision Consistency Development"
                        color: Colors.white70
                        font.pixelSize: Responsive.bodySize
                    }
                }
            }
            Label {
                Layout.fillWidth: true
                text: "Train shot-to-shot consistency on a blank target with no scoring rings. Keep your group spread below the threshold across 6 series of 10 shots."
                color: Colors.white70
                wrapMode: Text.Wrap
                font.pixelSize: Responsive.bodySize
            }
        }
    }

    Rectangle {
        objectName: "txSpreadStatistics"
        visible: page.spread.showStatistics
        Layout.fillWidth: true
        implicitHeight: stats.implicitHeight + 2 * Responsive.mediumPadding
        radius: Responsive.cardRadius
        color: "#1E1E1E"
        border.color: "#33FFFFFF"
        ColumnLayout {
            id: stats
            anchors.fill: parent
            anchors.margins: Responsive.mediumPadding
            spacing: Responsive.smallPadding
            RowLayout {
                spacing: Responsive.tinyPadding
                MaterialIcon { name: Icons.emojiEvents; size: Responsive.smallIconSize; color: Colors.trophyAmber }
                Label { text: "Statistics"; color: Colors.white; font.bold: true; font.pixelSize: Responsive.subtitleSize }
            }
            RowLayout {
                Layout.fillWidth: true
                Repeater {
                    model: [
                        { value: String(page.spread.totalMatches), label: "Total Matches" },
                        { value: String(page.spread.wins), label: "Wins" },
                        { value: page.spread.winRate, label: "Win Rate" }
                    ]
                    delegate: ColumnLayout {
                        id: figure
                        required property var modelData
                        Layout.fillWidth: true
                        spacing: 0
                        Label {
                            Layout.alignment: Qt.AlignHCenter
                            textFormat: Text.PlainText
                            text: figure.modelData.value
                            color: Colors.white
                            font.bold: true
                            font.pixelSize: Responsive.titleSize
                        }
                        Label {
                            Layout.alignment: Qt.AlignHCenter
                            textFormat: Text.PlainText
                            text: figure.modelData.label
                            color: Colors.white70
                            font.pixelSize: Responsive.smallSize
                        }
                    }
                }
            }
        }
    }

    Label {
        Layout.fillWidth: true
        Layout.topMargin: Responsive.smallPadding
        text: "Select Your Training Level"
        color: Colors.white
        font.bold: true
        font.pixelSize: Responsive.subtitleSize
        wrapMode: Text.Wrap
    }
    Label {
        Layout.fillWidth: true
        text: "Choose a training stage to begin. Complete each level to unlock the next."
        color: Colors.white70
        font.pixelSize: Responsive.bodySize
        wrapMode: Text.Wrap
    }

    // The cards refer to the screen and to each other by id.
    // qmllint disable unqualified
    Repeater {
        id: cards
        model: page.spread.cards
        delegate: StageCardFrame {
            id: card
            required property var modelData
            required property int index
            objectName: "txSpreadStageCard" + index
            stageIndex: modelData.stage
            unlocked: modelData.unlocked
            current: modelData.current
            Accessible.name: modelData.label + (modelData.unlocked ? "" : ", locked")
            KeyNavigation.down: index + 1 < cards.count ? cards.itemAt(index + 1) : null
            KeyNavigation.up: index > 0 ? cards.itemAt(index - 1) : page.backButton
            KeyNavigation.tab: index + 1 < cards.count ? cards.itemAt(index + 1) : page.backButton
            onActiveFocusChanged: if (activeFocus) page.reveal(card)
            onClicked: page.spread.startStage(index)

            RowLayout {
                Layout.fillWidth: true
                spacing: Responsive.smallPadding
                Rectangle {
                    implicitWidth: 1.6 * Responsive.iconSize
                    implicitHeight: implicitWidth
                    radius: 0.5 * Responsive.cardRadius
                    color: Qt.rgba(card.tint.r, card.tint.g, card.tint.b, 0.2)
                    MaterialIcon {
                        anchors.centerIn: parent
                        name: card.unlocked ? Icons.playArrow : Icons.lock
                        size: Responsive.iconSize
                        color: card.tint
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    RowLayout {
                        spacing: Responsive.tinyPadding
                        Label {
                            textFormat: Text.PlainText
                            text: card.modelData.label
                            color: card.unlocked ? Colors.white : StageColors.locked
                            font.bold: true
                            font.pixelSize: Responsive.subtitleSize
                        }
                        Rectangle {
                            visible: card.current
                            implicitWidth: activeText.implicitWidth + Responsive.smallPadding
                            implicitHeight: activeText.implicitHeight + 4
                            radius: height / 2
                            color: Qt.darker(card.tint, 1.8)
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
                        Layout.fillWidth: true
                        textFormat: Text.PlainText
                        text: card.modelData.maxSpread
                        color: Colors.white70
                        font.pixelSize: Responsive.smallSize
                        wrapMode: Text.Wrap
                    }
                    Label {
                        visible: text !== ""
                        textFormat: Text.PlainText
                        text: card.modelData.progress
                        color: card.tint
                        font.bold: true
                        font.pixelSize: Responsive.smallSize
                    }
                }
                MaterialIcon {
                    visible: card.unlocked
                    name: Icons.chevronRight
                    size: Responsive.smallIconSize
                    color: Colors.white70
                }
            }

            Rectangle {
                objectName: "txSpreadPersonalBest"
                visible: card.modelData.personalBest !== ""
                Layout.fillWidth: true
                implicitHeight: best.implicitHeight + Responsive.smallPadding
                radius: 0.5 * Responsive.cardRadius
                color: Qt.rgba(1, 0.76, 0.03, 0.12)
                border.color: Qt.rgba(1, 0.76, 0.03, 0.4)
                ColumnLayout {
                    id: best
                    anchors.fill: parent
                    anchors.margins: Responsive.tinyPadding
                    spacing: 0
                    RowLayout {
                        spacing: Responsive.tinyPadding
                        MaterialIcon { name: Icons.emojiEvents; size: Responsive.smallIconSize; color: Colors.trophyAmber }
                        Label {
                            textFormat: Text.PlainText
                            text: card.modelData.personalBest
                            color: Colors.trophyAmber
                            font.bold: true
                            font.pixelSize: Responsive.smallSize
                        }
                        Label {
                            visible: card.modelData.bestAge !== ""
                            textFormat: Text.PlainText
                            text: "| " + card.modelData.bestAge
                            color: Colors.trophyAmber
                            font.italic: true
                            font.pixelSize: Responsive.smallSize
                        }
                    }
                    Label {
                        visible: text !== ""
                        Layout.fillWidth: true
                        textFormat: Text.PlainText
                        text: card.modelData.remark
                        color: Colors.white70
                        font.italic: true
                        font.pixelSize: Responsive.smallSize
                        wrapMode: Text.Wrap
                    }
                }
            }

            Label {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: card.modelData.description
                color: card.unlocked ? Colors.white70 : StageColors.locked
                font.pixelSize: Responsive.smallSize
                wrapMode: Text.Wrap
            }

            Rectangle {
                objectName: "txSpreadOlympic"
                visible: card.modelData.olympic
                Layout.fillWidth: true
                implicitHeight: olympic.implicitHeight + Responsive.smallPadding
                radius: 0.5 * Responsive.cardRadius
                color: Qt.rgba(0.61, 0.15, 0.69, 0.15)
                border.color: Qt.rgba(0.61, 0.15, 0.69, 0.5)
                ColumnLayout {
                    id: olympic
                    anchors.fill: parent
                    anchors.margins: Responsive.tinyPadding
                    spacing: 2
                    RowLayout {
                        spacing: Responsive.tinyPadding
                        MaterialIcon { name: Icons.militaryTech; size: Responsive.smallIconSize; color: Colors.trophyAmber }
                        Label { text: "Olympic Grouper Challenge"; color: Colors.white; font.bold: true; font.pixelSize: Responsive.smallSize }
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "Win 10 consecutive Champion matches to earn Olympic Grouper status"
                        color: Colors.white70
                        font.pixelSize: Responsive.smallSize
                        wrapMode: Text.Wrap
                    }
                    ProgressBar {
                        Layout.fillWidth: true
                        from: 0
                        to: 1
                        value: card.modelData.olympicFraction
                    }
                    Label {
                        textFormat: Text.PlainText
                        text: card.modelData.olympicText
                        color: Colors.white70
                        font.pixelSize: Responsive.smallSize
                    }
                }
            }
        }
    }
    // qmllint enable unqualified
}

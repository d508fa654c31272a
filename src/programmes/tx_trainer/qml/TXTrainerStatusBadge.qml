import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.Programmes

// The scoring header's TX Trainer badge: the stage chip, then the flame and the streak over the
// stage's requirement, in a lightly tinted box as narrow as its content.
Rectangle {
    id: view
    required property TXTrainerBadgeState badge

    objectName: "txTrainerStatusBadge"
    visible: view.badge.shown
    readonly property color accent: ThemeService.homeScreenColors.accent
    implicitWidth: content.implicitWidth + 2 * Responsive.tinyPadding
    implicitHeight: content.implicitHeight + 2 * Responsive.tinyPadding
    width: implicitWidth
    height: implicitHeight
    radius: 0.5 * Responsive.cardRadius
    color: Qt.rgba(accent.r, accent.g, accent.b, 0.1)
    border.width: 1
    border.color: Qt.rgba(accent.r, accent.g, accent.b, 0.3)

    Row {
        id: content
        anchors.centerIn: parent
        spacing: Responsive.smallPadding

        Rectangle {
            objectName: "txTrainerStageChip"
            anchors.verticalCenter: parent.verticalCenter
            width: stageLabel.implicitWidth + 2 * Responsive.tinyPadding
            height: stageLabel.implicitHeight + Responsive.tinyPadding
            radius: 0.4 * Responsive.cardRadius
            readonly property color tone: view.badge.stageColor
            readonly property color textTone: Colors.readableOn(tone, ThemeService.isDarkMode)
            color: Qt.rgba(tone.r, tone.g, tone.b, 0.2)
            border.width: 1
            border.color: tone
            Label {
                id: stageLabel
                objectName: "txTrainerStageText"
                anchors.centerIn: parent
                text: view.badge.stageText
                textFormat: Text.PlainText
                color: parent.textTone
                font.bold: true
                font.pixelSize: Responsive.captionSize
            }
        }

        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: Responsive.tinyPadding / 2
            readonly property color tone: view.badge.streakActive ? (ThemeService.isDarkMode ? Colors.warningOrange : Colors.deepOrange)
                                                                   : ThemeService.homeScreenColors.textSecondary
            MaterialIcon {
                objectName: "txTrainerFlame"
                anchors.verticalCenter: parent.verticalCenter
                name: Icons.whatshot
                size: Responsive.smallIconSize
                color: parent.tone
            }
            Label {
                objectName: "txTrainerStreakText"
                anchors.verticalCenter: parent.verticalCenter
                text: view.badge.streakText
                textFormat: Text.PlainText
                color: parent.tone
                font.weight: Font.DemiBold
                font.pixelSize: Responsive.smallTextSize
            }
        }
    }
}

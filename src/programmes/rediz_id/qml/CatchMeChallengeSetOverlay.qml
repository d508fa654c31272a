import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.ScoringScreen
import Tarvex.Programmes

// Rediz Id's "Challenge Set!" prompt once the virtual shots are played: their total against the
// target, the shots the shooter has to catch up with, and START, which hands over the match. A
// ScreenPrompt: it opens with the keyboard on START, and Escape and the screen's shortcuts do
// nothing under it.
ScreenPrompt {
    id: prompt
    required property CatchMeProgrammeState programme
    required property HomeScreenState screen
    readonly property CatchMeOverlays overlays: programme.overlays

    objectName: "catchMeChallengeSetOverlay"
    visible: overlays.challengeVisible
    defaultControl: startButton

    Rectangle {
        anchors.fill: parent
        color: Colors.challengeCover
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        preventStealing: true
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 2 * Responsive.mediumPadding
        spacing: Responsive.smallPadding

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 1.5 * Responsive.iconSize + Responsive.mediumPadding
            height: width
            radius: width / 2
            color: Colors.challengeHalo
            MaterialIcon {
                anchors.centerIn: parent
                name: Icons.flag
                size: 1.5 * Responsive.iconSize
                color: Colors.challengeOrange
            }
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Challenge Set!"
            color: Colors.white
            font.bold: true
            font.pixelSize: 1.2 * Responsive.subtitleSize
            font.letterSpacing: 1
        }
        Label {
            objectName: "challengeScoreText"
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: prompt.overlays.challengeScoreText
            color: Colors.challengeOrange
            font.bold: true
            font.pixelSize: Responsive.subtitleSize
        }
        Label {
            objectName: "catchUpText"
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: prompt.overlays.catchUpText
            color: Colors.white80
            font.pixelSize: Responsive.bodySize
        }
        Button {
            id: startButton
            objectName: "challengeStartButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Responsive.buttonWidth
            height: Responsive.buttonHeight
            Accessible.name: "START"
            KeyNavigation.tab: startButton
            KeyNavigation.backtab: startButton
            FocusRing { shown: startButton.visualFocus; inside: true }
            contentItem: Label {
                text: "START"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: Colors.white
                font.bold: true
                font.pixelSize: Responsive.bodySize
                font.letterSpacing: 2
            }
            background: Rectangle {
                radius: 0.75 * Responsive.cardRadius
                color: Colors.startGreen
                opacity: startButton.down ? 0.8 : 1
            }
            onClicked: prompt.overlays.startChallenge()
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.ScoringScreen

// The match-complete overlay: a black cover over the whole screen that takes every press, and on
// it the card with the trophy, "MATCH COMPLETE!", the shooter, the final score against its maximum
// and the button to the certificate, which counts down from 15. The cover keeps the keyboard too
// (a ScreenPrompt): it shows with the focus on its button, Tab stays there while it shows, and
// Escape and the screen's shortcuts do nothing under it. Shown while a popup above the screen (a
// programme's result dialog) holds the keyboard, its button has the screen's focus, which the
// popup hands back when it closes.
ScreenPrompt {
    id: overlay
    required property MatchCompletion completion
    // The final score as shown ("612.4/654.0").
    readonly property string totalText: completion.scoreText

    visible: completion.overlayVisible
    defaultControl: continueButton

    Rectangle {
        anchors.fill: parent
        color: Colors.completeCover
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        preventStealing: true
    }

    Rectangle {
        id: card
        objectName: "matchCompleteCard"
        anchors.centerIn: parent
        width: Math.min(overlay.width - 2 * Responsive.mediumPadding, 9 * Responsive.buttonHeight)
        height: content.implicitHeight + 2 * Responsive.largePadding
        radius: 1.5 * Responsive.cardRadius
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: Colors.slate }
            GradientStop { position: 1.0; color: Colors.sheetDark }
        }

        Column {
            id: content
            anchors.centerIn: parent
            width: parent.width - 2 * Responsive.mediumPadding
            spacing: Responsive.smallPadding

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 2.5 * Responsive.iconSize + Responsive.mediumPadding
                height: width
                radius: width / 2
                color: Colors.whiteGlass
                MaterialIcon {
                    anchors.centerIn: parent
                    name: Icons.emojiEvents
                    size: 2.5 * Responsive.iconSize
                    color: Colors.trophyAmber
                }
            }
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "MATCH COMPLETE!"
                color: Colors.white
                font.family: "ArmyBuster"
                font.bold: true
                font.pixelSize: (Responsive.isPhone ? 1.1 : 1.5) * Responsive.titleSize
                font.letterSpacing: 1.5
            }
            Label {
                objectName: "matchCompleteShooter"
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: overlay.completion.shooterName
                color: Colors.white90
                font.weight: Font.DemiBold
                font.pixelSize: 1.2 * Responsive.subtitleSize
            }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, scoreColumn.implicitWidth + 2 * Responsive.largePadding)
                height: scoreColumn.implicitHeight + 2 * Responsive.smallPadding
                radius: Responsive.cardRadius
                color: Colors.whiteGlass
                border.width: 2
                border.color: Colors.whiteEdge
                Column {
                    id: scoreColumn
                    anchors.centerIn: parent
                    Label {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Final Score"
                        color: Colors.white80
                        font.pixelSize: Responsive.bodySize
                    }
                    Label {
                        objectName: "matchCompleteScore"
                        textFormat: Text.PlainText
                        anchors.horizontalCenter: parent.horizontalCenter
                        // Laid out only once the overlay shows, not at every shot before it.
                        text: overlay.visible ? overlay.totalText : ""
                        color: Colors.white
                        font.bold: true
                        font.pixelSize: (Responsive.isPhone ? 1.5 : 2) * Responsive.titleSize
                    }
                }
            }
            Button {
                id: continueButton
                objectName: "continueToCertificateButton"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, implicitWidth)
                padding: Responsive.smallPadding
                leftPadding: Responsive.mediumPadding
                rightPadding: Responsive.mediumPadding
                Accessible.name: overlay.completion.buttonText
                KeyNavigation.tab: continueButton
                KeyNavigation.backtab: continueButton
                FocusRing { shown: continueButton.visualFocus; inside: true }
                // Narrower than its text, the button wraps the text inside itself.
                contentItem: RowLayout {
                    spacing: Responsive.tinyPadding
                    MaterialIcon {
                        name: Icons.description
                        size: Responsive.smallIconSize
                        color: Colors.slate
                    }
                    Label {
                        objectName: "continueToCertificateText"
                        Layout.fillWidth: true
                        textFormat: Text.PlainText
                        text: overlay.completion.buttonText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        color: Colors.slate
                        font.bold: true
                        font.pixelSize: (Responsive.isPhone ? 1 : 1.1) * Responsive.bodySize
                    }
                }
                background: Rectangle {
                    radius: Responsive.cardRadius
                    color: Colors.white
                    opacity: continueButton.down ? 0.85 : 1
                }
                onClicked: overlay.completion.continueToCertificate()
            }
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Congratulations on completing your match!"
                color: Colors.white70
                font.italic: true
                font.pixelSize: Responsive.smallTextSize
            }
        }
    }
}

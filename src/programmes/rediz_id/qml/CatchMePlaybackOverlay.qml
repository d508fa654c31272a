import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvex.Ui
import Tarvex.ScoringScreen
import Tarvex.Programmes

// Rediz Id's playback cover while the virtual shots are played: a spinning ring, "Setting up
// challenge...", the shot being played and the request not to fire. It takes every press.
Rectangle {
    id: cover
    required property CatchMeProgrammeState programme
    required property HomeScreenState screen
    readonly property CatchMeOverlays overlays: programme.overlays

    objectName: "catchMePlaybackOverlay"
    visible: overlays.playbackVisible
    color: Colors.playbackCover

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        preventStealing: true
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 2 * Responsive.mediumPadding
        spacing: Responsive.smallPadding

        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 1.5 * Responsive.iconSize
            height: width
            running: cover.visible
            Material.accent: Colors.challengeOrange
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Setting up challenge..."
            color: Colors.white
            font.bold: true
            font.pixelSize: Responsive.subtitleSize
            font.letterSpacing: 0.5
        }
        Label {
            objectName: "playbackShotText"
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: cover.overlays.playbackShotText
            color: Colors.challengeOrange
            font.weight: Font.DemiBold
            font.pixelSize: Responsive.bodySize
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Please wait — do not fire"
            color: Colors.white70
            font.pixelSize: Responsive.smallTextSize
        }
    }
}

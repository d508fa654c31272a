import QtQuick
import Tarvex.Ui

// An overlay of the scoring screen that a later part fills: a black 54 % dim over the whole
// screen that takes every press, with the overlay's card centred on it.
Rectangle {
    id: overlay
    property string panelName

    color: Colors.backdrop

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        preventStealing: true
    }

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: Math.min(overlay.width - 2 * Responsive.mediumPadding, 8 * Responsive.buttonHeight)
        height: title.implicitHeight + 2 * Responsive.mediumPadding
        radius: Responsive.cardRadius
        color: ThemeService.homeScreenColors.surface
        Text {
            id: title
            anchors.centerIn: parent
            width: parent.width - 2 * Responsive.smallPadding
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: overlay.panelName
            color: ThemeService.homeScreenColors.textPrimary
            font.pixelSize: Responsive.subtitleSize
            font.weight: Font.DemiBold
        }
    }
}

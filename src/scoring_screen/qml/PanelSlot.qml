import QtQuick
import Tarvex.Ui

// The place of a panel that a later part of the scoring screen fills: it keeps the panel's name
// and condition in the frame and shows a thin labelled band while the panel is missing.
Rectangle {
    id: slot
    // The panel's name, shown in the band.
    property string panelName
    property bool shown: true

    visible: shown
    implicitHeight: shown ? label.implicitHeight + Responsive.tinyPadding : 0
    color: "transparent"
    border.color: ThemeService.homeScreenColors.border
    border.width: 0.5
    radius: 0.25 * Responsive.cardRadius

    Text {
        id: label
        textFormat: Text.PlainText
        anchors.centerIn: parent
        width: parent.width - Responsive.tinyPadding
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: slot.panelName
        color: ThemeService.homeScreenColors.textTertiary
        font.pixelSize: Responsive.captionSize
    }
}

import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// The gold "PRO" label beside the academy's and a programme's title, in the display face: dark
// ink, as white on the gold reads at under 2.2:1.
Rectangle {
    id: badge
    property real fontSize: Responsive.captionSize

    implicitWidth: label.implicitWidth + 2 * Responsive.tinyPadding
    implicitHeight: label.implicitHeight + 0.5 * Responsive.tinyPadding
    radius: 0.25 * Responsive.cardRadius
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: Colors.goldDeep }
        GradientStop { position: 1; color: Colors.goldLight }
    }
    Label {
        id: label
        anchors.centerIn: parent
        text: "PRO"
        color: Colors.textDark
        font.family: "Iceland"
        font.bold: true
        font.letterSpacing: 1.2
        font.pixelSize: badge.fontSize
    }
}

import QtQuick
import Tarvex.Ui

// The 25 m target's phase as a chip: a box in the phase's colour with a small glowing white dot
// and the phase's label beside it.
Rectangle {
    id: chip
    required property string label
    required property color phaseColor

    readonly property real dotSize: 0.5 * Responsive.smallTextSize

    color: chip.phaseColor
    radius: Responsive.cardRadius
    implicitWidth: content.implicitWidth + 2 * Responsive.smallPadding
    implicitHeight: content.implicitHeight + Responsive.tinyPadding

    Row {
        id: content
        anchors.centerIn: parent
        spacing: Responsive.tinyPadding

        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: chip.dotSize * 2
            height: chip.dotSize * 2
            Rectangle {
                // The dot's soft glow.
                anchors.centerIn: parent
                width: chip.dotSize * 1.8
                height: width
                radius: width / 2
                color: Colors.white
                opacity: 0.35
            }
            Rectangle {
                anchors.centerIn: parent
                width: chip.dotSize
                height: width
                radius: width / 2
                color: Colors.white
            }
        }
        Text {
            objectName: "phaseLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: chip.label
            textFormat: Text.PlainText
            color: Colors.white
            font.weight: Font.DemiBold
            font.pixelSize: Responsive.smallTextSize
        }
    }
}

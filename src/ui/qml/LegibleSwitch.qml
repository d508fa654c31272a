import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvex.Ui

// A switch whose state reads on either theme. The style's knob is a light grey on white when off
// and takes the accent when on, which can be as dark as the ground it stands on. Here the track
// is always outlined in a grey that stands out from the theme's ground; on, it fills with
// `checkedColor`; the knob is white with a dark edge, so it shows on a light ground, a dark
// ground and the fill alike, and its side tells the state.
Switch {
    id: control

    property color checkedColor: Material.accent

    readonly property bool darkGround: Material.theme === Material.Dark
    readonly property real trackHeight: Math.round(Responsive.smallIconSize * 0.8)

    indicator: Item {
        implicitWidth: Math.round(control.trackHeight * 1.9)
        implicitHeight: control.trackHeight
        x: control.text.length > 0 ? control.leftPadding : (control.width - width) / 2
        y: (control.height - height) / 2

        Rectangle {
            objectName: "switchTrack"
            anchors.fill: parent
            radius: height / 2
            color: control.checked ? control.checkedColor : "transparent"
            opacity: control.enabled ? 1 : 0.5
            border.width: Math.max(1, Math.round(control.trackHeight / 12))
            border.color: control.darkGround ? Colors.grey400 : Colors.grey600
        }
        Rectangle {
            objectName: "switchKnob"
            readonly property real inset: Math.max(2, Math.round(control.trackHeight / 8))
            width: parent.height - 2 * inset
            height: width
            radius: width / 2
            y: inset
            x: control.checked ? parent.width - width - inset : inset
            color: Colors.white
            border.width: Math.max(1, Math.round(control.trackHeight / 12))
            border.color: Colors.focusRingEdge
            Behavior on x { NumberAnimation { duration: 120 } }
        }
    }
}

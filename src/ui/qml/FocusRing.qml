import QtQuick
import Tarvex.Ui

// The ring around the control that has the keyboard focus: amber with a dark edge, so it shows on
// every background. Put it inside the control and bind `shown` (a control's `visualFocus`, a
// view's `activeFocus`). It draws just outside its parent, or just inside when `inside` is set
// (for a parent that clips).
Rectangle {
    id: ring
    objectName: "focusRing"

    property bool shown: false
    property bool inside: false
    // The corner radius of what the ring goes round.
    property real targetRadius: 0

    readonly property real stroke: Responsive.focusRingWidth

    anchors.fill: parent
    anchors.margins: inside ? 0 : -2 * stroke
    visible: shown
    z: 1000
    color: "transparent"
    radius: inside ? targetRadius : targetRadius + 2 * stroke
    border.width: stroke
    border.color: Colors.focusRingEdge

    // The amber inside a full dark edge: amber reads on dark grounds, the edge on light and
    // middle ones (the grey accent, where amber alone stands below 3:1).
    Rectangle {
        anchors.fill: parent
        anchors.margins: ring.stroke
        color: "transparent"
        radius: Math.max(0, ring.radius - ring.stroke)
        border.width: ring.stroke
        border.color: Colors.focusRing
    }
}

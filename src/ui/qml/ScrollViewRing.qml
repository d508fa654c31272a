import QtQuick
import Tarvex.Ui

// The focus ring of a scrolling view that is a stop of the Tab chain (KeyScrollFlickable,
// KeyScrollList): shown while the view has the focus, just inside the view (for a card that clips
// right at its edge) or just outside it, clear of the text that starts at the view's edge (then
// beside the view, so that its own clip does not cut the ring).
FocusRing {
    id: ring

    required property Item view
    property bool ringInside: true

    readonly property real out: ring.ringInside ? 0 : 2 * ring.stroke
    parent: ring.ringInside ? ring.view : ring.view.parent
    anchors.fill: undefined
    x: (parent === ring.view ? 0 : ring.view.x) - ring.out
    y: (parent === ring.view ? 0 : ring.view.y) - ring.out
    width: ring.view.width + 2 * ring.out
    height: ring.view.height + 2 * ring.out
    shown: ring.view.activeFocus
    inside: ring.ringInside
}

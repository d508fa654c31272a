import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// A vertical Flickable that also scrolls from the keyboard: Up/Down, Page Up/Page Down, Space
// (Shift+Space back), Home and End. It is a stop of the Tab chain and shows the focus ring while
// it has the focus; keys it cannot use (nothing left to scroll) go on to its parents.
Flickable {
    id: view

    // Where the ring goes: just inside the view (for a card that clips right at its edge), or just
    // outside, clear of the text that starts at the view's edge (beside the view, so that its own
    // clip does not cut the ring).
    property bool ringInside: true
    property real ringRadius: 0

    activeFocusOnTab: true
    contentWidth: width
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    Keys.onPressed: event => event.accepted = KeyboardNavigation.scroll(view, event.key, event.modifiers)

    FocusRing {
        id: ring
        readonly property real out: view.ringInside ? 0 : 2 * ring.stroke
        parent: view.ringInside ? view : view.parent
        anchors.fill: undefined
        x: (parent === view ? 0 : view.x) - out
        y: (parent === view ? 0 : view.y) - out
        width: view.width + 2 * out
        height: view.height + 2 * out
        shown: view.activeFocus
        inside: view.ringInside
        targetRadius: view.ringRadius
    }
}

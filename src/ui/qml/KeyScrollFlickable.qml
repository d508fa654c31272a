import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// A vertical Flickable that also scrolls from the keyboard: Up/Down, Page Up/Page Down, Space
// (Shift+Space back), Home and End. It is a stop of the Tab chain and shows the focus ring while
// it has the focus; keys it cannot use (nothing left to scroll) go on to its parents.
Flickable {
    id: view

    // Where the ring goes: just inside the view, or just outside (see ScrollViewRing).
    property bool ringInside: true
    property real ringRadius: 0

    activeFocusOnTab: true
    contentWidth: width
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    Keys.onPressed: event => event.accepted = KeyboardNavigation.scroll(view, event.key, event.modifiers)

    ScrollViewRing {
        view: view
        ringInside: view.ringInside
        targetRadius: view.ringRadius
    }
}

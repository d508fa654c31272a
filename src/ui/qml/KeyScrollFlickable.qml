import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// A vertical Flickable that also scrolls from the keyboard: Up/Down, Page Up/Page Down, Space
// (Shift+Space back), Home and End, from itself or from any control inside it that leaves the key
// unused. It is a stop of the Tab chain only while it holds no control (a text to read), and then
// shows the focus ring while it has the focus: the controls it holds bring it along as the focus
// moves. Keys it cannot use (nothing left to scroll) go on to its parents.
Flickable {
    id: view

    // Where the ring goes: just inside the view, or just outside (see ScrollViewRing).
    property bool ringInside: true
    property real ringRadius: 0

    // Looked at again whenever the focus moves or the content grows or shrinks, before a Tab can
    // count on it.
    property bool holdsControls: false
    function recount() { view.holdsControls = KeyboardNavigation.holdsTabStop(view.contentItem) }
    // Connections, not handlers: a view's own handlers of these signals must not replace them.
    Connections {
        target: view
        function onContentHeightChanged() { view.recount() }
        function onVisibleChanged() { view.recount() }
    }
    Connections {
        target: view.Window.window
        function onActiveFocusItemChanged() { view.recount() }
    }
    Timer {
        interval: 0
        running: true
        onTriggered: view.recount()
    }

    activeFocusOnTab: !view.holdsControls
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

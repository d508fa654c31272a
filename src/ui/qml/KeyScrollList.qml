import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// A vertical ListView of rows to read, not to pick, that scrolls from the keyboard as
// KeyScrollFlickable does: Up/Down, Page Up/Page Down, Space (Shift+Space back), Home and End.
// It is a stop of the Tab chain while it has something to scroll, and shows the focus ring while
// it has the focus; keys it cannot use go on to its parents.
ListView {
    id: view

    property bool ringInside: true
    property real ringRadius: 0

    activeFocusOnTab: view.contentHeight > view.height + 1
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationEnabled: false
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    Keys.onPressed: event => event.accepted = KeyboardNavigation.scroll(view, event.key, event.modifiers)

    ScrollViewRing {
        view: view
        ringInside: view.ringInside
        targetRadius: view.ringRadius
    }
}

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
    // No current row: a list view keeps an unseen highlight on its current row, which glides at
    // 400 px a second to wherever that row goes. A row inserted before it (the score panel's
    // sighting card, growing by thousands of shots) sent it on a glide of minutes, the window
    // drawing a frame at each step.
    currentIndex: -1
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    Keys.onPressed: event => event.accepted = KeyboardNavigation.scroll(view, event.key, event.modifiers)

    ScrollViewRing {
        view: view
        ringInside: view.ringInside
        targetRadius: view.ringRadius
    }
}

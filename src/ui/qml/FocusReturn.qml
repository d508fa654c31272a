import QtQuick
import QtQuick.Templates as T

// Gives the keyboard focus back with its ring when `popup` closes. A closing popup hands the
// focus back to the control that held it before, but as a popup's focus, which the controls do
// not mark: a keyboard user would not see where it went until the next Tab. Declare it inside the
// popup (or beside it):  FocusReturn { popup: dialog }
Item {
    id: back

    // Any popup: the template type, which every style's popups and dialogs derive from.
    required property T.Popup popup

    // Lives in the layer the popup shows in, so that it knows the window's focus.
    parent: popup ? popup.parent : null
    visible: false

    Connections {
        target: back.popup
        // Once the popup has handed the focus back (in the same turn as `closed`).
        function onClosed() { later.restart() }
    }
    Timer {
        id: later
        interval: 0
        onTriggered: {
            const item = back.Window.activeFocusItem
            if (item && item["visualFocus"] === false && !back.popup.visible)
                item.forceActiveFocus(Qt.TabFocusReason)
        }
    }
}

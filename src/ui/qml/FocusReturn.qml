import QtQuick
import QtQuick.Templates as T

// Gives the keyboard focus back with its ring, when `popup` closes, to the control that held it
// when the popup opened. A closing popup hands the focus back itself, but as a popup's focus,
// which the controls do not mark (or, over another popup, to that popup): a keyboard user would
// not see where it went until the next Tab. Where the popup's answer moved the focus on to another
// control (a new screen), it stays there. Declare it inside the popup (or beside it):
//   FocusReturn { popup: dialog }
Item {
    id: back

    // Any popup: the template type, which every style's popups and dialogs derive from.
    required property T.Popup popup

    // Lives in the popup's window, so that it knows the window's focus; never in the overlay,
    // which shows itself while it has any child and then takes the window's mouse presses.
    parent: popup && popup.parent ? popup.parent.Window.contentItem : null
    visible: false

    // What held the keyboard when the popup opened (a popup over another hands the focus back to
    // the popup beneath, not to its control).
    property Item opener: null

    // The popup's own item that holds `item` in the window's overlay, or null outside any popup.
    function layerOf(item) {
        const overlay = T.Overlay.overlay
        for (let at = item; at; at = at.parent) {
            if (at.parent === overlay)
                return at
        }
        return null
    }

    Connections {
        target: back.popup
        function onAboutToShow() { back.opener = back.Window.activeFocusItem }
        // Once the popup has handed the focus back (in the same turn as `closed`).
        function onClosed() { later.restart() }
    }
    Timer {
        id: later
        interval: 0
        onTriggered: {
            const opener = back.opener
            back.opener = null
            if (back.popup.visible)
                return
            const now = back.Window.activeFocusItem
            // A control other than the opener took the keyboard (a text field has no
            // `visualFocus`): it is where the answer led.
            if (now && now !== opener && (now["visualFocus"] !== undefined || now.activeFocusOnTab))
                return
            // Another popup opened while this one was closing (its own focus may still be on its
            // way to its field): the keyboard is that popup's.
            const nowLayer = back.layerOf(now)
            if (opener && nowLayer && nowLayer !== back.layerOf(opener))
                return
            const item = opener && opener.visible && opener.enabled ? opener : now
            if (item && item["visualFocus"] === false) {
                // Only a new focus carries the reason that marks it: one the popup already gave
                // back is taken once more.
                item.focus = false
                item.forceActiveFocus(Qt.TabFocusReason)
            }
        }
    }
}

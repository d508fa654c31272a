import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// A menu that the keyboard works as it does every other popup: it keeps the keyboard while it is
// open (Escape or a press outside closes it; the screen stays in full view behind it), it opens with
// its first entry marked, so that the arrows start from an entry the user sees, and on closing the
// focus goes back, marked, to the control that opened it. Its entries are LegibleMenuItems (the
// style marks the entry under the keys with a faint tint, 1.9:1 on a light menu).
Menu {
    id: menu

    modal: true
    dim: false
    onOpened: menu.markFirstEntry()

    // The first entry that can take the keyboard has it, with its ring.
    function markFirstEntry() {
        for (let i = 0; i < menu.count; ++i) {
            const entry = menu.itemAt(i)
            if (entry && entry.visible && entry.enabled && entry.focusPolicy !== Qt.NoFocus) {
                entry.forceActiveFocus(Qt.TabFocusReason)
                return
            }
        }
    }

    // Not a child: every item declared inside a menu becomes one of its entries.
    readonly property FocusReturn focusReturn: FocusReturn { popup: menu }
}

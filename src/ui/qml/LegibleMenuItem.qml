import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// An entry of a LegibleMenu: the entry under the keys takes the focus ring (inside it, as the
// entries stand edge to edge), where the style draws only a faint tint.
MenuItem {
    id: entry
    FocusRing { shown: entry.visualFocus || entry.highlighted && entry.activeFocus; inside: true }
}

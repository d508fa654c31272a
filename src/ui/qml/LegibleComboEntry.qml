import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvex.Ui

// An entry of a LegibleComboBox's open list; a view that draws its entries itself sets their
// `contentItem` and keeps this frame. One entry is lit at a time: the one the keys (or, until the
// keys move, the pointer) stand on, ringed (inside it, as the entries stand edge to edge). The
// style would light the entry under the pointer too, with a faint tint at 1.4:1 beside the
// keyboard's; the current entry is bold.
MenuItem {
    id: entry

    required property int index
    // The box whose list this entry is in.
    required property ComboBox box

    width: ListView.view ? ListView.view.width : implicitWidth
    font.bold: entry.box.currentIndex === entry.index
    Material.foreground: entry.box.Material.theme === Material.Dark ? Colors.white : Colors.textDark
    highlighted: entry.box.highlightedIndex === entry.index
    hoverEnabled: entry.box.hoverEnabled
    // No tint under the pointer: the box moves its highlight to the entry the pointer is on.
    background: Rectangle {
        implicitHeight: entry.Material.menuItemHeight
        color: "transparent"
    }
    FocusRing { shown: entry.highlighted && entry.box.popup.visible; inside: true }
}

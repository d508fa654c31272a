import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvex.Ui

// A drop-down list that reads on either theme. The style marks the entry under the keys with a
// faint tint (1.5:1 on a light list, 2:1 on a dark one) and writes the current entry in the
// accent, which can be as dark as the list: here the list's paper and its text follow the box's
// theme, the current entry is bold, and the entry under the keys takes the focus ring (inside
// it, as the entries stand edge to edge). The closed box carries the ring too.
ComboBox {
    id: control

    readonly property bool darkGround: Material.theme === Material.Dark

    popup.background: Rectangle {
        radius: 2
        color: control.darkGround ? Colors.cardDark : Colors.white
        border.width: 1
        border.color: control.darkGround ? Colors.grey600 : Colors.grey300
    }

    delegate: MenuItem {
        id: entry
        required property int index
        required property var modelData
        objectName: "comboEntry" + entry.index
        width: ListView.view ? ListView.view.width : implicitWidth
        text: control.textRole ? entry.modelData[control.textRole] : entry.modelData // qmllint disable unqualified
        font.bold: control.currentIndex === entry.index // qmllint disable unqualified
        Material.foreground: control.darkGround ? Colors.white : Colors.textDark // qmllint disable unqualified
        highlighted: control.highlightedIndex === entry.index // qmllint disable unqualified
        hoverEnabled: control.hoverEnabled // qmllint disable unqualified
        FocusRing { shown: entry.highlighted && control.popup.visible; inside: true } // qmllint disable unqualified
    }

    // Also while the list is open: the box keeps the keyboard then, and its ring says so.
    FocusRing { shown: control.visualFocus }
}

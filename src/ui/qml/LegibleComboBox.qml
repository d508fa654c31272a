import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvex.Ui

// A drop-down list that reads on either theme. The style marks the entry under the keys with a
// faint tint (1.5:1 on a light list, 2:1 on a dark one) and writes the current entry in the
// accent, which can be as dark as the list: here the list's paper and its text follow the box's
// theme, and its entries are LegibleComboEntry's (one lit and ringed, the current one bold). The
// closed box carries the ring too. The open list is as high as a whole number of its entries:
// opened on one of its last entries (scrolled to its end), no entry stands half under its top.
ComboBox {
    id: control

    readonly property bool darkGround: Material.theme === Material.Dark
    // The open list's greatest height (the window's, by default).
    property real listMaxHeight: control.Window.height - control.popup.topMargin - control.popup.bottomMargin

    popup.height: {
        const list = control.popup.contentItem
        const padding = control.popup.topPadding + control.popup.bottomPadding
        const rows = list ? list.count : 0
        const all = list ? list.contentHeight + padding : 0
        if (rows < 1 || all <= control.listMaxHeight)
            return all
        const row = (all - padding) / rows
        return Math.max(1, Math.floor((control.listMaxHeight - padding) / row)) * row + padding
    }

    popup.background: Rectangle {
        radius: 2
        color: control.darkGround ? Colors.cardDark : Colors.white
        border.width: 1
        border.color: control.darkGround ? Colors.grey600 : Colors.grey300
    }

    delegate: LegibleComboEntry {
        id: entry
        required property var modelData
        box: control // qmllint disable unqualified
        objectName: "comboEntry" + entry.index
        text: control.textRole ? entry.modelData[control.textRole] : entry.modelData // qmllint disable unqualified
    }

    // Also while the list is open: the box keeps the keyboard then, and its ring says so. Inside
    // where what holds the box clips at its edge.
    property bool ringInside: false
    FocusRing { shown: control.visualFocus; inside: control.ringInside }
}

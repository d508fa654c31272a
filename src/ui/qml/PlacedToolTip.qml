import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// The tip of the control it is declared in, shown while that control has the keyboard's focus
// (marked) or the pointer, and placed below it (`side: Qt.AlignBottom`) or to its left
// (`Qt.AlignLeft`) rather than above it, where it would cover the heading over the control (the
// first control of a sheet, which takes the focus as the sheet opens).
//   Button { PlacedToolTip { text: "What it does" } }
ToolTip {
    id: tip

    property int side: Qt.AlignBottom
    // A Control (its `visualFocus` and `hovered`), declared as what the tip's parent is.
    readonly property var control: tip.parent

    // Gone at once with the focus or the pointer, not faded out over the next control's look.
    exit: null
    visible: tip.text !== "" && !!tip.control && tip.control.visible && (tip.control.visualFocus || tip.control.hovered)
    x: !tip.control ? 0
       : tip.side === Qt.AlignLeft ? -tip.implicitWidth - Responsive.tinyPadding : (tip.control.width - tip.implicitWidth) / 2
    y: !tip.control ? 0
       : tip.side === Qt.AlignLeft ? (tip.control.height - tip.implicitHeight) / 2 : tip.control.height + Responsive.tinyPadding
}

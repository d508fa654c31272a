import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// The tip of the control it is declared in, shown for a few seconds as that control takes the
// keyboard's focus (marked) or the pointer, gone with them or with its page (a page pushed over
// it), and placed below it (`side: Qt.AlignBottom`) or to its left (`Qt.AlignLeft`) rather than
// above it, where it would cover the heading over the control (the first control of a sheet,
// which takes the focus as the sheet opens).
//   Button { PlacedToolTip { text: "What it does" } }
ToolTip {
    id: tip

    property int side: Qt.AlignBottom
    // A Control (its `visualFocus` and `hovered`), declared as what the tip's parent is.
    readonly property var control: tip.parent

    // Gone at once with the focus or the pointer, not faded out over the next control's look.
    exit: null
    // It names its control and then goes: resting on a bar's button (the Back a screen opens on,
    // or under a pointer left where the last screen's button was), it would stay over the heading
    // below. The focus or the pointer coming to the control anew shows it again.
    timeout: 4000
    visible: tip.text !== "" && !!tip.control && tip.control.visible && (tip.control.visualFocus || tip.control.hovered)
    x: !tip.control ? 0
       : tip.side === Qt.AlignLeft ? -tip.implicitWidth - Responsive.tinyPadding : (tip.control.width - tip.implicitWidth) / 2
    y: !tip.control ? 0
       : tip.side === Qt.AlignLeft ? (tip.control.height - tip.implicitHeight) / 2 : tip.control.height + Responsive.tinyPadding
}

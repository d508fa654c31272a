import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// One action of the app bar in its frame: a faint white fill and border, rounded. A frame that is
// itself the action (`actionable`) takes a tap, and from the keyboard the focus, with its ring, and
// Space or Return: each is `activated`.
Rectangle {
    id: frame
    default property alias content: holder.data
    property real padding: Responsive.tinyPadding
    property bool actionable: false
    // False when what the frame holds takes the taps itself.
    property bool takesTaps: actionable
    // The action's name, shown in a tip on focus or hover where the frame shows no label of its own.
    property string tip: ""
    signal activated()

    implicitWidth: holder.childrenRect.width + 2 * padding
    implicitHeight: holder.childrenRect.height + 2 * padding
    radius: 0.5 * Responsive.cardRadius
    color: Qt.rgba(1, 1, 1, 26 / 255)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 77 / 255)

    activeFocusOnTab: actionable
    Keys.onPressed: event => {
        if (!frame.actionable || (event.key !== Qt.Key_Space && event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter))
            return
        event.accepted = true
        if (!event.isAutoRepeat)
            frame.activated()
    }
    TapHandler { enabled: frame.actionable && frame.takesTaps; onTapped: frame.activated() }
    FocusRing { shown: frame.activeFocus && frame.actionable; targetRadius: frame.radius }
    HoverHandler { id: hover; enabled: frame.tip !== "" }
    ToolTip.visible: frame.tip !== "" && ((frame.activeFocus && frame.actionable) || hover.hovered)
    ToolTip.text: frame.tip

    Item {
        id: holder
        x: frame.padding
        y: frame.padding
        width: childrenRect.width
        height: childrenRect.height
    }
}

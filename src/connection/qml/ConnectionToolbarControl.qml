import QtQuick
import Tarvex.Connection

// The connection wing's control in the toolbar: the target status box, whose tap opens the quick
// menu at the box (the connection settings panel hangs under it too).
ConnectionStatusBox {
    id: control
    required property ConnectionWing part
    property var screen: null

    controls: control.part.menus.controls
    onTapped: anchor => control.part.quickMenuRequested(anchor)
    Component.onCompleted: control.part.statusBox = control.box
}

import QtQuick
import Tarvex.Ui
import Tarvex.Connection
import Tarvex.ScoringScreen

// The connection wing's control in the app bar: the connection-mode badge in its frame. A tap on
// the badge, or Space or Return on the frame, opens the connection dropdown under the frame.
AppBarAction {
    id: frame
    objectName: "connectionBadgeFrame"
    required property ConnectionWing part
    property var screen: null

    actionable: true
    takesTaps: false
    padding: 0.5 * Responsive.tinyPadding
    onActivated: frame.part.dropdownRequested(frame)
    Component.onCompleted: frame.part.badge = frame

    ConnectionModeBadge {
        controls: frame.part.menus.controls
        connected: frame.part.link.isConnected
        onTapped: frame.part.dropdownRequested(frame)
    }
}

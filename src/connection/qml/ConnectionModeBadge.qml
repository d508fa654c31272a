import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.Connection

// The app bar's badge of how the target is reached: a live dot (green connected, red not), the
// mode's icon and label on the mode's colour while connected, or "OFFLINE" with a Wi-Fi-off icon,
// and a chevron. A tap asks for the connection dropdown (`tapped`, with the badge as anchor).
Rectangle {
    id: badge
    required property ConnectionControls controls
    required property bool connected
    signal tapped(Item anchor)

    objectName: "connectionModeBadge"
    implicitWidth: badgeRow.implicitWidth + Responsive.smallPadding * 2
    implicitHeight: badgeRow.implicitHeight + Responsive.tinyPadding * 2
    radius: height / 2
    color: badge.connected ? modeIcon.modeColor : "transparent"
    border.width: 1
    border.color: badge.connected ? modeIcon.modeColor : Colors.grey600
    Behavior on color { ColorAnimation { duration: 200 } }

    Row {
        id: badgeRow
        anchors.centerIn: parent
        spacing: Responsive.tinyPadding
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: Responsive.tinyPadding * 1.5
            height: width
            radius: width / 2
            color: badge.connected ? Colors.liveGreen : Colors.stopRed
            border.width: 2
            border.color: Qt.rgba(color.r, color.g, color.b, 0.4)
            Behavior on color { ColorAnimation { duration: 200 } }
        }
        NetworkModeIcon {
            id: modeIcon
            anchors.verticalCenter: parent.verticalCenter
            visible: badge.connected
            mode: badge.controls.liveModeKey
            color: Colors.white
            size: Responsive.smallIconSize * 0.8
        }
        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: !badge.connected
            name: Icons.wifiOff
            color: Colors.grey300
            size: Responsive.smallIconSize * 0.8
        }
        Label {
            objectName: "connectionModeText"
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: badge.connected ? badge.controls.liveModeLabel : "OFFLINE"
            color: Colors.white
            font.weight: Font.Bold
            font.pixelSize: Responsive.captionSize
        }
        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: Icons.expandMore
            color: Colors.white
            size: Responsive.smallIconSize * 0.7
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: badge.tapped(badge)
    }
}

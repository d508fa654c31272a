import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.Connection
import Tarvex.ScoringScreen

// One saved default target in the picker: the icon and colour of its last network mode, its name,
// the mode and when it was last connected, and a forward arrow.
ItemDelegate {
    id: row
    required property var modelData
    required property int index
    objectName: "defaultTargetRow" + index
    focusPolicy: Qt.StrongFocus
    Accessible.name: row.modelData.name
    FocusRing { shown: row.visualFocus; inside: true; targetRadius: 0.5 * Responsive.cardRadius }
    background: Rectangle {
        color: row.modelData.background
        border.color: row.modelData.border
        radius: 0.5 * Responsive.cardRadius
    }
    contentItem: Row {
        spacing: Responsive.smallPadding
        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: row.modelData.icon === DefaultTargetPicker.Tethering ? Icons.wifiTethering
                : row.modelData.icon === DefaultTargetPicker.Router ? Icons.router
                : row.modelData.icon === DefaultTargetPicker.Network ? Icons.lan : Icons.hub
            size: Responsive.iconSize
            color: row.modelData.colour
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: row.availableWidth - 2 * (Responsive.iconSize + Responsive.smallPadding)
            Label {
                width: parent.width
                text: row.modelData.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Colors.white
                font.weight: Font.DemiBold
                font.pixelSize: Responsive.bodySize
            }
            Label {
                textFormat: Text.PlainText
                width: parent.width
                text: row.modelData.modeLabel + " · " + row.modelData.lastConnected
                elide: Text.ElideRight
                color: Colors.grey300
                font.pixelSize: Responsive.smallTextSize
            }
        }
        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: Icons.arrowForward
            size: Responsive.iconSize
            color: Colors.white
        }
    }
}

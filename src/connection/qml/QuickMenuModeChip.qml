import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// One network mode in the quick menu, display only: highlighted in the mode's colour when it is
// the selected or the live mode, with a green dot under the live one.
Rectangle {
    id: chip
    required property string mode
    required property string label
    property bool highlighted: false
    property bool live: false

    implicitWidth: chipColumn.implicitWidth + Responsive.smallPadding
    implicitHeight: chipColumn.implicitHeight + Responsive.tinyPadding * 2
    radius: Responsive.tinyPadding * 1.5
    color: chip.highlighted ? Qt.rgba(chipIcon.modeColor.r, chipIcon.modeColor.g, chipIcon.modeColor.b, 0.15)
                            : Qt.rgba(1, 1, 1, 0.04)
    border.width: chip.highlighted ? 1.5 : 1
    border.color: chip.highlighted ? chipIcon.modeColor : Qt.rgba(1, 1, 1, 0.12)

    Column {
        id: chipColumn
        anchors.centerIn: parent
        spacing: Responsive.tinyPadding / 2
        NetworkModeIcon {
            id: chipIcon
            anchors.horizontalCenter: parent.horizontalCenter
            mode: chip.mode
            color: chip.highlighted ? chipIcon.modeColor : Qt.rgba(1, 1, 1, 0.4)
            size: Responsive.smallIconSize * 0.8
        }
        Label {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: chip.label
            // Lighter than the icon: as text on the dark card the mode's colour is too dark.
            color: chip.highlighted ? Qt.tint(chipIcon.modeColor, Colors.white70) : Colors.white70
            font.pixelSize: Responsive.captionSize
            font.weight: Font.DemiBold
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: chip.live
            width: Responsive.tinyPadding
            height: width
            radius: width / 2
            color: Colors.liveGreen
        }
    }
}

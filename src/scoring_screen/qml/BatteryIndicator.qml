import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.ScoringScreen

// The host battery in the app bar: a drawn battery filled by its bars, in the colour of its
// charge (blue while charging), and the level. Nothing at all on a machine without a battery.
Item {
    id: indicator
    required property BatteryStatus battery
    readonly property color toneColor: {
        switch (battery.tone) {
        case BatteryStatus.Charging: return Colors.infoBlue
        case BatteryStatus.Green: return Colors.startGreen
        case BatteryStatus.Orange: return Colors.warningOrange
        default: return Colors.stopRed
        }
    }

    visible: battery.present
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    Row {
        id: row
        spacing: Responsive.tinyPadding
        Item {
            width: 0.9 * Responsive.smallIconSize
            height: 0.5 * Responsive.smallIconSize
            anchors.verticalCenter: parent.verticalCenter
            Rectangle {
                id: body
                width: parent.width - 2
                height: parent.height
                radius: 2
                color: "transparent"
                border.width: 1.5
                border.color: indicator.toneColor
                Rectangle {
                    x: 2.5
                    y: 2.5
                    height: body.height - 5
                    width: (body.width - 5) * indicator.battery.fill
                    color: indicator.toneColor
                }
            }
            Rectangle {
                x: body.width
                width: 2
                height: body.height / 2
                anchors.verticalCenter: body.verticalCenter
                color: indicator.toneColor
            }
            Text {
                anchors.centerIn: body
                visible: indicator.battery.charging
                text: "\u26a1"
                color: Colors.white
                font.pixelSize: body.height
            }
        }
        Text {
            objectName: "batteryLevel"
            textFormat: Text.PlainText
            text: indicator.battery.levelText
            color: Colors.white
            font.pixelSize: Responsive.captionSize
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    HoverHandler { id: hover }
    TapHandler { id: press; longPressThreshold: 0.5 }
    ToolTip.visible: hover.hovered || press.pressed
    ToolTip.text: battery.tooltip
}

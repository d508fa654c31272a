import QtQuick
import QtQuick.Controls
import Tarvex.Shell

// The sun/moon button that flips the scoring screen's light/dark choice, turning half a turn with
// an elastic overshoot.
Item {
    id: button
    objectName: "themeToggleButton"

    property real iconSize: Responsive.smallIconSize * 0.9
    property real padding: Responsive.tinyPadding
    property color iconColor: "white"
    // 1 at rest in dark mode, 0 in light mode.
    property real turn: ThemeService.isDarkMode ? 1 : 0

    implicitWidth: iconSize + 2 * padding
    implicitHeight: iconSize + 2 * padding

    ToolTip.visible: area.containsMouse
    ToolTip.text: ThemeService.toggleTooltip

    Behavior on turn {
        enabled: ThemeService.isInitialized
        NumberAnimation { duration: 600; easing.type: Easing.OutElastic }
    }

    MaterialIcon {
        anchors.centerIn: parent
        name: ThemeService.isDarkMode ? "\ue430" : "\uef5e" // wb_sunny / nightlight_round
        size: button.iconSize
        color: button.iconColor
        rotation: button.turn * 180
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: ThemeService.pressToggleButton()
    }

    Connections {
        target: ThemeService
        function onNotice(text, durationMs) { button.ToolTip.show(text, durationMs) }
    }
}

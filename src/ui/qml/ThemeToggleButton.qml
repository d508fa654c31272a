import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// The sun/moon button that flips the scoring screen's light/dark choice, turning half a turn with
// an elastic overshoot.
Item {
    id: button
    objectName: "themeToggleButton"

    property real iconSize: Responsive.smallIconSize * 0.9
    property real padding: Responsive.tinyPadding
    property color iconColor: Colors.white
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
        name: ThemeService.isDarkMode ? Icons.wbSunny : Icons.nightlightRound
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

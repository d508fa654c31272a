import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvex.Ui
import Tarvex.ScoringScreen

// "Show Sighting Shots" in the match phase, while the current series holds sighting shots.
Row {
    id: toggle
    required property PhaseControls controls

    visible: controls.sightingToggleVisible
    spacing: Responsive.smallPadding

    Label {
        anchors.verticalCenter: parent.verticalCenter
        text: "Show Sighting Shots"
        color: ThemeService.homeScreenColors.textPrimary
        font.pixelSize: Responsive.bodySize
    }
    Switch {
        id: control
        objectName: "sightingSwitch"
        anchors.verticalCenter: parent.verticalCenter
        scale: Responsive.isPhone ? 0.8 : 1
        checked: toggle.controls.showSightingShots
        Material.accent: Colors.slate
        Accessible.name: "Show Sighting Shots"
        onToggled: {
            toggle.controls.setShowSightingShots(control.checked)
            control.checked = Qt.binding(() => toggle.controls.showSightingShots)
        }
    }
}

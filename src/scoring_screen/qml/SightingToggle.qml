import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.ScoringScreen

// "Show Sighting Shots" in the match phase, while the current series holds sighting shots. Given
// less width than it asks for, its words wrap beside the switch, which keeps its whole size.
RowLayout {
    id: toggle
    required property PhaseControls controls

    visible: controls.sightingToggleVisible
    spacing: Responsive.smallPadding

    Label {
        Layout.fillWidth: true
        Layout.maximumWidth: implicitWidth
        wrapMode: Text.Wrap
        text: "Show Sighting Shots"
        color: ThemeService.homeScreenColors.textPrimary
        font.pixelSize: Responsive.bodySize
    }
    LegibleSwitch {
        id: control
        objectName: "sightingSwitch"
        checked: toggle.controls.showSightingShots
        checkedColor: Colors.slate
        Accessible.name: "Show Sighting Shots"
        FocusRing { shown: control.visualFocus; inside: true; targetRadius: height / 2 }
        onToggled: {
            toggle.controls.setShowSightingShots(control.checked)
            control.checked = Qt.binding(() => toggle.controls.showSightingShots)
        }
    }
}

import QtQuick
import Tarvex.Ui
import Tarvex.ScoringScreen

// The timer bar's "Skip to Next Phase": shown in preparation and sighting outside finals, greyed
// out in competition mode. The match flow acts only in sighting.
ClockButton {
    id: skip
    objectName: "skipPhaseButton"
    required property MatchClock clock
    required property MatchFlow match
    property bool controlsEnabled: true

    visible: skip.clock.showSkipPhase
    enabled: skip.controlsEnabled
    opacity: enabled ? 1 : 0.4
    iconName: Icons.skipNext
    fill: Colors.slate
    toolTipText: "Skip to Next Phase"
    Accessible.name: "Skip to Next Phase"
    onClicked: skip.match.skipPhase()
}

import QtQuick
import Tarvex.Simulations

// The duel's panel under the scoring header: the gap bar, while this screen's duel runs.
Item {
    id: panel
    objectName: "shadowMatchDuelPanel"

    required property ShadowMatchDuel programme
    // The scoring screen's state (unused: the bar follows the duel alone).
    property var screen: null

    visible: panel.programme.started
    implicitHeight: visible ? gapBar.implicitHeight : 0

    ShadowMatchGapBar {
        id: gapBar
        width: parent.width
        gap: panel.programme.gap
    }
}

import QtQuick
import Tarvex.Ui

// The glyph of a network mode ("direct", "range", "lan", or "" for none) in the mode's colour;
// grey when dimmed or without a mode.
MaterialIcon {
    id: icon
    property string mode
    property bool dimmed: false
    readonly property color modeColor: icon.mode === "direct" ? Colors.modeDirect
                                     : icon.mode === "range" ? Colors.modeRange
                                     : icon.mode === "lan" ? Colors.modeLan : Colors.grey500

    name: icon.mode === "direct" ? Icons.wifiTethering
        : icon.mode === "range" ? Icons.router
        : icon.mode === "lan" ? Icons.lan : Icons.hub
    color: icon.dimmed ? Colors.grey500 : icon.modeColor
}

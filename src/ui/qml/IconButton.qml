import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvex.Ui

// A tool button that shows one icon glyph (`glyph`, a name from Icons) and marks the keyboard's
// focus with the focus ring (the style marks it only by a faint tint). Name it for a screen
// reader with Accessible.name.
ToolButton {
    id: button

    property string glyph
    property color glyphColor: Material.foreground

    contentItem: MaterialIcon {
        name: button.glyph
        size: Responsive.smallIconSize
        color: button.glyphColor
        opacity: button.enabled ? 1 : 0.38
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    FocusRing { shown: button.visualFocus; inside: true; targetRadius: Math.min(button.width, button.height) / 2 }
    // An icon alone: its name shows in a tip on focus or hover.
    ToolTip.visible: button.Accessible.name !== "" && (button.visualFocus || button.hovered)
    ToolTip.text: button.Accessible.name
}

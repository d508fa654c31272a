import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// A dialog's flat text button ("Cancel", "OK") that shows the keyboard's focus with the focus
// ring: the style marks it only by a faint tint.
Button {
    id: button
    flat: true
    font.capitalization: Font.MixedCase
    FocusRing { shown: button.visualFocus; inside: true; targetRadius: 2 }
}

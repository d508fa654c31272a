import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvex.Ui

// A text field whose hint reads as well as its text on the theme it stands on: the style's own
// hint colour is too faint for WCAG AA on either theme.
TextField {
    placeholderTextColor: Material.theme === Material.Dark ? Colors.white70 : Colors.grey600
}

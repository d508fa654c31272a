import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvex.Ui

// A text field whose hint reads as well as its text on the theme it stands on (the style's own
// hint colour is too faint for WCAG AA on either theme), and that shows where the keyboard is
// with the focus ring: the style marks a focused field by its caret and a thicker underline, which
// hardly stand out from the field's own line. The ring is drawn just inside the field, so that a
// list or a sheet that clips keeps it whole; `ringInside: false` draws it just outside.
TextField {
    id: field

    property bool ringInside: true
    // The corner radius of the field's own ground, which the ring follows.
    property real ringRadius: 2

    // The style draws the text from the field's very edge: the ring drawn inside would cover its
    // first letter, so the text starts clear of it (a field that pads itself keeps its own).
    leftPadding: field.ringInside ? 2 * Responsive.focusRingWidth + Responsive.tinyPadding / 2 : 0
    rightPadding: field.ringInside ? 2 * Responsive.focusRingWidth + Responsive.tinyPadding / 2 : 0

    placeholderTextColor: Material.theme === Material.Dark ? Colors.white70 : Colors.grey600

    FocusRing { shown: field.activeFocus; inside: field.ringInside; targetRadius: field.ringRadius }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import Tarvex.Ui

// A button filled in a colour of its own, with white text and icon, that shows the keyboard's
// focus with the focus ring. The style's highlighted button takes the accent of where it stands,
// which on the application's dark theme is a pale blue under white text (1.6:1): `fill` names a
// colour dark enough under white (Colors.deepBlue, slate, successGreen, danger, deepOrange).
// A toggle that is filled only while chosen binds `highlighted` (the plain button otherwise).
Button {
    id: button

    property color fill: Colors.lightAccent
    // The ring stands just inside the button (for a list or a sheet that clips), or just outside
    // where there is room round it.
    property bool ringInside: true

    highlighted: true
    Material.accent: button.fill

    contentItem: IconLabel {
        spacing: button.spacing
        mirrored: button.mirrored
        display: button.display
        icon: button.icon
        text: button.text
        font: button.font
        color: !button.enabled ? button.Material.hintTextColor : button.highlighted ? Colors.white : button.Material.foreground
    }

    // Drawn here rather than by the style, whose highlighted fill gives way to a background set
    // round the button (a light dialog's card) and is drawn through an elevation layer.
    background: Rectangle {
        implicitWidth: 64
        implicitHeight: button.Material.buttonHeight
        y: button.topInset
        height: button.height - button.topInset - button.bottomInset
        radius: 2
        color: !button.enabled ? button.Material.buttonDisabledColor
                               : button.highlighted ? button.fill : button.flat ? "transparent" : button.Material.buttonColor
    }

    FocusRing { shown: button.visualFocus; inside: button.ringInside; targetRadius: 2 }
}

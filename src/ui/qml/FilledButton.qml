import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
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
    // A background set round the button (a light dialog's card) would take the accent's place.
    Material.background: button.highlighted ? button.fill : undefined

    FocusRing { shown: button.visualFocus; inside: button.ringInside; targetRadius: 2 }
}

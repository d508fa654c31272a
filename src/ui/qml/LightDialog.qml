import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvex.Ui

// A dialog drawn light over the application's dark window. The window runs Qt's dark theme, and a
// dialog takes its theme from there: a light card would then hold the dark theme's white texts
// and a dark one the slate texts meant for white. This one takes the light theme and its accent
// whole (its texts, fields, buttons and switches), on a white card, its title as plain text.
Dialog {
    id: dialog

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    Material.theme: Material.Light
    Material.accent: Colors.lightAccent
    Material.foreground: Colors.textDark
    header: DialogTitle { text: dialog.title }
    background: Rectangle {
        color: Colors.white
        radius: Responsive.cardRadius / 2
    }
}

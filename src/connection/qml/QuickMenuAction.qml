import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// One action of the connection quick menu: an icon above its label, in the action's colour.
ItemDelegate {
    id: action
    property string glyph
    property color tint: Colors.modeDirect
    focusPolicy: Qt.StrongFocus
    topPadding: Responsive.tinyPadding
    bottomPadding: Responsive.tinyPadding
    FocusRing { shown: action.visualFocus; inside: true }
    contentItem: Column {
        spacing: Responsive.tinyPadding / 2
        MaterialIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: action.glyph
            color: action.tint
            size: Responsive.smallIconSize
        }
        Label {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: action.text
            color: Colors.white
            font.pixelSize: Responsive.captionSize
        }
    }
}

import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// The floating Start Match button of a position's sighting, in the position's colour.
RoundButton {
    id: fab
    required property color positionColor

    objectName: "startMatchButton"
    padding: Responsive.smallPadding
    leftPadding: Responsive.mediumPadding
    rightPadding: Responsive.mediumPadding
    radius: height / 2
    font.capitalization: Font.MixedCase
    Accessible.name: "Start Match"
    FocusRing { shown: fab.visualFocus; inside: true }
    contentItem: Row {
        spacing: Responsive.tinyPadding
        MaterialIcon {
            name: Icons.playArrow
            size: Responsive.smallIconSize
            color: Colors.white
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            text: "Start Match"
            color: Colors.white
            font.family: "Iceland"
            font.bold: true
            font.pixelSize: Responsive.bodySize
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    background: Rectangle {
        radius: fab.radius
        color: fab.positionColor
        opacity: fab.down ? 0.8 : 1.0
    }
}

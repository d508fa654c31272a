import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// One custom series time of the 25 m start dialog: the chosen one blue and bold, the others grey.
AbstractButton {
    id: chip
    required property string label
    required property bool selected

    focusPolicy: Qt.StrongFocus
    padding: Responsive.smallPadding
    implicitWidth: implicitContentWidth + leftPadding + rightPadding

    background: Rectangle {
        radius: height / 2
        color: chip.selected ? Colors.customBlue : Colors.chipGrey
    }
    FocusRing {
        shown: chip.visualFocus
        targetRadius: chip.height / 2
    }
    contentItem: Text {
        text: chip.label
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: Colors.white
        font.weight: chip.selected ? Font.Bold : Font.Normal
        font.pixelSize: Responsive.smallTextSize
    }
}

import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// One event the connected target can run, as a chip; the suggested one is highlighted in dark
// slate with a bold label and a recommend mark.
Button {
    id: chip
    required property string modelData
    required property int index
    property bool recommended: false
    objectName: "wrongTargetEvent" + index
    text: chip.modelData
    font.capitalization: Font.MixedCase
    font.weight: chip.recommended ? Font.Bold : Font.Normal
    font.pixelSize: Responsive.smallTextSize
    leftPadding: Responsive.smallPadding
    rightPadding: Responsive.smallPadding
    topPadding: Responsive.tinyPadding
    bottomPadding: Responsive.tinyPadding
    FocusRing { shown: chip.visualFocus; inside: true }
    background: Rectangle {
        radius: height / 2
        color: chip.recommended ? Qt.rgba(0.22, 0.25, 0.32, 0.15) : Colors.grey300
        border.width: chip.recommended ? 2 : 0
        border.color: Colors.slate
    }
    contentItem: Row {
        spacing: Responsive.tinyPadding
        Label {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            font: chip.font
            color: Colors.textDark
        }
        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: chip.recommended
            name: Icons.recommend
            color: Colors.slate
            size: Responsive.smallIconSize * 0.8
        }
    }
}

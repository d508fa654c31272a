import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// One numbered step of the troubleshooting dialog: the number in a small dark circle, the text beside it.
Row {
    id: step
    required property int index
    required property string modelData

    spacing: Responsive.smallPadding

    Rectangle {
        width: Responsive.smallIconSize
        height: width
        radius: width / 2
        color: Colors.slate
        Label {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: step.index + 1
            color: Colors.white
            font.weight: Font.Bold
            font.pixelSize: Responsive.smallTextSize
        }
    }
    Label {
        textFormat: Text.PlainText
        anchors.verticalCenter: parent.verticalCenter
        width: step.width - Responsive.smallIconSize - step.spacing
        text: step.modelData
        wrapMode: Text.Wrap
        color: Colors.slate
        font.pixelSize: Responsive.bodySize
    }
}

import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.ScoringScreen

// The range command over the top of the 10 m final's target: "LOAD" on amber, "START" on green,
// nothing otherwise. It lets every press through to the target below.
Rectangle {
    id: banner
    required property FinalsDisplay finals

    visible: finals.commandBannerText !== ""
    implicitWidth: label.implicitWidth + 40
    implicitHeight: label.implicitHeight + 12
    width: implicitWidth
    height: implicitHeight
    radius: 6
    color: banner.finals.commandBannerColor

    Label {
        id: label
        objectName: "finalsCommandText"
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: banner.finals.commandBannerText
        color: Colors.white
        font.family: "Iceland"
        font.pixelSize: 16
        font.bold: true
        font.letterSpacing: 3
    }
}

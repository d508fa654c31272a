import QtQuick

// The ten drill's banner over the scoring screen, once the drill is done: the overlay takes the
// whole screen, the banner sits in its middle.
Item {
    id: overlay
    required property QtObject programme
    required property QtObject screen

    objectName: "tenDrillBanner"
    visible: overlay.programme.done

    Rectangle {
        anchors.centerIn: parent
        width: label.implicitWidth + 48
        height: label.implicitHeight + 32
        radius: 8
        color: "#1B5E20"

        Text {
            id: label
            objectName: "tenDrillBannerText"
            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: overlay.programme.banner
            color: "white"
            font.pixelSize: 24
            font.bold: true
        }
    }
}

import QtQuick
import Tarvex.Ui

// A player's photo as a circle, or the default avatar (a grey circle with a white person figure
// by gender) when there is no photo or it cannot be shown. The photo is loaded off the UI thread.
Item {
    id: photo

    property string source
    property bool isMale: true
    property real size: Responsive.iconSize * 2
    // The figure's share of the circle (a badge in a corner wants it smaller).
    property real figureScale: 0.6

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        objectName: "defaultAvatar"
        anchors.fill: parent
        radius: width / 2
        color: Colors.accent
        visible: !image.visible

        MaterialIcon {
            anchors.centerIn: parent
            name: photo.isMale ? Icons.man : Icons.woman
            size: photo.size * photo.figureScale
            color: Colors.white
        }
    }

    Image {
        id: image
        objectName: "photoImage"
        anchors.fill: parent
        source: photo.source
        sourceSize.width: Math.ceil(photo.size)
        sourceSize.height: Math.ceil(photo.size)
        asynchronous: true
        cache: false
        fillMode: Image.PreserveAspectFit
        // A photo gone from its folder comes as an empty pixel: the figure shows instead.
        visible: status === Image.Ready && implicitWidth > 1
    }
}

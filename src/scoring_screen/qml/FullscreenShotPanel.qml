import QtQuick
import Tarvex.Ui
import Tarvex.ScoringScreen

// The fullscreen view's small panel of the last shot, shown 10 s after each shot; dragged, it
// stays inside the window and its place is saved at the end of the drag.
Rectangle {
    id: panel
    objectName: "fullscreenShotPanel"
    required property ScreenViews views
    // "S<series> #<shot>" and the score, as the shot road gives them.
    property string headText: ""
    property string scoreText: ""

    x: views.fullscreenShotInfoPosition.x
    y: views.fullscreenShotInfoPosition.y
    z: 90
    visible: views.showFullscreenShotInfo && scoreText !== ""
    width: Math.max(column.implicitWidth + 2 * Responsive.smallPadding, 100)
    height: column.implicitHeight + Responsive.smallPadding
    radius: Responsive.cardRadius
    color: Qt.rgba(0, 0, 0, 0.7)

    Column {
        id: column
        anchors.centerIn: parent
        Text { textFormat: Text.PlainText; anchors.horizontalCenter: parent.horizontalCenter; text: panel.headText; color: Colors.white; font.bold: true; font.pixelSize: Responsive.smallSize }
        Text { textFormat: Text.PlainText; anchors.horizontalCenter: parent.horizontalCenter; text: panel.scoreText; color: Colors.white; font.bold: true; font.pixelSize: Responsive.subtitleSize }
    }

    DragHandler {
        target: null
        property vector2d last
        onActiveChanged: {
            if (active)
                last = Qt.vector2d(0, 0)
            else
                panel.views.endFullscreenShotInfoDrag()
        }
        onTranslationChanged: {
            panel.views.dragFullscreenShotInfo(translation.x - last.x, translation.y - last.y)
            last = translation
        }
    }
}

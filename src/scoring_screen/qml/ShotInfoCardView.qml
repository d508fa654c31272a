import QtQuick
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.ScoringScreen

// The floating card of the last shot over the ordinary view, at the place the card state keeps;
// a press and drag moves it, and the end of the drag saves the place.
Rectangle {
    id: card
    objectName: "shotInfoCard"
    required property ShotInfoCard shotCard
    // The area whose bottom-right corner is the card's default place (the target area).
    property rect dock: Qt.rect(0, 0, 0, 0)
    // The face the default place keeps clear of, and the panel's foot the card stands in when the
    // target area has no room beside the face (window coordinates).
    property rect face: Qt.rect(0, 0, 0, 0)
    property rect panelDock: Qt.rect(0, 0, 0, 0)
    readonly property bool large: Math.min(parent ? parent.width : 0, parent ? parent.height : 0) >= 600
    readonly property real bigSize: large ? Responsive.subtitleSize * 1.4 : Responsive.subtitleSize * 0.9

    // The window rule runs at every change of the area the card floats over, of its default
    // corner, of the face and the panel's foot, and of its own drawn size.
    readonly property size area: parent ? Qt.size(parent.width, parent.height) : Qt.size(0, 0)
    // On a phone-sized window the card is laid out in lines and keeps the size it is drawn at.
    readonly property real drawnWidth: large ? 0 : content.implicitWidth + 2 * Responsive.smallPadding
    function place() {
        card.shotCard.layout(area.width, area.height, Responsive.mediumPadding, dock, height, face, panelDock, drawnWidth)
    }
    onAreaChanged: place()
    onDockChanged: place()
    onFaceChanged: place()
    onPanelDockChanged: place()
    onHeightChanged: place()
    onDrawnWidthChanged: place()
    Component.onCompleted: place()

    x: shotCard.position.x
    y: shotCard.position.y
    width: shotCard.cardWidth
    height: content.implicitHeight + (large ? 2 * Responsive.smallPadding : Responsive.smallPadding)
    radius: Responsive.cardRadius
    // Dark enough under its white text on either theme's target.
    color: Qt.rgba(0.12, 0.16, 0.22, shotCard.dragging ? 0.9 : 0.8)
    border.width: shotCard.dragging ? 2 : 0
    border.color: Colors.white

    GridLayout {
        id: content
        anchors.centerIn: parent
        width: parent.width - 2 * Responsive.tinyPadding
        // A column on a large window; short lines of three on a phone-sized one, about as high
        // as the Focus button beside it.
        columns: card.large ? 1 : 3
        columnSpacing: Responsive.tinyPadding
        rowSpacing: 2

        Row {
            Layout.alignment: Qt.AlignHCenter
            visible: !card.shotCard.hasShot && !card.shotCard.dragging
            spacing: 3
            Repeater { model: 3; Rectangle { width: 4; height: 4; radius: 2; color: Qt.rgba(1, 1, 1, 0.6) } }
        }
        MaterialIcon {
            Layout.alignment: Qt.AlignHCenter
            visible: !card.shotCard.hasShot
            name: Icons.radioButtonUnchecked
            size: card.bigSize
            color: Colors.white
        }
        Text {
            // Wraps within a narrow card.
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            visible: !card.shotCard.hasShot
            text: "Ready to Shoot"
            color: Colors.white
            font.pixelSize: Responsive.captionSize
        }
        Chip { visible: !card.shotCard.hasShot; text: card.shotCard.readyChipText }
        Text {
            Layout.alignment: Qt.AlignHCenter
            visible: !card.shotCard.hasShot && card.large
            text: "Hold & drag to move"
            font.italic: true
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 0.8 * Responsive.captionSize
        }

        Text {
            objectName: "shotCardScore"
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignHCenter
            visible: card.shotCard.hasShot
            text: card.shotCard.scoreText
            color: Colors.white
            font.bold: true
            font.pixelSize: card.bigSize
        }
        CardText { visible: card.shotCard.hasShot; text: card.shotCard.decimalText }
        CardText { visible: card.shotCard.hasShot; text: card.shotCard.positionText }
        Row {
            Layout.alignment: Qt.AlignHCenter
            visible: card.shotCard.hasShot
            spacing: 2
            MaterialIcon { visible: card.large; name: Icons.timer; size: Responsive.captionSize; color: Colors.white }
            Text {
                textFormat: Text.PlainText
                text: card.shotCard.clockHour + (card.large ? "o" : "o'clock")
                color: Colors.white
                font.pixelSize: Responsive.captionSize
            }
            MaterialIcon {
                visible: card.large
                name: Icons.arrowForward
                rotation: card.shotCard.arrowAngle
                size: Responsive.captionSize
                color: Colors.white
            }
        }
        Chip { visible: card.shotCard.hasShot && card.shotCard.counterText !== ""; text: card.shotCard.counterText }
    }

    DragHandler {
        target: null
        property vector2d last
        onActiveChanged: {
            if (active) {
                last = Qt.vector2d(0, 0)
                card.shotCard.startDrag()
            } else {
                card.shotCard.endDrag()
            }
        }
        onTranslationChanged: {
            card.shotCard.dragBy(translation.x - last.x, translation.y - last.y)
            last = translation
        }
    }

    component CardText: Text {
        Layout.alignment: Qt.AlignHCenter
        color: Colors.white
        font.pixelSize: Responsive.captionSize
    }
    component Chip: Rectangle {
        property alias text: chipText.text
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: chipText.implicitWidth + Responsive.smallPadding
        implicitHeight: chipText.implicitHeight + 2
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.15)
        Text { id: chipText; anchors.centerIn: parent; color: Colors.white; font.pixelSize: 0.85 * Responsive.captionSize }
    }
}

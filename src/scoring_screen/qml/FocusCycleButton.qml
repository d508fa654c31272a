import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.ScoringScreen

// The floating pill that steps through the three views; dragged, it stays inside the window.
// Space or Return on it steps as a tap does.
AbstractButton {
    id: pill
    objectName: "focusCycleButton"
    required property ScreenViews views

    readonly property real rightGap: views.focusButtonRight < 0 ? Responsive.mediumPadding : views.focusButtonRight
    // Where it has not been dragged it stands this much higher, clear of a button at the corner
    // below it (the three positions' Start Match).
    property real clearance: 0
    readonly property real bottomGap: views.focusButtonBottom < 0 ? Responsive.mediumPadding + clearance : views.focusButtonBottom
    x: parent ? parent.width - rightGap - width : 0
    y: parent ? parent.height - bottomGap - height : 0
    leftPadding: Responsive.smallPadding
    rightPadding: Responsive.smallPadding
    topPadding: 0.5 * Responsive.smallPadding
    bottomPadding: 0.5 * Responsive.smallPadding
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    focusPolicy: Qt.StrongFocus
    Accessible.name: pill.views.focusLabel

    background: Rectangle {
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.6)
        FocusRing { shown: pill.visualFocus; targetRadius: parent.radius }
    }

    contentItem: Row {
        spacing: Responsive.tinyPadding
        MaterialIcon {
            name: pill.views.view === ScreenViews.Fullscreen ? Icons.close
                : pill.views.view === ScreenViews.BarsHidden ? Icons.openInNew : Icons.expandMore
            size: Responsive.smallIconSize * 0.8
            color: Colors.white
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            textFormat: Text.PlainText
            text: pill.views.focusLabel
            color: Colors.white
            font.bold: true
            font.pixelSize: Responsive.captionSize
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    // After the press's own handling: leaving fullscreen takes away the view this button sits in.
    onClicked: cycleAfterTap.start()
    Timer { id: cycleAfterTap; interval: 0; onTriggered: pill.views.cycleFocusMode() }
    DragHandler {
        id: drag
        target: null
        property vector2d last
        onActiveChanged: last = Qt.vector2d(0, 0)
        onTranslationChanged: {
            pill.views.dragFocusButton(translation.x - last.x, translation.y - last.y, Responsive.mediumPadding)
            last = translation
        }
    }
}

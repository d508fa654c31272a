import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.ScoringScreen

// The thin bar in place of the hidden bars: the link's dot and target name, the series label
// between dimmed chevrons, the "Auto" chip, the zoom slider and value, and the clock. A downward
// swipe on it brings the bars back.
Rectangle {
    id: bar
    objectName: "immersiveBar"
    required property HomeScreenState screen
    readonly property bool connected: screen.linkSupervision.isConnected
    readonly property real nameSize: 0.85 * Responsive.captionSize
    readonly property real chipSize: 0.75 * Responsive.captionSize

    implicitHeight: 28
    color: connected ? Colors.immersiveConnected : Colors.immersiveDisconnected

    // The swipe: a vertical drag ending faster than the views' threshold downward.
    DragHandler {
        objectName: "immersiveSwipe"
        target: null
        xAxis.enabled: false
        onActiveChanged: if (!active) bar.screen.views.immersiveBarSwiped(centroid.velocity.y)
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Responsive.smallPadding
        anchors.rightMargin: Responsive.smallPadding
        spacing: Responsive.tinyPadding

        Rectangle {
            Layout.preferredWidth: 6
            Layout.preferredHeight: 6
            radius: 3
            color: bar.connected ? Colors.liveGreen : Colors.stopRed
        }
        Text {
            objectName: "immersiveTargetName"
            textFormat: Text.PlainText
            Layout.maximumWidth: 0.3 * bar.width
            elide: Text.ElideRight
            text: bar.screen.linkSupervision.statusName
            color: Colors.white
            font.pixelSize: bar.nameSize
        }
        Divider {}
        MaterialIcon { name: Icons.chevronLeft; size: Responsive.captionSize; color: Qt.rgba(1, 1, 1, 0.3) }
        Text {
            objectName: "immersiveSeriesLabel"
            textFormat: Text.PlainText
            text: bar.screen.scoreSheet.immersiveSeriesLabel
            color: Colors.white
            font.pixelSize: bar.nameSize
            font.bold: true
        }
        MaterialIcon { name: Icons.chevronRight; size: Responsive.captionSize; color: Qt.rgba(1, 1, 1, 0.3) }
        Divider {}
        AbstractButton {
            id: autoChip
            objectName: "immersiveAutoChip"
            focusPolicy: Qt.StrongFocus
            Layout.preferredWidth: implicitContentWidth + Responsive.smallPadding
            Layout.preferredHeight: implicitContentHeight + 2
            background: Rectangle {
                radius: height / 2
                color: bar.screen.layout.autoZoom ? Qt.rgba(0, 0.9, 0.46, 0.2) : Qt.rgba(1, 1, 1, 0.1)
                FocusRing { shown: autoChip.visualFocus; targetRadius: parent.radius }
            }
            contentItem: Text {
                text: "Auto"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: bar.screen.layout.autoZoom ? Colors.liveGreen : Qt.rgba(1, 1, 1, 0.85)
                font.pixelSize: bar.chipSize
                font.bold: true
            }
            onClicked: bar.screen.layout.toggleAutoZoom()
        }
        Slider {
            id: immersiveSlider
            objectName: "immersiveZoomSlider"
            Layout.fillWidth: true
            Layout.preferredHeight: bar.height
            from: 1.0
            to: 8.0
            stepSize: 0.1
            snapMode: Slider.SnapAlways
            value: bar.screen.layout.zoom
            onMoved: bar.screen.layout.setZoomFromSlider(value)
            FocusRing { shown: immersiveSlider.visualFocus; inside: true }
        }
        Text {
            objectName: "immersiveZoomValue"
            textFormat: Text.PlainText
            text: bar.screen.layout.zoomValueText
            color: Colors.white
            font.pixelSize: bar.chipSize
        }
        Divider {}
        Text {
            objectName: "immersiveClock"
            textFormat: Text.PlainText
            text: bar.screen.appBar.shortClockText
            color: Colors.white
            font.pixelSize: bar.nameSize
        }
    }

    component Divider: Rectangle {
        Layout.preferredWidth: 1
        Layout.preferredHeight: 0.6 * bar.height // qmllint disable unqualified
        color: Qt.rgba(1, 1, 1, 0.3)
    }
}

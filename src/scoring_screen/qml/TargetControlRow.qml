import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.Announce
import Tarvex.ScoringScreen

// The toolbar's target controls: the zoom slider with its text, the "Auto" button and the audio
// button (the announcement controls, at every size). Texts, the divider and the labels go in a
// compact window.
Row {
    id: controls
    objectName: "targetControlRow"
    required property ScreenLayout layout
    // The audio button's state; without one (no announcer) the button is not shown.
    property AnnouncementControlsState announcementControls: null
    readonly property bool compact: layout.shape.isCompactToolbar

    spacing: Responsive.tinyPadding

    Row {
        anchors.verticalCenter: parent.verticalCenter
        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: Icons.zoomIn
            size: Responsive.smallIconSize
            color: Colors.white
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            Slider {
                id: zoomSlider
                objectName: "zoomSlider"
                width: controls.compact ? 3 * Responsive.buttonHeight : 4 * Responsive.buttonHeight
                height: Responsive.buttonHeight * 0.8
                from: 1.0
                to: 8.0
                stepSize: 0.1
                snapMode: Slider.SnapAlways
                value: controls.layout.zoom
                onMoved: controls.layout.setZoomFromSlider(value)
                FocusRing { shown: zoomSlider.visualFocus; inside: true }
            }
            Text {
                objectName: "zoomText"
                textFormat: Text.PlainText
                visible: !controls.compact
                anchors.horizontalCenter: parent.horizontalCenter
                text: controls.layout.zoomText
                color: Colors.white
                font.pixelSize: Responsive.captionSize
            }
        }
    }

    Column {
        anchors.verticalCenter: parent.verticalCenter
        ToolButton {
            id: autoButton
            objectName: "autoZoomButton"
            anchors.horizontalCenter: parent.horizontalCenter
            FocusRing { shown: autoButton.visualFocus; inside: true }
            Accessible.name: "Auto"
            // Its label stands below it, and goes on a compact toolbar: a tip names it on focus or hover.
            ToolTip.visible: autoButton.visualFocus || autoButton.hovered
            ToolTip.text: "Auto"
            contentItem: MaterialIcon {
                name: Icons.zoomOutMap
                size: Responsive.smallIconSize
                color: controls.layout.autoZoom ? Colors.startGreen : Colors.white
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: controls.layout.toggleAutoZoom()
        }
        Text {
            objectName: "autoZoomLabel"
            visible: !controls.compact
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Auto"
            color: controls.layout.autoZoom ? Colors.startGreen : Colors.white
            font.pixelSize: Responsive.captionSize
        }
    }

    Rectangle {
        objectName: "targetControlDivider"
        visible: !controls.compact
        anchors.verticalCenter: parent.verticalCenter
        width: 1
        height: 0.8 * Responsive.buttonHeight
        color: Colors.grey500
    }

    Loader {
        id: audioSlot
        objectName: "announcementControlsSlot"
        readonly property AnnouncementControlsState audio: controls.announcementControls
        anchors.verticalCenter: parent.verticalCenter
        active: audio !== null
        sourceComponent: AnnouncementControls {
            controls: audioSlot.audio // qmllint disable unqualified
            iconSize: Responsive.smallIconSize
        }
    }
}

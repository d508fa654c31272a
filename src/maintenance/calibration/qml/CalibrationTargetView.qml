import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Maintenance
import Tarvex.Ui

// The wizard's target picture: a square as large as the space allows above its zoom row.
Item {
    id: view

    required property CalibrationWizardState wizard
    property bool marking: false
    property bool showZoneHighlight: false
    property int highlightZoneIndex: -1
    readonly property alias picture: picture

    readonly property real zoomRowHeight: 56
    readonly property real side: Math.max(0, Math.min(width, height - zoomRowHeight))

    CalibrationTargetItem {
        id: picture
        objectName: view.marking ? "markingTarget" : "overlayTarget"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 0
        width: view.side
        height: view.side
        clip: true
        wizard: view.wizard
        marking: view.marking
        showZoneHighlight: view.showZoneHighlight
        highlightZoneIndex: view.highlightZoneIndex
        focus: view.marking
        // A stop of the Tab chain only while its keys move the marking cross.
        activeFocusOnTab: view.marking

        FocusRing { shown: picture.activeFocus; inside: true }
    }

    RowLayout {
        anchors.top: picture.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        height: view.zoomRowHeight
        spacing: Responsive.smallPadding

        // Icons alone: ringed, and named in a tip on focus and hover.
        IconButton {
            objectName: "zoomOutButton"
            enabled: view.wizard.canZoomOut
            focusPolicy: Qt.TabFocus
            glyph: Icons.zoomOut
            Accessible.name: "Zoom Out"
            onClicked: view.wizard.zoomOut()
        }
        Label {
            objectName: "zoomText"
            text: view.wizard.zoomText
            textFormat: Text.PlainText
            font.pixelSize: Responsive.bodySize
            font.bold: true
        }
        IconButton {
            objectName: "zoomInButton"
            enabled: view.wizard.canZoomIn
            focusPolicy: Qt.TabFocus
            glyph: Icons.zoomIn
            Accessible.name: "Zoom In"
            onClicked: view.wizard.zoomIn()
        }
    }
}

import QtQuick
import Tarvex.Ui
import Tarvex.ScoringScreen

// The place of the floating focus panel: it starts at (20, 100) with 320 x 420, is dragged by
// its body and stays inside the window; its close action hides it.
Rectangle {
    id: panel
    objectName: "focusPanelSlot"
    required property ScreenLayout layout
    readonly property real margin: 0

    function place(px, py) {
        const p = panel.layout.shape.clampPanel(px, py, width, height, margin)
        x = p.x
        y = p.y
    }

    visible: layout.showFocusWidget
    width: 320
    height: 420
    radius: Responsive.cardRadius
    color: Colors.darkPanel
    border.color: Colors.faintFrame
    Component.onCompleted: place(20, 100)

    Connections {
        target: panel.layout.shape
        function onChanged() { panel.place(panel.x, panel.y) }
    }

    DragHandler {
        id: drag
        target: null
        property point start
        onActiveChanged: if (active) start = Qt.point(panel.x, panel.y)
        onTranslationChanged: if (active) panel.place(start.x + translation.x, start.y + translation.y)
    }

    Text {
        anchors.centerIn: parent
        text: "Focus"
        color: Colors.white
        font.pixelSize: Responsive.bodySize
    }

    MaterialIcon {
        objectName: "focusPanelClose"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: Responsive.tinyPadding
        name: Icons.close
        size: Responsive.smallIconSize
        color: Colors.white
        TapHandler { onTapped: panel.layout.setShowFocusWidget(false) }
    }
}

import QtQuick
import Tarvex.Focus

// The screen's layer for the floating focus overlay: it holds the overlay while the screen's flag
// is set, made fresh each time (at its start place and size, expanded, its values at 0).
Item {
    id: overlays
    required property HeadbandScreenState part
    property var screen: null

    // Not sized: the overlay places and sizes itself inside the layer.
    Loader {
        objectName: "floatingFocusLoader"
        active: overlays.part.showFocusOverlay
        sourceComponent: FloatingFocusWidget {
            service: overlays.part.service // qmllint disable unqualified
            part: overlays.part // qmllint disable unqualified
            areaWidth: overlays.width // qmllint disable unqualified
            areaHeight: overlays.height // qmllint disable unqualified
            onCloseRequested: overlays.part.closeFocusOverlay() // qmllint disable unqualified
        }
    }
}

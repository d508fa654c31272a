import QtQuick
import QtQuick.Controls
import Tarvex.Maintenance

// The led tool's view in the tools' panel: its sheet over the screen.
Item {
    id: view
    property OperatorTools tools: null

    function show(state) { sheet.show(state) }

    LedSheet {
        id: sheet
        parent: Overlay.overlay
        tools: view.tools
    }
}

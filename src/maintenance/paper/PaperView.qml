import QtQuick
import QtQuick.Controls
import Tarvex.Maintenance

// The paper tool's view in the tools' panel: its sheet over the screen.
Item {
    id: view
    property OperatorTools tools: null

    function show(state) { sheet.show(state) }

    PaperSheet {
        id: sheet
        parent: Overlay.overlay
        tools: view.tools
    }
}

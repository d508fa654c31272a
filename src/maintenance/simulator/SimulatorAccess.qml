import QtQuick
import QtQuick.Controls
import Tarvex.Maintenance

// The developer shot simulator behind its code: the code's dialog the LED button's long press
// opens and, once the code is granted, the simulator's sheet.
Item {
    id: view
    property OperatorTools tools: null

    // Asks for `state`, the code.
    function show(state) {
        access.code = state
        access.open()
    }

    OperatorCodeDialog {
        id: access
        objectName: "devToolCodeDialog"
        title: "Dev Tool"
        acceptText: "Enter"
        onGranted: {
            simulatorSheet.sheetState = view.tools.make("simulator", "sheet")
            simulatorSheet.open()
        }
        onClosed: if (view.tools && access.code) { view.tools.release(access.code); access.code = null }
    }

    SimulatorSheet {
        id: simulatorSheet
        parent: Overlay.overlay
        onClosed: {
            if (view.tools)
                view.tools.release(simulatorSheet.sheetState)
            simulatorSheet.sheetState = null
        }
    }
}

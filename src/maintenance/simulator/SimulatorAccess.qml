import QtQuick
import QtQuick.Controls
import Tarvex.Maintenance

// The developer shot simulator behind its code: the code's dialog the LED button's long press
// opens and, once the code is granted, the simulator's sheet.
OperatorCodeDialog {
    id: access
    objectName: "devToolCodeDialog"
    property OperatorTools tools: null
    title: "Dev Tool"
    acceptText: "Enter"

    // Asks for `state`, the code.
    function show(state) {
        access.code = state
        access.open()
    }

    onGranted: {
        simulatorSheet.sheetState = access.tools.make("simulator", "sheet")
        simulatorSheet.open()
    }
    onClosed: if (access.tools && access.code) { access.tools.release(access.code); access.code = null }

    SimulatorSheet {
        id: simulatorSheet
        parent: Overlay.overlay
        onClosed: {
            if (access.tools)
                access.tools.release(simulatorSheet.sheetState)
            simulatorSheet.sheetState = null
        }
    }
}

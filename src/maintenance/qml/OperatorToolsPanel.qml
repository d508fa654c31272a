import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.Maintenance

// The operator's tools on the scoring screen: takes no room in the panel column, and opens the
// sheet, dialog or console that the tools hand it when the toolbar asks for one.
Item {
    id: panel
    objectName: "operatorToolsPanel"
    property OperatorTools part: null
    property var screen: null
    height: 0

    Connections {
        target: panel.part
        function onLedSheetRequested(sheet) {
            panel.part.release(ledSheet.sheetState)
            ledSheet.sheetState = sheet
            ledSheet.open()
        }
        function onPaperSheetRequested(sheet) {
            panel.part.release(paperSheet.sheetState)
            paperSheet.sheetState = sheet
            paperSheet.open()
        }
        // The delayed LED restore and exit belong to the tools: they outlive the sheet's state.
        // A sheet asked for again while it still slides away ends its closing in `open()`, and
        // its `closed` lets go of the state it showed: the new state is set after that.
        function onSystemSheetRequested(sheet, firmware) {
            systemSheet.open()
            panel.part.release(systemSheet.sheetState)
            systemSheet.sheetState = sheet
            systemSheet.firmwareState = firmware
        }
        function onDevToolAccessRequested(code) {
            devToolCode.code = code
            devToolCode.open()
        }
        function onConsoleAccessRequested(code) {
            consoleCode.code = code
            consoleCode.open()
        }
    }

    Notice { id: notice }

    // "Calibrate Target" in a practice: the console gives way to the wizard the shell opens.
    Connections {
        target: console_.consoleState
        function onCalibrationWizardRequested() { console_.close() }
    }

    LedSheet { id: ledSheet; parent: Overlay.overlay }
    PaperSheet { id: paperSheet; parent: Overlay.overlay }
    SystemSheet {
        id: systemSheet
        parent: Overlay.overlay
        tools: panel.part
        onNoticeRequested: (text, isError) => notice.show(text, isError)
        onClosed: {
            if (systemSheet.visible)
                return // opened again meanwhile: the state is the new showing's
            if (panel.part)
                panel.part.release(systemSheet.sheetState)
            systemSheet.firmwareState = null
            systemSheet.sheetState = null
        }
    }
    SimulatorSheet {
        id: simulatorSheet
        parent: Overlay.overlay
        onClosed: {
            if (panel.part)
                panel.part.release(simulatorSheet.sheetState)
            simulatorSheet.sheetState = null
        }
    }
    CommandConsole {
        id: console_
        tools: panel.part
        onNoticeRequested: (text, isError) => notice.show(text, isError)
        onClosed: {
            if (panel.part)
                panel.part.release(console_.consoleState)
            console_.consoleState = null
        }
    }

    OperatorCodeDialog {
        id: devToolCode
        objectName: "devToolCodeDialog"
        title: "Dev Tool"
        acceptText: "Enter"
        onGranted: {
            simulatorSheet.sheetState = panel.part.openSimulatorSheet()
            simulatorSheet.open()
        }
        onClosed: if (panel.part && devToolCode.code) { panel.part.release(devToolCode.code); devToolCode.code = null }
    }
    OperatorCodeDialog {
        id: consoleCode
        objectName: "consoleCodeDialog"
        title: "Command Console Access"
        acceptText: "Access"
        onGranted: {
            console_.consoleState = panel.part.openConsole()
            console_.open()
        }
        onRefused: notice.show("Incorrect password", true)
        onClosed: if (panel.part && consoleCode.code) { panel.part.release(consoleCode.code); consoleCode.code = null }
    }
}

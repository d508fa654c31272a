import QtQuick
import Tarvex.Maintenance

// The command console behind its code: the code's dialog the System button's long press opens
// (ten seconds later) and, once the code is granted, the console.
Item {
    id: view
    property OperatorTools tools: null
    signal noticeRequested(string text, bool isError)

    // Asks for `state`, the code.
    function show(state) {
        access.code = state
        access.open()
    }

    // "Calibrate Target" in a practice: the console gives way to the wizard the shell opens.
    Connections {
        target: console_.consoleState
        function onCalibrationWizardRequested() { console_.close() }
    }

    CommandConsole {
        id: console_
        tools: view.tools
        onNoticeRequested: (text, isError) => view.noticeRequested(text, isError)
        onClosed: {
            if (view.tools)
                view.tools.release(console_.consoleState)
            console_.consoleState = null
        }
    }

    OperatorCodeDialog {
        id: access
        objectName: "consoleCodeDialog"
        title: "Command Console Access"
        acceptText: "Access"
        onGranted: {
            console_.consoleState = view.tools.make("console", "console")
            console_.open()
        }
        onRefused: view.noticeRequested("Incorrect password", true)
        onClosed: if (view.tools && access.code) { view.tools.release(access.code); access.code = null }
    }
}

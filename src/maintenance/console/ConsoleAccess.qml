import QtQuick
import Tarvex.Maintenance

// The command console behind its code: the code's dialog the System button's long press opens
// (ten seconds later) and, once the code is granted, the console.
OperatorCodeDialog {
    id: access
    objectName: "consoleCodeDialog"
    property OperatorTools tools: null
    signal noticeRequested(string text, bool isError)
    title: "Command Console Access"
    acceptText: "Access"

    // Asks for `state`, the code.
    function show(state) {
        access.code = state
        access.open()
    }

    onGranted: {
        console_.consoleState = access.tools.make("console", "console")
        console_.open()
    }
    onRefused: access.noticeRequested("Incorrect password", true)
    onClosed: if (access.tools && access.code) { access.tools.release(access.code); access.code = null }

    // "Calibrate Target" in a practice: the console gives way to the wizard the shell opens.
    Connections {
        target: console_.consoleState
        function onCalibrationWizardRequested() { console_.close() }
    }

    CommandConsole {
        id: console_
        tools: access.tools
        onNoticeRequested: (text, isError) => access.noticeRequested(text, isError)
        onClosed: {
            if (access.tools)
                access.tools.release(console_.consoleState)
            console_.consoleState = null
        }
    }
}

import QtQuick
import QtQuick.Controls
import Tarvex.Maintenance

// The system tool's view in the tools' panel: its sheet over the screen.
Item {
    id: view
    property OperatorTools tools: null
    signal noticeRequested(string text, bool isError)

    function show(state) { sheet.show(state) }

    SystemSheet {
        id: sheet
        parent: Overlay.overlay
        tools: view.tools
        onNoticeRequested: (text, isError) => view.noticeRequested(text, isError)
    }
}

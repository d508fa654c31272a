import QtQuick
import Tarvex.Ui
import Tarvex.Maintenance

// The operator's tools on the scoring screen: takes no room in the panel column, loads every view
// the tools show (each an item without size that holds its sheets and dialogs over the screen)
// and shows the one a tool asks for with the state it hands over. A view has `tools`, a
// `show(state)` and, where it reports one, a `noticeRequested(text, isError)`.
Item {
    id: panel
    objectName: "operatorToolsPanel"
    property OperatorTools part: null
    property var screen: null
    height: 0

    Connections {
        target: panel.part
        function onSheetRequested(view, state) {
            const wanted = String(view)
            for (let i = 0; i < views.count; ++i) {
                const loader = views.itemAt(i) as Loader
                if (loader && loader.item && String(loader.source) === wanted) {
                    loader.item.show(state)
                    return
                }
            }
        }
    }

    Notice { id: notice }

    Repeater {
        id: views
        model: panel.part ? panel.part.views : []
        delegate: Loader {
            id: view
            required property url modelData
            Component.onCompleted: {
                view.setSource(view.modelData, { tools: panel.part }) // qmllint disable unqualified
                if (view.item && view.item.noticeRequested)
                    view.item.noticeRequested.connect((text, isError) => notice.show(text, isError))
            }
        }
    }
}

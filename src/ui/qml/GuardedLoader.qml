import QtQuick
import Tarvex.Ui

// Loads a panel; if it fails to build, or later throws an error nobody catches, shows the error
// panel in its place and reports it. The rest of the screen stays. A warning the panel raises is
// logged and kept in `lastWarning`; the panel stays. `properties` are the panel's initial values
// (its required properties among them), given once when it is built: hand a panel its state
// objects, and let it bind the rest itself.
Item {
    id: guard

    property url source
    property var properties: ({})
    readonly property alias item: loader.item
    readonly property bool failed: failure.length > 0
    property string failure
    property string lastWarning

    // The panel's own size; a panel that hides itself takes no height (in a column). The panel
    // takes the guard's size in turn (below), so its implicit size never loops through the loader.
    readonly property Item panelItem: loader.item as Item
    implicitWidth: panelItem ? panelItem.implicitWidth : panel.implicitWidth
    implicitHeight: panelItem ? (panelItem.visible ? panelItem.implicitHeight : 0) : panel.implicitHeight

    function load() {
        const component = Qt.createComponent(guard.source)
        if (component.status === Component.Error) {
            guard.failure = component.errorString().trim()
            ErrorBoundary.reportWidgetError(guard.failure)
            return
        }
        guard.failure = ""
        guard.lastWarning = ""
        ErrorBoundary.beginBuild()
        loader.setSource(guard.source, guard.properties)
        ErrorBoundary.endBuild()
    }

    // The first load waits for the guard to be complete: its loader then builds the panel at once,
    // inside the build bracket.
    property bool ready: false
    property bool pending: false
    onSourceChanged: {
        if (guard.ready)
            guard.load()
        else
            guard.pending = true
    }
    Component.onCompleted: {
        ErrorBoundary.watchPanel(guard)
        guard.ready = true
        if (guard.pending)
            guard.load()
    }
    Component.onDestruction: ErrorBoundary.unwatchPanel(guard)

    // A failure of the live panel: the panel goes once its handler has returned, and the error
    // panel takes its place.
    onFailedChanged: if (guard.failed) dropTimer.start()
    Timer {
        id: dropTimer
        interval: 0
        onTriggered: {
            if (guard.failed)
                loader.source = ""
        }
    }

    Loader {
        id: loader
        onLoaded: {
            const shown = loader.item as Item
            if (!shown)
                return
            shown.width = Qt.binding(() => guard.width)
            shown.height = Qt.binding(() => guard.height)
        }
        // A view that compiles but cannot be created (an unset required property, a failing
        // binding): the engine has just reported the error to the boundary, which holds its text.
        onStatusChanged: {
            if (status !== Loader.Error || guard.failed)
                return
            guard.failure = ErrorBoundary.errorText.length > 0 ? ErrorBoundary.errorText : "the view could not be created"
            ErrorBoundary.reportWidgetError(guard.failure, true)
        }
    }
    ErrorPanel {
        id: panel
        anchors.fill: parent
        visible: guard.failed
        error: guard.failure
    }
}

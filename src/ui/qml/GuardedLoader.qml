import QtQuick
import Tarvex.Ui

// Loads a view; if it fails to build, shows the error panel in its place and reports it.
Item {
    id: guard

    property url source
    readonly property alias item: loader.item
    readonly property bool failed: failure.length > 0
    property string failure

    implicitWidth: loader.item ? loader.implicitWidth : panel.implicitWidth
    implicitHeight: loader.item ? loader.implicitHeight : panel.implicitHeight

    function load() {
        const component = Qt.createComponent(guard.source)
        if (component.status === Component.Error) {
            guard.failure = component.errorString().trim()
            ErrorBoundary.reportWidgetError(guard.failure)
            return
        }
        guard.failure = ""
        loader.sourceComponent = component
    }

    onSourceChanged: load()

    Loader {
        id: loader
        anchors.fill: parent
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

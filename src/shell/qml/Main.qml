import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvex.Shell
import Tarvex.Ui

// The window: the error boundary around the root view.
ApplicationWindow {
    id: window

    width: 1280
    height: 800
    visible: true
    title: qsTr("Tarvex")
    Material.theme: Material.Dark
    Material.accent: Material.Blue

    Binding { target: Responsive; property: "windowWidth"; value: window.width }
    Binding { target: Responsive; property: "windowHeight"; value: window.height }

    Loader {
        id: rootLoader
        objectName: "rootLoader"
        anchors.fill: parent
        // The error page replaces the root view, which is then built from scratch by "Try Again".
        active: !ErrorBoundary.hasError
        source: ErrorBoundary.hasRootSource ? ErrorBoundary.rootSource : Qt.resolvedUrl("MyApp.qml")
    }

    BoundaryErrorPage {
        anchors.fill: parent
        visible: ErrorBoundary.hasError
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvex.Shell
import Tarvex.Ui

// The window: the error boundary around the root view.
ApplicationWindow {
    id: window

    // The factories of the shell's screen states, from the composition root.
    required property ShellStates states

    width: 1280
    height: 800
    visible: true
    title: qsTr("Tarvex")
    Material.theme: Material.Dark
    Material.accent: Material.Blue

    // A scoring screen saves its session before the application ends: its Exit takes the close.
    onClosing: function(close) {
        if (window.states.scoring.takeWindowClose())
            close.accepted = false
    }

    Binding { target: Responsive; property: "windowWidth"; value: window.width }
    Binding { target: Responsive; property: "windowHeight"; value: window.height }

    // Enter presses the focused button; the control that takes the focus scrolls into view.
    KeyboardSupport {}
    // A resize reaches no closed popup's layout that still holds rows destroyed meanwhile.
    ClosedPopupLayouts {}
    // One tooltip at a time, each for a while, none after its control is gone.
    ToolTipGate {}

    Loader {
        id: rootLoader
        objectName: "rootLoader"
        anchors.fill: parent
        focus: true
        // The error page replaces the root view, which is then built from scratch by "Try Again".
        // The build is bracketed so that what goes wrong in it counts as a view that cannot be built.
        active: false
        sourceComponent: ErrorBoundary.hasRootSource ? substituteRoot : appRoot
        function build() {
            ErrorBoundary.beginBuild()
            rootLoader.active = !ErrorBoundary.hasError
            ErrorBoundary.endBuild()
        }
        Component.onCompleted: build()
        Connections {
            target: ErrorBoundary
            function onReportChanged() { rootLoader.build() }
        }
    }

    Component {
        id: appRoot
        MyApp {
            id: appView
            app: window.states.createMyAppState(appView) // qmllint disable unqualified
            states: window.states // qmllint disable unqualified
        }
    }

    // A root view in place of the application's own (a test's).
    Component {
        id: substituteRoot
        Loader { source: ErrorBoundary.rootSource }
    }

    BoundaryErrorPage {
        anchors.fill: parent
        visible: ErrorBoundary.hasError
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvex.Shell
import Tarvex.Ui

// The root view: the loading page while the start-up sequence runs, the error page when it failed,
// then the application frame with its navigator and first screen.
Item {
    id: root
    objectName: "myApp"

    readonly property alias state: app
    readonly property alias navigator: navigator

    MyAppState {
        id: app
        onReplaceWithPlayerList: navigator.replace(null, playerList)
    }

    LoadingPage {
        anchors.fill: parent
        visible: app.pageName === "loading"
    }

    StartupErrorPage {
        anchors.fill: parent
        visible: app.pageName === "error"
        message: app.errorMessage
        onRetry: app.initializeApp()
    }

    // The application frame: always on its dark theme.
    Rectangle {
        id: frame
        objectName: "applicationFrame"
        anchors.fill: parent
        visible: app.pageName === "frame"
        color: Colors.frame
        Material.theme: Material.Dark
        Material.primary: Material.Grey
        Material.background: Colors.frame

        StackView {
            id: navigator
            objectName: "navigator"
            anchors.fill: parent
        }
    }

    // The first screen is chosen once, when the frame first appears.
    Connections {
        target: app
        function onChanged() {
            if (app.pageName === "frame" && navigator.depth === 0)
                navigator.push(app.safetyAccepted ? playerList : safetyGuidelines, {}, StackView.Immediate)
        }
    }

    Component {
        id: safetyGuidelines
        SafetyGuidelinesScreen {
            onContinued: root.navigator.replace(null, playerList) // qmllint disable unqualified
        }
    }

    Component {
        id: playerList
        PlayerListPlaceholder {
            onHelpRequested: root.navigator.push(helpScreen) // qmllint disable unqualified
        }
    }

    Component {
        id: helpScreen
        HelpScreen {
            onBackRequested: root.navigator.pop() // qmllint disable unqualified
        }
    }

    Dialog {
        id: restoreDialog
        objectName: "restoreDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(root.width - 2 * Responsive.mediumPadding, Responsive.buttonWidth * 4)
        modal: true
        closePolicy: Popup.NoAutoClose
        visible: app.restoreOfferVisible
        title: "Player Profiles Found"
        Material.theme: Material.Dark

        contentItem: Label {
            objectName: "restoreDialogText"
            text: app.restoreDialogText
            wrapMode: Text.Wrap
            font.pixelSize: Responsive.bodySize
        }

        footer: Row {
            layoutDirection: Qt.RightToLeft
            padding: Responsive.tinyPadding
            spacing: Responsive.tinyPadding
            Button {
                objectName: "restoreButton"
                text: "Restore"
                font.capitalization: Font.MixedCase
                highlighted: true
                onClicked: app.restore()
            }
            Button {
                objectName: "skipRestoreButton"
                text: "Skip"
                font.capitalization: Font.MixedCase
                flat: true
                onClicked: app.skipRestore()
            }
        }
    }

    Dialog {
        id: recoveryDialog
        objectName: "recoveryDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(root.width - 2 * Responsive.mediumPadding, Responsive.buttonWidth * 5)
        modal: true
        closePolicy: Popup.CloseOnEscape
        visible: app.pageName === "frame" && app.recoveryNotice !== ""
        title: "Database Recovered"
        Material.theme: Material.Dark
        onClosed: app.dismissRecoveryNotice()
        onOpened: recoveryOkButton.forceActiveFocus()

        contentItem: Label {
            objectName: "recoveryDialogText"
            text: app.recoveryNotice
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            font.pixelSize: Responsive.bodySize
        }

        footer: Row {
            layoutDirection: Qt.RightToLeft
            padding: Responsive.tinyPadding
            Button {
                id: recoveryOkButton
                objectName: "recoveryOkButton"
                text: "OK"
                highlighted: true
                onClicked: app.dismissRecoveryNotice()
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvex.Shell
import Tarvex.Ui

// The root view: the loading page while the start-up sequence runs, the error page when it failed,
// then the application frame with its navigator and first screen. Each screen's view comes from its
// own file (a page of this folder, or a programme's registered view), compiled and made only when
// it is first navigated to: the first frame pays for the first screen alone.
Item {
    id: root
    objectName: "myApp"

    // The root view's state and the factories of the screens it navigates to.
    required property MyAppState app
    required property ShellStates states
    readonly property alias navigator: navigator

    // The pages' components by name, each made from its file the first time it is shown.
    property var pages: ({})
    // The support contact of the match selector, made when it is first asked for.
    property Dialog contactInfo: null

    // The component of the page `name` (a file of this folder, as "PlayerListPage").
    function page(name) {
        let component = root.pages[name]
        if (!component) {
            component = Qt.createComponent(Qt.resolvedUrl(name + ".qml"), Component.PreferSynchronous, root)
            if (component.status === Component.Error)
                console.error(component.errorString())
            root.pages[name] = component
        }
        return component
    }

    // The page `name` pushed on top of the navigator, or put in the place of `target` and everything
    // above it (null: of everything); `properties` are its own, the page gets this view as its shell.
    function push(name, properties) { return navigator.push(root.page(name), root.pageProperties(properties)) }
    function replace(target, name, properties) {
        return navigator.replace(target, root.page(name), root.pageProperties(properties))
    }
    function pageProperties(properties) { return Object.assign({ shell: root }, properties || {}) }

    function openContactInfo() {
        if (!root.contactInfo)
            root.contactInfo = root.page("ContactInfoDialog").createObject(root, { contact: root.states.createContactInfoState(root) })
        root.contactInfo.open()
    }

    // A notice over whatever screen is shown; `isError` (optional) shows it as a failure.
    function showNotice(text, isError) { shellNotice.show(text, isError === true) }

    // Opens a screen a programme or simulation registered, by name, for `argument` (a player, a
    // result): on top of the navigator, or in the place of `over` and everything above it. The
    // registry makes the state (held by the navigator until the view takes it) and hands it to the
    // view; their requests come back through its signals (below).
    function openScreen(name, argument, over) {
        const screens = root.states.scoring.screens
        const properties = screens.properties(name, argument, navigator)
        if (Object.keys(properties).length === 0)
            return
        const view = over ? navigator.replace(over, screens.view(name), properties)
                          : navigator.push(screens.view(name), properties)
        screens.adopt(view, properties)
    }

    // What the registered screens ask for: back to the screen beneath (the player list when there
    // is none), the scoring screen in the place of a stage or setup screen, another screen on top.
    Connections {
        target: root.states.scoring ? root.states.scoring.screens : null
        function onBackRequested(view) {
            if (navigator.depth > 1)
                navigator.pop()
            else
                root.replace(null, "PlayerListPage")
        }
        function onLaunchRequested(view, launch) { root.replace(view, "ScoringScreenPage", { launch: launch }) }
        function onScreenRequested(name, argument) { root.openScreen(name, argument, null) }
    }

    // The screen that follows the safety guidelines, and stands first once they are accepted: the
    // match given on the command line, else the player list. No way into a screen passes the
    // guidelines while they are not accepted.
    function screenAfterSafety() {
        return root.states.scoring && root.states.scoring.hasStartMatch ? "StartMatchPage" : "PlayerListPage"
    }

    // A scoring screen's mode change: the match selector takes its place.
    Connections {
        target: root.states.scoring
        function onMatchSelectorRequested(player) { root.replace(null, "MatchSelectorPage", { player: player }) }
        // A programme's match leaves to the screen it was opened from (the academy); a match
        // opened at start, with nothing beneath, leaves to the academy of the same player.
        function onScoringScreenCloseRequested(player) {
            if (navigator.depth > 1)
                navigator.pop()
            else
                root.replace(null, "AcademyHubPage", { player: player })
        }
        // An ordinary match's certificate, over its scoring screen.
        function onMatchCertificateRequested(completion) { root.push("MatchCertificatePage", { completion: completion }) }
    }

    Connections {
        target: root.app
        function onReplaceWithPlayerList() { root.replace(null, "PlayerListPage") }
        // The first screen is chosen once, when the frame first appears.
        function onPageChanged() {
            if (root.app.page !== MyAppState.Frame || navigator.depth !== 0)
                return
            navigator.push(root.page(root.app.safetyAccepted ? root.screenAfterSafety() : "SafetyGuidelinesPage"), { shell: root },
                           StackView.Immediate)
        }
    }

    LoadingPage {
        anchors.fill: parent
        visible: root.app.page === MyAppState.Loading
    }

    StartupErrorPage {
        anchors.fill: parent
        visible: root.app.page === MyAppState.Error
        message: root.app.errorMessage
        onRetry: root.app.initializeApp()
    }

    // The application frame: always on its dark theme.
    Item {
        id: frame
        objectName: "applicationFrame"
        anchors.fill: parent
        visible: root.app.page === MyAppState.Frame
        Material.theme: Material.Dark
        Material.primary: Material.Grey
        Material.background: Colors.frame

        // The frame's own background, left out while the scoring screen, which paints the whole
        // window itself, stands alone: every frame would fill the window twice on a renderer that
        // draws each frame whole.
        Rectangle {
            objectName: "applicationFrameBackground"
            anchors.fill: parent
            color: Colors.frame
            visible: !(navigator.currentItem instanceof ScoringScreenView) || navigator.busy
        }

        StackView {
            id: navigator
            objectName: "navigator"
            anchors.fill: parent
            // The current screen has the keyboard focus while the frame shows: the control it marks
            // with `focus: true`, else the screen itself, so that Tab starts at its first control.
            focus: frame.visible
            onCurrentItemChanged: if (currentItem) currentItem.forceActiveFocus()
            // The navigator itself is no place for the keyboard: where it ends up there (a popup
            // that closed while a page was coming in gives the focus back to the window), it goes
            // on to the current screen.
            readonly property Item keyboardHolder: Window.activeFocusItem
            onKeyboardHolderChanged: if (keyboardHolder === navigator) intoScreen.restart()
            Timer {
                id: intoScreen
                interval: 0
                onTriggered: if (navigator.Window.activeFocusItem === navigator && navigator.currentItem) navigator.currentItem.forceActiveFocus()
            }
            // Back from a page, the keyboard is on the control that opened it.
            PageFocusReturn { view: navigator }
        }
    }

    Dialog {
        id: restoreDialog
        objectName: "restoreDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(root.width - 2 * Responsive.mediumPadding, Responsive.buttonWidth * 4)
        modal: true
        // Escape is Skip.
        closePolicy: Popup.CloseOnEscape
        visible: root.app.restoreOfferVisible
        title: "Player Profiles Found"
        header: DialogTitle { text: restoreDialog.title }
        Material.theme: Material.Dark
        onOpened: restoreButton.forceActiveFocus(Qt.TabFocusReason)
        onClosed: if (root.app.restoreOfferVisible) root.app.skipRestore()

        // The text wraps inside the width the dialog gives it; its natural width never feeds back
        // into the dialog's size (a binding loop in narrow windows).
        contentItem: Item { // qmllint disable deferred-property-id
            implicitHeight: restoreText.implicitHeight
            Label {
                id: restoreText
                objectName: "restoreDialogText"
                textFormat: Text.PlainText
                width: parent.width
                text: root.app.restoreDialogText
                wrapMode: Text.Wrap
                font.pixelSize: Responsive.bodySize
            }
        }

        footer: Row {
            layoutDirection: Qt.RightToLeft
            padding: Responsive.tinyPadding
            spacing: Responsive.tinyPadding
            FilledButton {
                id: restoreButton
                ringInside: false
                objectName: "restoreButton"
                text: "Restore"
                font.capitalization: Font.MixedCase
                onClicked: root.app.restore()
            }
            Button {
                id: skipButton
                objectName: "skipRestoreButton"
                FocusRing { shown: skipButton.visualFocus; inside: true }
                text: "Skip"
                font.capitalization: Font.MixedCase
                flat: true
                onClicked: root.app.skipRestore()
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
        visible: root.app.page === MyAppState.Frame && root.app.recoveryNotice !== ""
        title: "Database Recovered"
        header: DialogTitle { text: recoveryDialog.title }
        Material.theme: Material.Dark
        onClosed: root.app.dismissRecoveryNotice()
        onOpened: recoveryOkButton.forceActiveFocus(Qt.TabFocusReason)

        contentItem: Item { // qmllint disable deferred-property-id
            implicitHeight: recoveryText.implicitHeight
            Label {
                id: recoveryText
                objectName: "recoveryDialogText"
                textFormat: Text.PlainText
                width: parent.width
                text: root.app.recoveryNotice
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                font.pixelSize: Responsive.bodySize
            }
        }

        footer: Row {
            layoutDirection: Qt.RightToLeft
            padding: Responsive.tinyPadding
            FilledButton {
                id: recoveryOkButton
                ringInside: false
                objectName: "recoveryOkButton"
                text: "OK"
                onClicked: root.app.dismissRecoveryNotice()
            }
        }
    }

    Notice { id: shellNotice }
}

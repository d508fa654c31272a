import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvex.Analysis
import Tarvex.Maintenance
import Tarvex.Navigation
import Tarvex.Players
import Tarvex.Review
import Tarvex.ScoringScreen
import Tarvex.Shell
import Tarvex.Ui
import Tarvex.Programmes

// The root view: the loading page while the start-up sequence runs, the error page when it failed,
// then the application frame with its navigator and first screen.
Item {
    id: root
    objectName: "myApp"

    // The root view's state and the factories of the screens it navigates to.
    required property MyAppState app
    required property ShellStates states
    readonly property alias navigator: navigator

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
                navigator.replace(null, playerList)
        }
        function onLaunchRequested(view, launch) { navigator.replace(view, scoringScreen, { launch: launch }) }
        function onScreenRequested(name, argument) { root.openScreen(name, argument, null) }
    }

    // A scoring screen's mode change: the match selector takes its place.
    Connections {
        target: root.states.scoring
        function onMatchSelectorRequested(player) { navigator.replace(null, matchSelector, { player: player }) }
        // A programme's match leaves to the screen it was opened from (the academy); a match
        // opened at start, with nothing beneath, leaves to the academy of the same player.
        function onScoringScreenCloseRequested(player) {
            if (navigator.depth > 1)
                navigator.pop()
            else
                navigator.replace(null, academyHub, { player: player })
        }
        // An ordinary match's certificate, over its scoring screen.
        function onMatchCertificateRequested(completion) { navigator.push(matchCertificate, { completion: completion }) }
    }

    Connections {
        target: root.app
        function onReplaceWithPlayerList() { navigator.replace(null, playerList) }
        // The first screen is chosen once, when the frame first appears.
        function onPageChanged() {
            if (root.app.page !== MyAppState.Frame || navigator.depth !== 0)
                return
            // A match given on the command line opens the scoring screen directly.
            if (root.states.scoring && root.states.scoring.hasStartMatch)
                navigator.push(startMatchScreen, {}, StackView.Immediate)
            else
                navigator.push(root.app.safetyAccepted ? playerList : safetyGuidelines, {}, StackView.Immediate)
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
    Rectangle {
        id: frame
        objectName: "applicationFrame"
        anchors.fill: parent
        visible: root.app.page === MyAppState.Frame
        color: Colors.frame
        Material.theme: Material.Dark
        Material.primary: Material.Grey
        Material.background: Colors.frame

        StackView {
            id: navigator
            objectName: "navigator"
            anchors.fill: parent
            // The current screen has the keyboard focus while the frame shows: the control it marks
            // with `focus: true`, else the screen itself, so that Tab starts at its first control.
            focus: frame.visible
            onCurrentItemChanged: if (currentItem) currentItem.forceActiveFocus()
        }
    }

    Component {
        id: safetyGuidelines
        SafetyGuidelinesScreen {
            id: safetyScreen
            safety: root.states.createSafetyGuidelinesState(safetyScreen) // qmllint disable unqualified
            onContinued: root.navigator.replace(null, playerList) // qmllint disable unqualified
        }
    }

    Component {
        id: playerList
        PlayerManagementScreen {
            id: playerListView
            list: root.states.players.createPlayerManagementState(playerListView) // qmllint disable unqualified
            onHelpRequested: root.navigator.push(helpScreen) // qmllint disable unqualified
            onSecuritySettingsRequested: root.navigator.push(securitySettings) // qmllint disable unqualified
            onProfileRequested: (playerId) => root.navigator.push(playerProfile, { playerId: playerId, pinVerified: true }) // qmllint disable unqualified
            onUpgradeRequested: root.navigator.push(profileUpgrade, { listView: playerListView }) // qmllint disable unqualified
            onSelectionMergeRequested: root.navigator.push(selectionMerge, { listView: playerListView }) // qmllint disable unqualified
            // The list is replaced: it is made afresh, with a new load, when it is shown again.
            onPlayerChosen: (playerId, playerName, eventName, player) => root.navigator.replace(null, matchSelector, // qmllint disable unqualified
                                                                                          { player: player })
        }
    }

    // The merge the event picker of the list's selection opens; the selection goes on when it closes.
    Component {
        id: selectionMerge
        ProfileMergeScreen {
            id: selectionMergeView
            required property PlayerManagementScreen listView
            merge: root.states.players.createSelectionMergeState(selectionMergeView, listView.list) // qmllint disable unqualified
            onBackRequested: {
                selectionMergeView.listView.list.selectionMergeClosed()
                root.navigator.pop() // qmllint disable unqualified
            }
            onDone: {
                selectionMergeView.listView.list.selectionMergeClosed()
                root.navigator.pop() // qmllint disable unqualified
            }
        }
    }

    // The player profile, pushed on top of its opener. The match selector's "View Profile" pushes
    // it with pinVerified false: the profile then asks for the PIN before the first edit.
    Component {
        id: playerProfile
        PlayerProfileScreen {
            id: profileView
            required property string playerId
            required property bool pinVerified
            profile: root.states.players.createPlayerProfileState(profileView, playerId, pinVerified) // qmllint disable unqualified
            onBackRequested: root.navigator.pop() // qmllint disable unqualified
            onMergeRequested: root.navigator.push(profileMerge, { profileView: profileView }) // qmllint disable unqualified
        }
    }

    // The merge wizard over a profile: "Done" hands the merged player back to that profile.
    Component {
        id: profileMerge
        ProfileMergeScreen {
            id: mergeView
            required property PlayerProfileScreen profileView
            merge: root.states.players.createProfileMergeState(mergeView, profileView.profile) // qmllint disable unqualified
            onBackRequested: root.navigator.pop() // qmllint disable unqualified
            onDone: {
                mergeView.profileView.profile.mergeClosed(mergeView.merge)
                root.navigator.pop() // qmllint disable unqualified
            }
        }
    }

    // The one-time profile completion of the list's selection: its result goes back to the list.
    Component {
        id: profileUpgrade
        ProfileUpgradeScreen {
            id: upgradeView
            required property PlayerManagementScreen listView
            upgrade: root.states.players.createProfileUpgradeState(upgradeView, listView.list) // qmllint disable unqualified
            onBackRequested: {
                upgradeView.listView.list.upgradeClosed(null)
                root.navigator.pop() // qmllint disable unqualified
            }
            onDone: {
                upgradeView.listView.list.upgradeClosed(upgradeView.upgrade)
                root.navigator.pop() // qmllint disable unqualified
            }
        }
    }

    Component {
        id: securitySettings
        SecuritySettingsScreen {
            id: securityView
            security: root.states.players.createSecuritySettingsState(securityView) // qmllint disable unqualified
            onBackRequested: root.navigator.pop() // qmllint disable unqualified
        }
    }

    // The match selector for a player (a player value; none: the most recently active player). It
    // leaves itself only by replacement; its sub-screens are pushed on top of it.
    Component {
        id: matchSelector
        MatchSelectorScreen {
            id: selectorView
            required property var player
            selector: root.states.navigation.createMatchSelectorState(selectorView, player) // qmllint disable unqualified
            onScoringScreenRequested: (launch) => root.navigator.replace(null, scoringScreen, { launch: launch }) // qmllint disable unqualified
            onAcademyRequested: root.navigator.replace(null, academyHub, { player: selectorView.selector.playerValue() }) // qmllint disable unqualified
            onPlayerListRequested: root.navigator.replace(null, playerList) // qmllint disable unqualified
            onProfileRequested: (playerId) => root.navigator.push(playerProfile, { playerId: playerId, pinVerified: false }) // qmllint disable unqualified
            onHelpRequested: root.navigator.push(helpScreen) // qmllint disable unqualified
            onSessionListRequested: root.navigator.push(sessionList, { selectorView: selectorView }) // qmllint disable unqualified
            onAnalysisRequested: root.navigator.push(analysisDashboard, { selectorView: selectorView }) // qmllint disable unqualified
            onContactRequested: contactInfo.open() // qmllint disable unqualified
        }
    }

    ContactInfoDialog {
        id: contactInfo
        contact: root.states.createContactInfoState(contactInfo)
    }

    // The scoring screen opened from the match selector or the session list.
    Component {
        id: scoringScreen
        ScoringScreenView {
            id: scoringView
            required property var launch
            screen: root.states.scoring.createLaunchedState(scoringView, launch) // qmllint disable unqualified
        }
    }

    // The stored sessions of the selector's player and mode; resuming one replaces everything
    // with the scoring screen.
    Component {
        id: sessionList
        SessionResumeScreen {
            id: sessionListView
            required property MatchSelectorScreen selectorView
            list: selectorView.selector.createSessionListState(sessionListView)
            onResumeRequested: (sessionId) => {
                const launch = sessionListView.selectorView.selector.resumeLaunch(sessionListView.list, sessionId)
                if (launch)
                    root.navigator.replace(null, scoringScreen, { launch: launch }) // qmllint disable unqualified
            }
        }
    }

    Component {
        id: analysisDashboard
        AnalysisDashboardScreen {
            id: analysisView
            required property MatchSelectorScreen selectorView
            dashboard: selectorView.selector.createAnalysisState(analysisView)
            onBack: root.navigator.pop() // qmllint disable unqualified
        }
    }

    // The academy hub: each ready module's card pushes that module's screen on top of it (a stage
    // or setup screen whose start puts the scoring screen in its own place, so the hub lies
    // beneath the match); its back action opens the match selector for the same player.
    Component {
        id: academyHub
        AcademyHubScreen {
            id: hubView
            required property var player
            hub: root.states.navigation.createAcademyHubState(hubView, player) // qmllint disable unqualified
            onBackRequested: root.navigator.replace(null, matchSelector, { player: hubView.player }) // qmllint disable unqualified
            Connections {
                target: hubView.hub
                // Each module's screen as its registration names it.
                function onModuleRequested(key) { root.openScreen(key, hubView.player, null) } // qmllint disable unqualified
            }
        }
    }

    Component {
        id: matchCertificate
        MatchCertificateScreen {
            id: matchCertificateView
            required property var completion
            certificate: root.states.programmes.createMatchCertificateState(matchCertificateView, completion) // qmllint disable unqualified
            onBackRequested: {
                matchCertificateView.certificate.close()
                root.navigator.pop() // qmllint disable unqualified
            }
        }
    }

    // A certificate shown over the scoring screen of the session that earned it. Leaving it ends
    // the programme's attempt and puts the player's ZA Rezoruvevi screen, which lists the new
    // certificate, in the place of both. Its review is that session's.
    Component {
        id: earnedCertificate
        CertificateScreen {
            id: earnedView
            required property var earned
            required property Item match
            certificate: root.states.programmes.createEarnedCertificateState(earnedView, earned) // qmllint disable unqualified
            onBackRequested: {
                earnedView.certificate.leave()
                root.openScreen("txTrainer", earnedView.certificate.sessionPlayer, earnedView.match) // qmllint disable unqualified
            }
            Connections {
                target: earnedView.certificate
                function onReviewRequested() {
                    const review = root.states.createCertificateReviewState(earnedView.certificate, null) // qmllint disable unqualified
                    if (review)
                        root.navigator.push(runningMatchReview, { review: review }) // qmllint disable unqualified
                }
            }
        }
    }

    Component {
        id: startMatchScreen
        ScoringScreenView {
            id: startMatchView
            screen: root.states.scoring.createStartMatchState(startMatchView) // qmllint disable unqualified
        }
    }

    // The scoring screen with what the shell gives it: the help screen, and the support contact
    // of the help screen for the logo's contact dialog.
    // Its review options push the review of the running match and the player's performance
    // history on top; the match goes on underneath.
    component ScoringScreenView: HomeScreen {
        id: scoringScreenView
        readonly property HelpScreenState contacts: root.states.createHelpScreenState(scoringScreenView) // qmllint disable unqualified
        contactRows: scoringScreenView.contacts.contactRows
        onContactActivated: index => scoringScreenView.contacts.openContact(index)
        onHelpRequested: root.navigator.push(helpScreen) // qmllint disable unqualified
        // A simulation's result screen (as it registered it for its result) takes the scoring
        // screen's place: leaving it returns to what lay beneath the match (the academy). A
        // certificate the session earned opens over the scoring screen instead.
        onProgrammeResultReady: (result) => {
            if (root.states.programmes.isEarnedCertificate(result)) { // qmllint disable unqualified
                root.navigator.push(earnedCertificate, { earned: result, match: scoringScreenView }) // qmllint disable unqualified
                return
            }
            const screen = root.states.scoring.screens.resultScreen(result) // qmllint disable unqualified
            if (screen !== "")
                root.openScreen(screen, result, scoringScreenView) // qmllint disable unqualified
        }
        onSessionReviewRequested: {
            const review = root.states.createRunningMatchReviewState(scoringScreenView.screen, null) // qmllint disable unqualified
            if (review)
                root.navigator.push(runningMatchReview, { review: review }) // qmllint disable unqualified
        }
        // Without a player in the configuration nothing opens.
        onPerformanceHistoryRequested: {
            const dashboard = root.states.createScoringScreenAnalysisState(scoringScreenView.screen, null) // qmllint disable unqualified
            if (dashboard)
                root.navigator.push(scoringAnalysis, { dashboard: dashboard }) // qmllint disable unqualified
        }
        onCalibrationWizardRequested: {
            const wizard = root.states.createCalibrationWizardState(scoringScreenView.screen, null) // qmllint disable unqualified
            if (wizard)
                root.navigator.push(calibrationWizard, { wizard: wizard }) // qmllint disable unqualified
        }
    }

    // The wizard closes with a notice ("Sensor calibration applied"), shown over the scoring screen.
    Component {
        id: calibrationWizard
        CalibrationWizardScreen {
            onClosed: notice => {
                root.navigator.pop() // qmllint disable unqualified
                if (notice !== "")
                    calibrationNotice.show(notice, false) // qmllint disable unqualified
            }
        }
    }

    Component {
        id: runningMatchReview
        SessionReviewScreen { }
    }

    Component {
        id: scoringAnalysis
        AnalysisDashboardScreen {
            onBack: root.navigator.pop() // qmllint disable unqualified
        }
    }

    Component {
        id: helpScreen
        HelpScreen {
            id: helpView
            help: root.states.createHelpScreenState(helpView) // qmllint disable unqualified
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
            Button {
                id: restoreButton
                objectName: "restoreButton"
                FocusRing { shown: restoreButton.visualFocus; inside: true }
                text: "Restore"
                font.capitalization: Font.MixedCase
                highlighted: true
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
            Button {
                id: recoveryOkButton
                objectName: "recoveryOkButton"
                FocusRing { shown: recoveryOkButton.visualFocus; inside: true }
                text: "OK"
                highlighted: true
                onClicked: root.app.dismissRecoveryNotice()
            }
        }
    }

    Notice { id: calibrationNotice }
}

import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.Target
import Tarvex.Announce
import Tarvex.ScoringScreen
import Tarvex.Events25m

// The scoring screen's frame: the bars (app bar, competition banner, toolbar with the target
// controls), the main area split between the target and the score panel by the window's shape,
// and the overlays stacked above by mode; in fullscreen the fullscreen view alone, with the
// window's own full-screen (F11 toggles it). Panels that later parts build have their place here
// and a placeholder until they arrive. Escape goes back from the certificate, leaves fullscreen,
// else asks "Exit Tarvex".
FocusScope {
    id: root
    objectName: "homeScreen"

    required property HomeScreenState screen
    // The support contact rows of the contact dialog ({ icon, text }: phones, e-mail, web site);
    // a tap on one is `contactActivated` with its index.
    property var contactRows: []
    signal contactActivated(int index)
    signal helpRequested()
    // The command console's calibration wizard (practice sessions only: the shell opens it then).
    signal calibrationWizardRequested()
    // The review options' screens.
    signal sessionReviewRequested()
    signal performanceHistoryRequested()
    // A simulation's result, whose screen takes this screen's place.
    signal programmeResultReady(var result)

    readonly property ScreenLayout layout: screen.layout
    readonly property ScreenViews views: screen.views
    readonly property ScoreSheet sheet: screen.scoreSheet
    readonly property MatchFlow match: screen.matchFlow
    readonly property var colours: ThemeService.homeScreenColors
    // 1 while the bars are shown, 0 when they are folded away.
    // Top of the face inside the paged target, set by the target display while it is shown.
    property real targetFaceTop: 0
    // The face's square inside the target loader (the whole loader for the rapid-fire targets).
    property rect targetFaceRect: Qt.rect(0, 0, 0, 0)
    property real barsReveal: layout.barsHidden ? 0 : 1

    focus: true
    // Where the focus goes when the control that held it goes away (a skip that hid itself, a
    // prompt answered, the fullscreen view left): to the control of the next step, the three
    // positions' Start Match, else the target's status box, else the views' pill.
    readonly property var focusSuccessor: [(threePositionsOverlay.item as ThreePositionsOverlay)?.startMatchButton ?? null,
                                           toolbar.statusBox, focusPill]
    Behavior on barsReveal { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }

    // The navigator sizes the screen before its state arrives (a launched screen's state is made
    // once the launch is set): the size goes to the layout as soon as both are there.
    onWidthChanged: root.publishWindowSize()
    onHeightChanged: root.publishWindowSize()
    onLayoutChanged: root.publishWindowSize()
    Component.onCompleted: root.publishWindowSize()
    function publishWindowSize() {
        if (root.layout)
            root.layout.shape.setWindowSize(width, height)
    }
    // The certificate page covers the whole screen: nothing of the match shows or takes the
    // keyboard under it.
    readonly property bool certificateShown: root.screen.matchComplete.certificateOpen

    // Escape (`handleEscape`) wherever the focus is on this screen (a dialog that is open takes
    // its own Escape first).
    Keys.onEscapePressed: (event) => {
        event.accepted = true
        root.handleEscape()
    }
    // Only while this screen is the navigator's current one: a screen pushed on top takes the
    // keys even while its push is still moving in. (The current item, not the attached status:
    // after a screen above it was popped the status of a replaced-in screen did not come back to
    // Active, and F11 and the shortcuts stayed off.)
    readonly property bool takesKeys: root.visible && (root.StackView.view === null || root.StackView.view.currentItem === root)
    Shortcut {
        sequence: "Escape"
        enabled: root.takesKeys && !exitLoader.active && !root.popupHasFocus
        onActivated: root.handleEscape()
    }
    // A popup that holds the keyboard focus (a menu, a sheet, a dialog) takes Escape itself: the
    // shortcut would otherwise win over the popup's own Escape and ask to exit over it.
    // (Every popup of the screen lies on the window's overlay.)
    readonly property bool popupHasFocus: {
        for (let item = root.Window.activeFocusItem; item; item = item.parent) {
            if (item === root.Overlay.overlay)
                return true
        }
        return false
    }
    // The navigator's back (Alt+Left, the back key, the mouse's back button): the programme's
    // own answer, if it has one, else the exit confirmation. Escape and the app bar's exit control
    // always ask the exit confirmation.
    // (An open dialog holds the keyboard and, modal, the mouse.)
    Shortcut {
        sequences: ["Alt+Left", "Back"]
        enabled: root.takesKeys && !root.popupHasFocus
        onActivated: root.handleBack()
    }
    TapHandler {
        acceptedButtons: Qt.BackButton
        enabled: root.takesKeys
        onTapped: root.handleBack()
    }
    Shortcut {
        sequence: "F11"
        enabled: root.takesKeys
        onActivated: root.views.toggleFullscreen()
    }
    // The window itself is full-screen while the fullscreen view is up.
    Binding {
        target: root.Window.window
        property: "visibility"
        value: Window.FullScreen
        when: root.views.isFullscreen && root.Window.window !== null
    }

    // Escape goes back from the certificate, leaves fullscreen, else asks "Exit Tarvex".
    function handleEscape() {
        if (root.certificateShown)
            root.screen.matchComplete.closeCertificate()
        else if (root.views.isFullscreen)
            root.views.escape()
        else
            root.showExitConfirmation()
    }

    // A control that held the focus went away: it goes on to the next step's control.
    function handFocusOn() {
        if (!KeyboardNavigation.handOn(root.focusSuccessor))
            root.forceActiveFocus()
    }

    // The screen come in (opened, resumed, or uncovered by a page above it that left) with the
    // keyboard on itself or a scope of it, which shows no focus: it goes on, marked, to the next step's control.
    StackView.onActivated: arrival.restart()
    Timer {
        id: arrival
        interval: 0
        onTriggered: if (root.takesKeys && root.focusRestsOnItself()) root.handFocusOn()
    }
    // The keyboard is on the screen or on an item of it that takes no Tab (a loader's scope).
    function focusRestsOnItself(): bool {
        const item = root.Window.activeFocusItem
        if (!item || item.activeFocusOnTab)
            return false
        for (let at = item; at; at = at.parent) {
            if (at === root)
                return true
        }
        return false
    }

    function handleBack() {
        if (root.certificateShown)
            root.screen.matchComplete.closeCertificate()
        else if (!root.screen.answerBack())
            root.showExitConfirmation()
    }

    // The training panel, made for this opening and disposed of with its sheet when it closes.
    function openTrainingControls() {
        const panel = root.screen.playerSettings.openTrainingControls(root)
        const sheet = trainingSheet.createObject(root, { panel: panel }) as TrainingControlsModal
        sheet.closed.connect(() => {
            sheet.destroy()
            root.screen.playerSettings.closeTrainingControls(panel)
        })
        sheet.open()
    }
    Component {
        id: trainingSheet
        TrainingControlsModal {}
    }
    function showChangeModeDialog() {
        changeModeLoader.active = true;
        (changeModeLoader.item as ChangeModeDialog).open()
    }

    // The dialogs exist while they are shown, each made for the window as it is then.
    function showExitConfirmation() {
        exitLoader.active = true;
        (exitLoader.item as ExitConfirmationDialog).open()
    }
    function showResetConfirmation() {
        resetLoader.active = true;
        (resetLoader.item as ResetMatchDialog).open()
    }

    // The screen's ground shows only where the body is hidden (the full-screen target, the
    // certificate): the body's bars, target area and score panel cover the whole screen, and a
    // window-sized rectangle under them would be drawn in every frame for nothing.
    Rectangle {
        anchors.fill: parent
        visible: !body.visible
        color: root.colours.background
    }

    Column {
        id: body
        anchors.fill: parent
        visible: !root.layout.isFullscreen && !root.certificateShown

        // The bars fold toward the top edge.
        Item {
            id: bars
            objectName: "bars"
            width: parent.width
            height: barsColumn.implicitHeight * root.barsReveal
            clip: true
            visible: root.barsReveal > 0 || !root.layout.barsHidden

            Column {
                id: barsColumn
                width: parent.width
                anchors.bottom: parent.bottom

                AppBarRow {
                    id: appBar
                    objectName: "appBar"
                    width: parent.width
                    appBar: root.screen.appBar
                    competitionActive: root.screen.competition.state.isActive
                    partControls: root.screen.parts.appBarControls
                    screen: root.screen
                    onModeRequested: root.showChangeModeDialog()
                    onContactRequested: contactDialog.open()
                    onHelpRequested: root.helpRequested()
                    onExitRequested: root.showExitConfirmation()
                }

                CompetitionBanner {
                    width: parent.width
                    relay: root.screen.competition
                }

                ToolbarRow {
                    id: toolbar
                    objectName: "toolbar"
                    width: parent.width
                    trainingShown: !root.screen.events25m.is25mSession && !root.screen.competition.state.isActive
                    partControls: root.screen.parts.toolbarControls
                    screen: root.screen
                    onTrainingPressed: root.openTrainingControls()
                    onReviewPressed: reviewOptions.open()
                    TargetControlRow {
                        id: controlRow
                        layout: root.layout
                        announcementControls: root.screen.playerSettings.announcementControls
                    }
                }
            }
        }

        // The room of the thin bar shown in place of the bars while they are hidden (the bar
        // itself stands beside the bars' stand-in in the Tab chain, below).
        Item {
            id: immersiveBarRoom
            width: parent.width
            height: immersiveBar.visible ? immersiveBar.implicitHeight : 0
        }

        // The room of the band that says the shots are not being saved, while they are not (the
        // band itself stands above the overlays, below).
        Item {
            id: saveNoticeRoom
            width: parent.width
            height: saveNotice.visible ? saveNotice.implicitHeight : 0
        }

        // The main area: the target and the score panel side by side, or in an upright phone
        // the target above the panel.
        Item {
            id: mainArea
            objectName: "mainArea"
            width: parent.width
            height: parent.height - bars.height - immersiveBarRoom.height - saveNoticeRoom.height
            readonly property bool stacked: root.layout.shape.stacked

            Rectangle {
                id: targetArea
                objectName: "targetArea"
                width: mainArea.stacked ? mainArea.width
                                        : Math.floor(mainArea.width * root.layout.shape.targetFlex / (root.layout.shape.targetFlex + root.layout.shape.panelFlex))
                height: mainArea.stacked ? Math.floor(root.layout.shape.stackedTargetHeight(mainArea.width, mainArea.height,
                                                                                             seriesGridGuard.panelRoom))
                                         : mainArea.height
                color: root.colours.targetBackground
                clip: true

                Loader {
                    id: targetLoader
                    anchors.fill: parent
                    anchors.margins: Responsive.tinyPadding
                    sourceComponent: root.sheet.isRapidFire ? rapidFireTarget : pagedTarget
                }

                Component {
                    id: pagedTarget
                    TargetDisplay {
                        id: display
                        display: root.sheet.display // qmllint disable unqualified
                        fallbackSize: root.layout.shape.fallbackSize // qmllint disable unqualified
                        Binding {
                            target: root // qmllint disable unqualified
                            property: "targetFaceTop"
                            value: display.faceTop
                        }
                        Binding {
                            target: root // qmllint disable unqualified
                            property: "targetFaceRect"
                            value: display.faceRect
                        }
                    }
                }

                Component {
                    id: rapidFireTarget
                    Row {
                        id: rapidRow
                        spacing: Responsive.tinyPadding
                        Binding {
                            target: root // qmllint disable unqualified
                            property: "targetFaceRect"
                            value: Qt.rect(0, 0, rapidRow.width, rapidRow.height)
                        }
                        RapidFireShotColumn {
                            id: rapidColumn
                            height: parent.height
                            layout: root.sheet.rapidFire // qmllint disable unqualified
                        }
                        RapidFireTargetLayout {
                            width: parent.width - rapidColumn.width - parent.spacing
                            height: parent.height
                            layout: root.sheet.rapidFire // qmllint disable unqualified
                        }
                    }
                }

                // The range command of the 10 m final, over the top of the target; presses pass.
                Item {
                    objectName: "finalsCommandOverlaySlot"
                    anchors.fill: parent
                    visible: root.sheet.isFinalsMode
                    FinalsCommandBanner {
                        objectName: "finalsCommandBanner"
                        anchors.top: parent.top
                        // Over the top of the face, clear of the series header above it.
                        anchors.topMargin: targetLoader.anchors.margins + root.targetFaceTop + 8
                        anchors.horizontalCenter: parent.horizontalCenter
                        finals: root.screen.finals.finalsDisplay
                    }
                }
            }

            Rectangle {
                id: scorePanel
                objectName: "scorePanel"
                x: mainArea.stacked ? 0 : targetArea.width
                y: mainArea.stacked ? targetArea.height : 0
                width: mainArea.stacked ? mainArea.width : mainArea.width - targetArea.width
                height: mainArea.stacked ? mainArea.height - targetArea.height : mainArea.height
                color: root.colours.surface

                // The panels at the top, as tall as they are; the series take the rest below.
                // Where the column is too short for both (a small window during a final or a
                // three-positions match), the panels scroll and the series keep their least room.
                KeyScrollFlickable {
                    id: panelScroll
                    objectName: "panelScroll"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: Responsive.tinyPadding
                    height: Math.min(panelColumn.height, Math.max(0, scorePanel.height - 2 * Responsive.tinyPadding - panelColumn.spacing
                                                                  - seriesGridGuard.leastHeight
                                                                  - Math.max(seriesGridGuard.focusButtonRoom, seriesGridGuard.shotCardRoom)))
                    contentHeight: panelColumn.height
                    interactive: contentHeight > height + 0.5
                    clip: interactive

                    Column {
                        id: panelColumn
                        width: panelScroll.width
                        spacing: Responsive.tinyPadding

                        // Each panel loads through its guard: a panel that throws or cannot be
                        // built is replaced by its error panel alone, and the match goes on.
                        GuardedLoader {
                            objectName: "scoringHeaderGuard"
                            width: parent.width
                            source: Qt.resolvedUrl("ScoringHeaderPanel.qml")
                            properties: ({ objectName: "scoringHeaderSlot", header: root.screen.header, layout: root.layout })
                        }

                        // The session's programme's own panel (none in a plain match), given the
                        // programme's state and the screen.
                        GuardedLoader {
                            objectName: "programmePanelGuard"
                            width: parent.width
                            visible: String(root.screen.programme.panel) !== ""
                            height: visible ? implicitHeight : 0
                            source: root.screen.programme.panel
                            properties: ({ programme: root.screen.programme.state, screen: root.screen }) // qmllint disable unqualified
                        }

                        GuardedLoader {
                            objectName: "finalsInfoGuard"
                            width: parent.width
                            source: Qt.resolvedUrl("FinalsPanel.qml")
                            properties: ({ objectName: "finalsInfoSlot", finals: root.screen.finals.finalsDisplay,
                                           positions: root.screen.finals.positions })
                        }

                        GuardedLoader {
                            id: timerBarGuard
                            objectName: "timerBarGuard"
                            width: parent.width
                            source: Qt.resolvedUrl("TimerBarPanel.qml")
                            properties: ({ screen: root.screen, layout: root.layout })
                        }
                        Connections {
                            target: timerBarGuard.item as TimerBarPanel
                            function onResetRequested() { root.showResetConfirmation() }
                            function onFocusReleased() { root.handFocusOn() }
                        }

                        GuardedLoader {
                            objectName: "threePositionsGuard"
                            width: parent.width
                            source: Qt.resolvedUrl("ThreePositionsRowPanel.qml")
                            properties: ({ positions: root.screen.finals.positions })
                        }

                        GuardedLoader {
                            objectName: "finalsSkipGuard"
                            anchors.horizontalCenter: parent.horizontalCenter
                            source: Qt.resolvedUrl("FinalsSkipButton.qml")
                            properties: ({ objectName: "skipButtonSlot", finals: root.screen.finals.finalsDisplay })
                        }

                        GuardedLoader {
                            objectName: "sightingToggleGuard"
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: Math.min(implicitWidth, parent.width)
                            source: Qt.resolvedUrl("SightingToggle.qml")
                            properties: ({ objectName: "sightingToggleSlot", controls: root.screen.phaseControls })
                        }

                        // The panels of the parts that joined the screen, each behind its own guard.
                        Repeater {
                            model: root.screen.parts.panels
                            delegate: GuardedLoader {
                                required property var modelData
                                width: panelColumn.width // qmllint disable unqualified
                                source: modelData.panel
                                properties: ({ part: modelData.state, screen: root.screen })
                            }
                        }

                    }
                }

                // The series end above the floating Focus button, which stands over the foot of
                // the panel until it is dragged elsewhere. (Outside the column: a positioner
                // leaves an item of no height where it was, and a height bound to that place
                // would stay nothing once it was.)
                GuardedLoader {
                    id: seriesGridGuard
                    objectName: "seriesGridGuard"
                    readonly property real focusButtonRoom: focusPill.visible && root.views.focusButtonBottom < 0
                        ? focusPill.height + focusPill.bottomGap + Responsive.tinyPadding : 0
                    // The shot card's place in the panel's foot, when it stands there (beside the
                    // Focus button, as high as it on a phone).
                    readonly property real shotCardRoom: shotCardView.visible && root.screen.shotCard.inPanel
                        ? root.height - shotCardView.y + Responsive.tinyPadding : 0
                    // Room for two cards at least, which the face above gives way for on an
                    // upright phone; the grid scrolls through the rest.
                    readonly property real leastHeight: 2 * Responsive.buttonHeight
                    // The panel's height that keeps it, above the Focus button or the shot card
                    // (counted by its height: its place follows the face, which follows this).
                    readonly property real cardFootRoom: shotCardView.visible
                        ? shotCardView.height + Responsive.mediumPadding + Responsive.tinyPadding : 0
                    readonly property real panelRoom: panelColumn.height + panelColumn.spacing + 2 * Responsive.tinyPadding
                                                      + seriesGridGuard.leastHeight
                                                      + Math.max(seriesGridGuard.focusButtonRoom, seriesGridGuard.cardFootRoom)
                    anchors.left: panelScroll.left
                    anchors.right: panelScroll.right
                    anchors.top: panelScroll.bottom
                    anchors.topMargin: panelColumn.spacing
                    height: Math.max(0, scorePanel.height - Responsive.tinyPadding - y - Math.max(focusButtonRoom, shotCardRoom))
                    source: "qrc:/Tarvex/Target/qml/SeriesGrid.qml"
                    properties: ({ objectName: "seriesGrid", grid: root.sheet.grid })
                }
            }
        }
    }

    // The overlays, bottom to top, each under its condition.
    ShotInfoCardView {
        id: shotCardView
        objectName: "shotInfoCardSlot"
        visible: !root.layout.isFullscreen && !root.certificateShown
        shotCard: root.screen.shotCard
        dock: Qt.rect(targetArea.x, mainArea.y + targetArea.y, targetArea.width, targetArea.height)
        // Clear of the face: where the target area has no room beside it, the panel's foot left
        // of the Focus button (while that stands at its own corner), as high as that stands above
        // the three positions' Start Match.
        face: Qt.rect(targetArea.x + targetLoader.x + root.targetFaceRect.x, mainArea.y + targetArea.y + targetLoader.y + root.targetFaceRect.y,
                      root.targetFaceRect.width, root.targetFaceRect.height)
        panelDock: Qt.rect(scorePanel.x, mainArea.y + scorePanel.y,
                           (focusPill.visible && root.views.focusButtonBottom < 0 ? focusPill.x : scorePanel.x + scorePanel.width) - scorePanel.x,
                           scorePanel.height - focusPill.clearance)
    }
    FocusCycleButton {
        id: focusPill
        objectName: "focusCycleButtonSlot"
        visible: !root.layout.isFullscreen && !root.certificateShown
        views: root.views
        clearance: threePositionsOverlay.item ? (threePositionsOverlay.item as ThreePositionsOverlay).startMatchClearance : 0
    }

    // The match-complete overlay: its `totalText` is the final score it shows.
    GuardedLoader {
        objectName: "matchCompleteGuard"
        anchors.fill: parent
        source: Qt.resolvedUrl("MatchCompleteOverlay.qml")
        properties: ({ objectName: "matchCompleteOverlay", completion: root.screen.matchComplete })
    }

    // The position prompt over its backdrop, its skip confirmation and the Start Match button.
    GuardedLoader {
        id: threePositionsOverlay
        objectName: "threePositionsOverlayGuard"
        anchors.fill: parent
        source: Qt.resolvedUrl("ThreePositionsOverlay.qml")
        properties: ({ positions: root.screen.finals.positions })
    }
    Connections {
        target: threePositionsOverlay.item as ThreePositionsOverlay
        function onFocusReleased() { root.handFocusOn() }
    }

    FocusPanelSlot {
        layout: root.layout
    }

    // The overlays of the parts that joined the screen (the headband's floating focus, the
    // connection wing's menus and dialogs), above the target, each behind its own guard.
    Repeater {
        model: root.screen.parts.overlays
        delegate: GuardedLoader {
            required property var modelData
            anchors.fill: parent // qmllint disable unqualified
            source: modelData.panel
            properties: ({ part: modelData.state, screen: root.screen })
        }
    }

    // The session programme's overlays over the whole screen, each behind its own guard.
    Repeater {
        model: root.screen.programme.overlays
        delegate: GuardedLoader {
            required property url modelData
            anchors.fill: parent // qmllint disable unqualified
            source: modelData
            properties: ({ programme: root.screen.programme.state, screen: root.screen }) // qmllint disable unqualified
        }
    }

    // While the session's saves fail: in its room under the bars, over every overlay (the
    // match-complete cover and the position prompt's dim included), so that no moment of the
    // match hides it. The fullscreen view shows its own.
    SaveFailureBanner {
        id: saveNotice
        y: saveNoticeRoom.y
        width: parent.width
        height: implicitHeight
        saver: root.match.saver
        visible: root.match.saver.failing && body.visible
    }

    Loader {
        id: resetLoader
        active: false
        sourceComponent: ResetMatchDialog {
            objectName: "resetDialog"
            match: root.match // qmllint disable unqualified
            onClosed: resetUnload.start() // qmllint disable unqualified
        }
    }
    // A closed dialog goes after the event that closed it.
    Timer { id: resetUnload; interval: 0; onTriggered: resetLoader.active = false }

    // "Saving session..." while a mode change saves.
    ModeChangeProgress {
        anchors.fill: parent
        screen: root.screen
    }

    // The fullscreen view replaces the whole frame while it is up.
    Loader {
        objectName: "fullscreenViewSlot"
        // The fullscreen view left, the focus goes back to the pill that steps through the views.
        property var focusSuccessor: focusPill
        anchors.fill: parent
        active: root.layout.isFullscreen
        sourceComponent: FullscreenTargetView {
            screen: root.screen // qmllint disable unqualified
        }
    }

    // In place of the bars while they are hidden; a downward swipe brings them back. It stands
    // in its room at the top of the body, drawn beneath the overlays as the body is, but comes
    // late in the Tab chain, right before the bars' stand-in: its controls go away as the bars
    // unfold, so Tab from anywhere in the view reaches them before it unfolds anything.
    ImmersiveInfoBar {
        id: immersiveBar
        objectName: "immersiveBarSlot"
        z: -1
        y: immersiveBarRoom.y
        width: parent.width
        height: visible ? implicitHeight : 0
        visible: root.layout.barsHidden && body.visible
        screen: root.screen
    }

    // Folded bars are out of the Tab chain: this stands for them while they are hidden, last in
    // the screen's chain (after the score panel, the floating controls and the bar shown instead
    // of them), so that Tab goes round the view as it shows before it unfolds anything. The focus
    // arriving here unfolds the bars and goes on into them, to their first control (Tab) or their
    // last (Shift+Tab).
    Control {
        id: barsFocusProxy
        objectName: "barsFocusProxy"
        width: parent.width
        height: 0
        visible: root.layout.barsHidden && body.visible
        focusPolicy: Qt.TabFocus
        // After the move of the focus that brought it here has ended.
        onActiveFocusChanged: if (activeFocus) passFocus.start()
        Timer {
            id: passFocus
            interval: 0
            onTriggered: {
                if (!barsFocusProxy.activeFocus)
                    return
                root.views.showBars()
                KeyboardNavigation.focusInto(bars, barsFocusProxy.focusReason === Qt.BacktabFocusReason)
            }
        }
    }

    // The bars' sheets and dialogs.
    ContactDialog {
        id: contactDialog
        contactRows: root.contactRows
        onContactActivated: index => root.contactActivated(index)
    }
    ReviewOptionsSheet {
        id: reviewOptions
        historySubtitle: root.screen.historySubtitle
        onCurrentSessionChosen: root.sessionReviewRequested()
        onPerformanceHistoryChosen: root.performanceHistoryRequested()
    }
    BatteryCriticalDialog {
        appBar: root.screen.appBar
    }
    // The 25 m start dialog (the timer section's START, the stage transition's two buttons) and
    // the dialog between two stages; each opens and closes with its state.
    StartDialog25m {
        objectName: "startDialog25m"
        start: root.screen.events25m.startDialog
    }
    StageTransitionDialog25m {
        objectName: "stageTransitionDialog25m"
        transition: root.screen.events25m.stageTransition
    }
    // The once-only hint after the first automatic hide of the bars. It is the screen's own: a
    // page pushed over the screen (the certificate) takes it away, as the hint lies in the
    // window's overlay over every page.
    Notice {
        id: hintNotice
        objectName: "barsHint"
    }
    onTakesKeysChanged: {
        if (!root.takesKeys)
            hintNotice.close()
        else
            arrival.restart()
    }
    Connections {
        target: root.screen.programme
        function onResultReady(result) { root.programmeResultReady(result) }
    }
    Connections {
        target: root.screen
        function onCalibrationWizardRequested() { root.calibrationWizardRequested() }
    }
    Connections {
        target: root.screen.screenExit
        // The window's close while the saves fail asks as Exit does.
        function onExitQuestionRequested() { root.showExitConfirmation() }
    }
    Connections {
        target: root.views
        function onHintTextChanged() {
            if (root.views.hintText !== "" && root.takesKeys)
                hintNotice.show(root.views.hintText, false)
        }
    }
    Loader {
        id: changeModeLoader
        active: false
        sourceComponent: ChangeModeDialog {
            objectName: "changeModeDialog"
            screen: root.screen // qmllint disable unqualified
            onClosed: changeModeUnload.start() // qmllint disable unqualified
        }
    }
    Timer { id: changeModeUnload; interval: 0; onTriggered: changeModeLoader.active = false }

    Loader {
        id: exitLoader
        active: false
        sourceComponent: ExitConfirmationDialog {
            screen: root.screen // qmllint disable unqualified
            onClosed: exitUnload.start() // qmllint disable unqualified
        }
    }
    Timer { id: exitUnload; interval: 0; onTriggered: exitLoader.active = false }
}

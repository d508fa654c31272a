import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Analysis
import Tarvex.Review
import Tarvex.Ui

// The analysis dashboard of one player: app bar with back and the report, then the progress
// indicator, the error with "Retry", the empty page or the data: filter bars, summary cards and
// the sections. F5 or Ctrl+R reloads, as pulling the page down does; Escape goes back. A session
// row opens the session's review on top of the page; closing it comes back to the page as it was.
Page {
    id: page
    objectName: "analysisDashboard"

    required property AnalysisDashboardState dashboard

    // The back control was used; the opener takes the page away.
    signal back()

    Material.theme: Material.Light
    background: Rectangle { color: Colors.disclaimerTop }

    readonly property bool wide: Math.min(width, height) >= 600
    // The filter chip pressed by the keyboard, whose press reloads the body it stands in.
    property string pressedChip: ""

    Connections {
        target: page.dashboard
        function onNotice(text, isError) { notice.show(text, isError) }
        // A reload replaces the body and whatever in it had the focus: the page takes it back.
        function onBodyChanged() { if (!page.activeFocus) page.forceActiveFocus() }
        function onSessionReviewRequested(review) {
            if (page.StackView.view)
                page.StackView.view.push(reviewPage, { review: review })
        }
    }

    Component {
        id: reviewPage
        SessionReviewScreen { }
    }

    // The refresh and back keys reach the page from whatever inside it has the focus.
    // The keyboard starts on Back, marked: the page's root shows no focus.
    focus: true
    Component.onCompleted: backButton.forceActiveFocus(Qt.TabFocusReason)
    Keys.onPressed: event => {
        const refresh = event.key === Qt.Key_F5 || (event.key === Qt.Key_R && (event.modifiers & Qt.ControlModifier))
        if (refresh && page.dashboard.body !== AnalysisDashboardState.Loading) {
            page.dashboard.reload()
            event.accepted = true
        } else if (event.key === Qt.Key_Escape || (event.key === Qt.Key_Left && (event.modifiers & Qt.AltModifier))) {
            page.back()
            event.accepted = true
        }
    }

    // Only while the page is in view: not under a review it opened.
    Shortcut {
        sequences: ["Ctrl+R", "F5"]
        enabled: page.visible && page.dashboard.body !== AnalysisDashboardState.Loading
        onActivated: page.dashboard.reload() // qmllint disable unqualified
    }
    Shortcut {
        sequences: ["Escape", "Alt+Left"]
        enabled: page.visible && !rangePicker.opened && !sessionsSheet.opened // qmllint disable unqualified
        onActivated: page.back()
    }

    header: Rectangle {
        objectName: "appBar"
        implicitHeight: page.wide ? 1.2 * Responsive.buttonHeight : 56
        color: Colors.slate
        radius: Responsive.cardRadius
        // The upper corners stay square.
        Rectangle { width: parent.width; height: parent.radius; color: parent.color }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: Responsive.tinyPadding
            anchors.rightMargin: Responsive.tinyPadding
            spacing: Responsive.tinyPadding

            ToolButton {
                id: backButton
                objectName: "backButton"
                text: Icons.arrowBack
                font.family: "Material Icons"
                font.pixelSize: Responsive.iconSize
                Material.foreground: Colors.white
                onClicked: page.back()
                Accessible.name: "Back"
                PlacedToolTip { text: backButton.Accessible.name }
                FocusRing { shown: backButton.visualFocus }
            }
            Image {
                visible: page.dashboard.photoSource.length > 0
                source: page.dashboard.photoSource
                sourceSize.width: Responsive.smallIconSize * 2
                sourceSize.height: Responsive.smallIconSize * 2
                Layout.preferredWidth: Responsive.smallIconSize
                Layout.preferredHeight: Responsive.smallIconSize
                asynchronous: true
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Label {
                    Layout.fillWidth: true
                    text: "Match Analysis"
                    font: Typography.title(page.wide ? Responsive.subtitleSize : Responsive.bodySize).font
                    color: Colors.white
                    elide: Text.ElideRight
                }
                Label {
                    objectName: "playerLine"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: page.dashboard.playerLine
                    font.family: "Iceland"
                    font.pixelSize: Responsive.captionSize
                    color: Qt.rgba(1, 1, 1, 200 / 255)
                    elide: Text.ElideRight
                }
            }
            ToolButton {
                id: exportButton
                objectName: "exportReport"
                visible: page.dashboard.canExport
                enabled: !page.dashboard.reportRunning
                text: Icons.pictureAsPdf
                font.family: "Material Icons"
                font.pixelSize: Responsive.iconSize
                Material.foreground: Colors.white
                onClicked: page.dashboard.exportFullReport()
                Accessible.name: "Export PDF Report"
                ToolTip.visible: hovered || visualFocus
                ToolTip.text: "Export PDF Report"
                FocusRing { shown: exportButton.visualFocus }
            }
        }
    }

    BusyIndicator {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        visible: page.dashboard.body === AnalysisDashboardState.Loading
        running: visible
    }

    ColumnLayout {
        objectName: "errorBody"
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Responsive.mediumPadding, Responsive.buttonWidth * 5)
        visible: page.dashboard.body === AnalysisDashboardState.Error
        spacing: Responsive.smallPadding
        MaterialIcon { Layout.alignment: Qt.AlignHCenter; name: Icons.errorOutline; size: Responsive.iconSize * 2.5; color: Colors.danger }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "Failed to load analysis"
            font.family: "Iceland"
            font.bold: true
            font.pixelSize: Responsive.subtitleSize
            color: Colors.textDark
        }
        Label {
            objectName: "errorText"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: page.dashboard.errorText.length > 0 ? page.dashboard.errorText : "Unknown error"
            font.pixelSize: Responsive.captionSize
            color: Colors.shotGrey
            wrapMode: Text.Wrap
        }
        Button {
            id: retryButton
            objectName: "retryButton"
            Layout.alignment: Qt.AlignHCenter
            text: "Retry"
            font.capitalization: Font.MixedCase
            onClicked: page.dashboard.reload()
            FocusRing { shown: retryButton.visualFocus }
        }
    }

    ColumnLayout {
        objectName: "emptyBody"
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Responsive.mediumPadding, Responsive.buttonWidth * 5)
        visible: page.dashboard.body === AnalysisDashboardState.Empty
        spacing: Responsive.smallPadding
        MaterialIcon { Layout.alignment: Qt.AlignHCenter; name: Icons.analytics; size: Responsive.iconSize * 2.5; color: Colors.grey500 }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "No sessions found"
            font.family: "Iceland"
            font.bold: true
            font.pixelSize: Responsive.subtitleSize
            color: Colors.textDark
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "Complete some matches to see analysis"
            font.pixelSize: Responsive.bodySize
            color: Colors.shotGrey
            wrapMode: Text.Wrap
        }
    }

    // The data body: made anew at every load, so every section starts again open or closed.
    Loader {
        id: dataBody
        anchors.fill: parent
        active: page.dashboard.body === AnalysisDashboardState.Data
        sourceComponent: dataComponent
        // A control that goes with the body hands the focus to Back while the next body loads;
        // the new data body gives it back to the chip whose press reloaded it, unless the focus
        // moved on meanwhile.
        readonly property var focusSuccessor: backButton
        onLoaded: {
            if (page.pressedChip.length > 0 && page.Window.activeFocusItem === backButton)
                KeyboardNavigation.focusNamed(item, page.pressedChip)
            page.pressedChip = ""
        }
    }

    Component {
        id: dataComponent

        KeyScrollFlickable {
            id: scroll
            objectName: "dataBody"
            // What scrolls up goes out of sight at the app bar, not under it.
            clip: true
            contentHeight: content.implicitHeight + 2 * Responsive.smallPadding
            boundsBehavior: Flickable.DragOverBounds
            // Pulling the page down past its top and letting go reloads it.
            readonly property real pullDistance: Responsive.buttonHeight * 1.5
            onDragEnded: if (contentY < -pullDistance) page.dashboard.reload() // qmllint disable unqualified

            BusyIndicator {
                y: -scroll.contentY - height
                anchors.horizontalCenter: parent.horizontalCenter
                visible: scroll.contentY < 0
                running: visible
                opacity: Math.min(1, -scroll.contentY / scroll.pullDistance)
            }

            ColumnLayout {
                id: content
                x: Responsive.smallPadding
                y: Responsive.smallPadding
                width: scroll.width - 2 * Responsive.smallPadding
                spacing: Responsive.tinyPadding

                // Time filter bar.
                Row {
                    objectName: "timeFilterBar"
                    spacing: Responsive.tinyPadding / 2
                    Repeater {
                        model: page.dashboard.filters.timeChips // qmllint disable unqualified
                        delegate: FilterChip {
                            required property var modelData
                            required property int index
                            objectName: "timeChip" + index
                            text: modelData.label
                            selected: modelData.selected
                            iconName: index === 3 ? Icons.dateRange : ""
                            onClicked: {
                                page.pressedChip = activeFocus ? objectName : "" // qmllint disable unqualified
                                if (index === 3) {
                                    page.dashboard.filters.openRangePicker() // qmllint disable unqualified
                                    rangePicker.open() // qmllint disable unqualified
                                } else
                                    page.dashboard.filters.chooseTimeFilter(index) // qmllint disable unqualified
                            }
                        }
                    }
                }

                // Match type bar, scrolling sideways.
                ListView {
                    id: matchBar
                    objectName: "matchTypeFilterBar"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Responsive.buttonHeight * 0.7 + 2
                    orientation: ListView.Horizontal
                    spacing: Responsive.tinyPadding / 2
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    model: page.dashboard.filters.matchTypeChips // qmllint disable unqualified
                    delegate: FilterChip {
                        required property var modelData
                        required property int index
                        objectName: "matchChip" + index
                        y: 1
                        text: modelData.label
                        selected: modelData.selected
                        onClicked: {
                            page.pressedChip = activeFocus ? objectName : "" // qmllint disable unqualified
                            page.dashboard.filters.chooseMatchType(index) // qmllint disable unqualified
                        }
                        onActiveFocusChanged: if (activeFocus) matchBar.positionViewAtIndex(index, ListView.Contain) // qmllint disable unqualified
                    }
                }

                // Summary cards: one row of equal widths on wide windows, two to a row otherwise,
                // so that every card stands inside the window.
                GridLayout {
                    objectName: "summaryCards"
                    Layout.fillWidth: true
                    columns: page.wide ? Math.max(1, summaryRepeater.count) : 2 // qmllint disable unqualified
                    columnSpacing: Responsive.tinyPadding
                    rowSpacing: Responsive.tinyPadding
                    Repeater {
                        id: summaryRepeater
                        model: page.dashboard.summaryCards // qmllint disable unqualified
                        delegate: SummaryCard {
                            required property var modelData
                            Layout.fillWidth: true
                            Layout.preferredWidth: 10
                            Layout.fillHeight: true
                            title: modelData.title
                            value: modelData.value
                            subtitle: modelData.subtitle
                            iconName: Icons[modelData.icon]
                            valueColor: modelData.color
                        }
                    }
                }

                CollapsibleSection {
                    objectName: "sessionOverviewSection"
                    title: page.dashboard.sessionSectionTitle // qmllint disable unqualified
                    iconName: Icons.list
                    initiallyExpanded: true

                    ListView {
                        id: sessionList
                        objectName: "sessionList"
                        Layout.fillWidth: true
                        // The first rows only; the sheet lists them all.
                        Layout.preferredHeight: contentHeight * Math.min(count, page.dashboard.inlineSessionCount) / Math.max(1, count) // qmllint disable unqualified
                        interactive: false
                        model: page.dashboard.sessions // qmllint disable unqualified
                        cacheBuffer: 0
                        delegate: SessionListTile {
                            required property string sessionId
                            required property int index
                            objectName: "sessionRow"
                            width: ListView.view.width
                            visible: index < page.dashboard.inlineSessionCount // qmllint disable unqualified
                            onClicked: page.dashboard.openSessionReview(sessionId) // qmllint disable unqualified
                            onActiveFocusChanged: if (activeFocus) KeyboardNavigation.reveal(this)
                        }
                    }
                    Button {
                        id: showAll
                        objectName: "showAllSessions"
                        visible: page.dashboard.showAllText.length > 0 // qmllint disable unqualified
                        text: page.dashboard.showAllText // qmllint disable unqualified
                        flat: true
                        font.capitalization: Font.MixedCase
                        Layout.alignment: Qt.AlignHCenter
                        onClicked: sessionsSheet.open() // qmllint disable unqualified
                        FocusRing { shown: showAll.visualFocus }
                    }
                }

                ScoreTrendsSection { dashboard: page.dashboard } // qmllint disable unqualified
                ShotPlacementSection { dashboard: page.dashboard } // qmllint disable unqualified
                TimingSection { dashboard: page.dashboard } // qmllint disable unqualified
                FatigueSection { dashboard: page.dashboard } // qmllint disable unqualified
                PracticeVsCompetitionSection {
                    dashboard: page.dashboard // qmllint disable unqualified
                    visible: page.dashboard.practiceVsCompetition.visible // qmllint disable unqualified
                }
                CollapsibleSection {
                    objectName: "compareSection"
                    title: "Compare Sessions"
                    iconName: Icons.compareArrows
                    SessionComparisonView { Layout.fillWidth: true; comparison: page.dashboard.comparison } // qmllint disable unqualified
                }
            }
        }
    }

    DateRangePickerDialog {
        id: rangePicker
        picker: page.dashboard.filters.rangePicker
        onRangeConfirmed: page.dashboard.filters.confirmRange()
    }

    Drawer {
        id: sessionsSheet
        objectName: "sessionsSheet"
        edge: Qt.BottomEdge
        width: page.width
        height: page.height * 0.7
        modal: true
        onOpened: {
            allSessions.currentIndex = 0
            allSessions.forceActiveFocus()
        }

        ListView {
            id: allSessions
            objectName: "allSessionsList"
            anchors.fill: parent
            clip: true
            model: page.dashboard.sessions
            // The sheet's one Tab stop: its current row is the focus, marked by its highlight.
            activeFocusOnTab: true
            keyNavigationEnabled: true
            // Page Up/Page Down, Home and End scroll through the sessions too.
            Keys.onPressed: event => event.accepted = KeyboardNavigation.moveThroughList(allSessions, event.key, event.modifiers)
            Keys.onReturnPressed: allSessions.openCurrent()
            Keys.onSpacePressed: allSessions.openCurrent()
            function openCurrent() {
                const id = allSessions.currentIndex >= 0 ? page.dashboard.sessions.sessionIdAt(allSessions.currentIndex) : ""
                sessionsSheet.close()
                if (id.length > 0)
                    page.dashboard.openSessionReview(id)
            }
            ScrollBar.vertical: ScrollBar {}
            delegate: SessionListTile {
                required property string sessionId
                width: ListView.view.width
                focusPolicy: Qt.NoFocus
                highlighted: ListView.isCurrentItem
                onClicked: {
                    sessionsSheet.close() // qmllint disable unqualified
                    page.dashboard.openSessionReview(sessionId) // qmllint disable unqualified
                }
            }
        }
    }

    Notice { id: notice }
}

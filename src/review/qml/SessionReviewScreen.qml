import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Review
import Tarvex.Ui

// The paged review of one session: overview, target analysis, the series pages and the analysis
// page, swiped or paged with the arrow keys and the indicator at the bottom. Pages are made when
// they come into view. The app bar's actions share the review and export its reports (when the
// review has its exports), each telling how it went in a notice at the foot. The review state is
// let go when the screen leaves its StackView.
Page {
    id: screen
    objectName: "sessionReviewScreen"
    Material.theme: Material.Light
    background: Rectangle { color: Colors.disclaimerTop }

    required property SessionReviewState review
    readonly property ReviewExports exports: screen.review.exports
    // The export last started (its action's name): the notice of its file gives the keyboard
    // back to its control (the file dialog between them leaves it on no control), or to the phone's
    // export button.
    property string lastExport: ""
    Timer {
        id: exportFocusLater
        interval: 0
        onTriggered: {
            const index = screen.exportActions.findIndex(action => action.name === screen.lastExport)
            const opener = moreButton.visible ? moreButton : exportButtons.itemAt(index)
            if (index >= 0 && opener && opener.visible && opener.enabled) {
                opener.focus = false
                opener.forceActiveFocus(Qt.TabFocusReason)
            }
        }
    }

    Component.onCompleted: {
        backButton.forceActiveFocus()
        // The share captures the page view as the pages it shows.
        if (screen.exports)
            screen.exports.attachPages(pages, pages)
    }
    StackView.onRemoved: screen.review.dispose()
    Keys.onEscapePressed: screen.goBack()

    function goBack() {
        if (screen.StackView.view)
            screen.StackView.view.pop()
    }

    // The focus analysis (or the headband's presentation) goes on top of the review.
    Connections {
        target: screen.review
        function onFocusAnalysisRequested(sessionId, analysis) {
            const state = screen.review.createFocusAnalysis(analysis)
            if (state && screen.StackView.view)
                screen.StackView.view.push(screen.review.focusAnalysisView(), { analysis: state })
        }
    }

    component BarButton: ToolButton {
        id: barButton
        property string glyph
        property string tip
        property real glyphOpacity: 1
        focusPolicy: Qt.StrongFocus
        Accessible.name: barButton.tip
        ToolTip.visible: barButton.hovered || barButton.visualFocus
        ToolTip.text: barButton.tip
        contentItem: MaterialIcon {
            name: barButton.glyph
            size: Responsive.smallIconSize
            color: Colors.white
            opacity: barButton.glyphOpacity
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        // Inside the button: the bar is as tall as the button, and a ring outside lost its top.
        FocusRing { shown: barButton.visualFocus; inside: true }
    }

    header: ToolBar {
        implicitHeight: Responsive.buttonHeight
        Material.background: Colors.slate
        Material.foreground: Colors.white
        // An export button that goes as the window narrows to a phone's (or "more" as it widens),
        // or a report's save dialog that closed, leaves the focus on a button of the bar.
        property var focusSuccessor: [moreButton, shareButton, backButton]
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: Responsive.tinyPadding
            anchors.rightMargin: Responsive.tinyPadding
            spacing: Responsive.tinyPadding
            BarButton {
                id: backButton
                objectName: "reviewBackButton"
                glyph: Icons.arrowBack
                tip: "Back"
                onClicked: screen.goBack()
            }
            Label {
                objectName: "reviewTitle"
                Layout.fillWidth: true
                text: "Match Report"
                color: Colors.white
                font.pixelSize: Responsive.subtitleSize
                font.bold: true
                elide: Text.ElideRight
            }
            BarButton {
                objectName: "focusAnalysisButton"
                glyph: Icons.psychology
                tip: screen.review.focusActionTooltip
                glyphOpacity: screen.review.hasFocusData ? 1 : 0.5
                onClicked: screen.review.openFocusAnalysis()
            }
            BarButton {
                id: shareButton
                objectName: "shareReportButton"
                visible: screen.exports !== null
                glyph: Icons.share
                tip: "Share Report"
                onClicked: screen.exports.shareMatchReport()
            }
            Repeater {
                id: exportButtons
                model: screen.exports !== null && !Responsive.isPhone ? screen.exportActions : []
                delegate: BarButton {
                    id: exportButton
                    required property var modelData
                    objectName: exportButton.modelData.name + "Button"
                    glyph: exportButton.modelData.glyph
                    tip: exportButton.modelData.tip
                    onClicked: {
                        screen.lastExport = exportButton.modelData.name // qmllint disable unqualified
                        exportButton.modelData.run()
                    }
                }
            }
            // On a phone the reports wait behind one button, so the title keeps its room.
            BarButton {
                id: moreButton
                objectName: "reviewMoreButton"
                visible: screen.exports !== null && Responsive.isPhone
                glyph: Icons.moreVert
                tip: "Export"
                onClicked: exportMenu.open()
                LegibleMenu {
                    id: exportMenu
                    objectName: "exportMenu"
                    y: moreButton.height
                    width: Math.min(screen.width - 2 * Responsive.smallPadding, Responsive.buttonWidth * 3)
                    Repeater {
                        model: screen.exportActions
                        delegate: LegibleMenuItem {
                            id: exportItem
                            required property var modelData
                            objectName: exportItem.modelData.name + "MenuItem"
                            text: exportItem.modelData.tip
                            font.pixelSize: Responsive.bodySize
                            onTriggered: {
                                screen.lastExport = exportItem.modelData.name // qmllint disable unqualified
                                exportItem.modelData.run()
                            }
                        }
                    }
                }
            }
        }
    }

    // The report exports of the app bar, in its order.
    readonly property var exportActions: [
        { name: "exportPdf", glyph: Icons.pictureAsPdf, tip: "Export Multi-Page PDF", run: () => screen.exports.exportPDF() },
        { name: "exportSinglePagePdf", glyph: Icons.description, tip: "Export Single-Page PDF",
          run: () => screen.exports.exportSinglePagePDF() },
        { name: "exportPieChart", glyph: Icons.pieChart, tip: "Export Pie Chart Analysis",
          run: () => screen.exports.exportPieChartPDF() },
        { name: "exportCsv", glyph: Icons.fileDownload, tip: "Export CSV", run: () => screen.exports.exportCSV() }
    ]

    ListView {
        id: pages
        objectName: "reviewPages"
        anchors.fill: parent
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 300
        highlightMoveVelocity: -1
        boundsBehavior: Flickable.StopAtBounds
        cacheBuffer: 0
        clip: true
        model: screen.review.totalPages
        currentIndex: screen.review.currentPage
        onCurrentIndexChanged: screen.review.currentPage = pages.currentIndex

        delegate: Item {
            id: pageItem
            required property int index
            // The pages beside the one on show are built but take no keys: Tab stays on the page
            // on show instead of scrolling the view to a neighbour's control.
            enabled: pageItem.index === screen.review.currentPage // qmllint disable unqualified
            readonly property int kind: screen.review.pageKind(pageItem.index) // qmllint disable unqualified
            // Only the page on show and its neighbours are built, whatever the view's size.
            readonly property bool near: Math.abs(pageItem.index - screen.review.currentPage) <= 1 // qmllint disable unqualified
            width: pages.width // qmllint disable unqualified
            height: pages.height // qmllint disable unqualified

            Loader {
                anchors.fill: parent
                anchors.margins: Responsive.smallPadding
                active: pageItem.near && pageItem.kind === SessionReviewState.Overview
                sourceComponent: OverviewPage { review: screen.review } // qmllint disable unqualified
            }
            Loader {
                anchors.fill: parent
                anchors.margins: Responsive.smallPadding
                active: pageItem.near && pageItem.kind === SessionReviewState.TargetAnalysis
                sourceComponent: TargetAnalysisPage { review: screen.review } // qmllint disable unqualified
            }
            Loader {
                anchors.fill: parent
                anchors.margins: Responsive.smallPadding
                active: pageItem.near && pageItem.kind === SessionReviewState.Series
                sourceComponent: SeriesPage {
                    review: screen.review // qmllint disable unqualified
                    pageIndex: pageItem.index // qmllint disable unqualified
                }
            }
            Loader {
                anchors.fill: parent
                anchors.margins: Responsive.smallPadding
                active: pageItem.near && pageItem.kind === SessionReviewState.Analysis
                sourceComponent: AnalysisPage {
                    review: screen.review // qmllint disable unqualified
                    onExportPieChartRequested: screen.exports.exportPieChartPDF() // qmllint disable unqualified
                }
            }
        }
    }

    footer: ReviewPageIndicator {
        review: screen.review
    }

    Connections {
        target: screen.exports
        function onNotice(text, tone, untilNext) { notice.post(text, tone, untilNext) }
    }

    ShareDialog {
        exports: screen.exports
    }

    // Where the CSV file went; OK (or Escape) closes it.
    Dialog {
        id: csvSavedDialog
        objectName: "csvSavedDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : 0, Responsive.buttonWidth * 4)
        modal: true
        closePolicy: Popup.CloseOnEscape
        visible: screen.exports !== null && screen.exports.csvSavedPath !== ""
        title: "CSV Export Successful"
        header: DialogTitle { text: csvSavedDialog.title }
        Material.theme: Material.Light
        Material.accent: Colors.lightAccent
        onOpened: csvOkButton.forceActiveFocus(Qt.TabFocusReason)
        onClosed: {
            if (screen.exports)
                screen.exports.dismissCsvSaved()
            // Once the dialog has handed the focus back (to the bar, where the file dialog left it).
            exportFocusLater.restart()
        }

        // The texts wrap inside the dialog's width; their natural width never feeds its size.
        contentItem: Item { // qmllint disable deferred-property-id
            implicitHeight: csvSavedColumn.implicitHeight
            Column {
                id: csvSavedColumn
                width: parent.width
                spacing: Responsive.smallPadding
                Label {
                    width: parent.width
                    text: "CSV file has been exported successfully."
                    wrapMode: Text.Wrap
                    font.pixelSize: Responsive.bodySize
                }
                Label {
                    objectName: "csvSavedPath"
                    width: parent.width
                    text: "File: " + (screen.exports ? screen.exports.csvSavedPath : "")
                    textFormat: Text.PlainText
                    wrapMode: Text.WrapAnywhere
                    font.pixelSize: Responsive.smallTextSize
                    color: Colors.slate
                }
            }
        }

        footer: Row {
            layoutDirection: Qt.RightToLeft
            padding: Responsive.tinyPadding
            FilledButton {
                id: csvOkButton
                objectName: "csvSavedOkButton"
                text: "OK"
                onClicked: screen.exports.dismissCsvSaved()
            }
        }
    }

    ReviewNotice {
        id: notice
        // Above the page bar, whose buttons stay in reach.
        bottomClearance: screen.footer ? screen.footer.height : 0
    }

    // While a report is made: how far it has come, and its cancel.
    Pane {
        id: reportProgress
        objectName: "reportProgress"
        visible: screen.exports !== null && screen.exports.busy
        anchors.horizontalCenter: parent.horizontalCenter
        // At the top of the pages: the notices show at the foot.
        anchors.top: parent.top
        anchors.topMargin: Responsive.mediumPadding
        width: Math.min(parent.width - 2 * Responsive.mediumPadding, 420)
        Material.elevation: 6
        background: Rectangle { radius: Responsive.cardRadius / 2; color: Colors.white }
        RowLayout {
            anchors.fill: parent
            spacing: Responsive.smallPadding
            ColumnLayout {
                Layout.fillWidth: true
                Label {
                    objectName: "reportProgressText"
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                    text: screen.exports ? screen.exports.progressText : ""
                    textFormat: Text.PlainText
                    color: Colors.slate
                    font.pixelSize: Responsive.bodySize
                }
                ProgressBar {
                    objectName: "reportProgressBar"
                    Layout.fillWidth: true
                    from: 0
                    to: 1
                    value: screen.exports ? screen.exports.progress : 0
                }
            }
            Button {
                objectName: "cancelReportButton"
                text: "Cancel"
                flat: true
                focusPolicy: Qt.StrongFocus
                onClicked: screen.exports.cancelReports()
            }
        }
    }
}

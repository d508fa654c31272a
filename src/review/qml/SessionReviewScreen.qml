import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Review
import Tarvex.Ui

// The paged review of one session: overview, target analysis, the series pages and the analysis
// page, swiped or paged with the arrow keys and the indicator at the bottom. Pages are made when
// they come into view. The review state is let go when the screen leaves its StackView.
Page {
    id: screen
    objectName: "sessionReviewScreen"
    Material.theme: Material.Light
    background: Rectangle { color: Colors.disclaimerTop }

    required property SessionReviewState review

    Component.onCompleted: backButton.forceActiveFocus()
    StackView.onRemoved: screen.review.dispose()
    Keys.onEscapePressed: screen.goBack()

    function goBack() {
        if (screen.StackView.view)
            screen.StackView.view.pop()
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
        FocusRing { shown: barButton.visualFocus }
    }

    header: ToolBar {
        implicitHeight: Responsive.buttonHeight
        Material.background: Colors.slate
        Material.foreground: Colors.white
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
        }
    }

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
                sourceComponent: AnalysisPage { review: screen.review } // qmllint disable unqualified
            }
        }
    }

    footer: ReviewPageIndicator {
        review: screen.review
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Review
import Tarvex.Ui

// The stored sessions of one player and mode in two tabs, IN PROGRESS and COMPLETED. "View Details"
// pushes the review on the StackView that shows the list; "Resume Session" is handed to the host
// through `resumeRequested`. Everything it shows comes from its state.
Page {
    id: screen
    objectName: "sessionResumeScreen"
    Material.theme: Material.Dark
    background: Rectangle { color: Colors.frame }

    required property SessionResumeState list

    // The scoring screen is to take the list's place with this session.
    signal resumeRequested(string sessionId)

    Component.onCompleted: tabs.forceActiveFocus()
    Keys.onEscapePressed: screen.goBack()

    function goBack() {
        if (screen.StackView.view && screen.StackView.view.depth > 1)
            screen.StackView.view.pop()
    }

    function openReview(sessionId) {
        const review = screen.list.openReview(sessionId, null)
        if (review && screen.StackView.view)
            screen.StackView.view.push(reviewPage, { review: review })
    }

    Connections {
        target: screen.list
        function onNotice(text, tone) { notice.post(text, tone) }
        function onResumeRequested(sessionId) { screen.resumeRequested(sessionId) }
    }

    Component {
        id: reviewPage
        SessionReviewScreen { }
    }

    // A tool button with an icon from the icon table and a tooltip.
    component BarButton: ToolButton {
        id: barButton
        property string glyph
        property string tip
        focusPolicy: Qt.StrongFocus
        Accessible.name: barButton.tip
        ToolTip.visible: barButton.hovered || barButton.visualFocus
        ToolTip.text: barButton.tip
        contentItem: MaterialIcon {
            name: barButton.glyph
            size: Responsive.smallIconSize
            color: Colors.white
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        // Inside the button: outside it, the ring would run off the bar on a phone.
        FocusRing { shown: barButton.visualFocus; inside: true }
    }

    header: ToolBar {
        Material.background: Colors.slate
        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            RowLayout {
                id: titleRow
                Layout.fillWidth: true
                // Never lower than its buttons: they would reach into the tabs.
                Layout.preferredHeight: Math.max(Responsive.buttonHeight, titleRow.implicitHeight)
                Layout.leftMargin: Responsive.tinyPadding
                Layout.rightMargin: Responsive.tinyPadding
                spacing: Responsive.tinyPadding
                BarButton {
                    objectName: "sessionListBackButton"
                    visible: screen.StackView.view !== null && screen.StackView.index > 0
                    glyph: Icons.arrowBack
                    tip: "Back"
                    onClicked: screen.goBack()
                }
                Label {
                    objectName: "sessionListTitle"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: screen.list.title
                    font.pixelSize: Responsive.subtitleSize
                    font.bold: true
                    // Wraps on a narrow screen: the title names the player and the mode.
                    wrapMode: Text.Wrap
                    // Level with the bar's buttons in whatever height the row gives it.
                    Layout.fillHeight: true
                    verticalAlignment: Text.AlignVCenter
                }
                BarButton {
                    objectName: "cleanSessionsButton"
                    glyph: Icons.cleaningServices
                    tip: "Clean Empty Sessions"
                    onClicked: screen.list.cleanEmptySessions()
                }
                BarButton {
                    objectName: "refreshSessionsButton"
                    glyph: Icons.refresh
                    tip: "Refresh Sessions"
                    onClicked: screen.list.loadAllSessions()
                }
            }
            TabBar {
                id: tabs
                objectName: "sessionTabs"
                Layout.fillWidth: true
                focusPolicy: Qt.StrongFocus
                Material.background: Colors.slate
                Material.accent: Colors.white
                Keys.onLeftPressed: tabs.decrementCurrentIndex()
                Keys.onRightPressed: tabs.incrementCurrentIndex()
                // The bar takes the focus and the arrows choose a tab: the ring goes round the
                // chosen one. (An item declared in the bar itself would become one of its tabs.)
                TabButton {
                    id: inProgressTab
                    objectName: "inProgressTab"
                    text: "IN PROGRESS"
                    focusPolicy: Qt.NoFocus
                    FocusRing { shown: tabs.activeFocus && inProgressTab.checked; inside: true }
                }
                TabButton {
                    id: completedTab
                    objectName: "completedTab"
                    text: "COMPLETED"
                    focusPolicy: Qt.NoFocus
                    FocusRing { shown: tabs.activeFocus && completedTab.checked; inside: true }
                }
            }
        }
    }

    StackLayout {
        anchors.fill: parent
        currentIndex: tabs.currentIndex

        Repeater {
            model: [
                { cards: screen.list.inProgress, name: "inProgress", empty: "in-progress",
                  line: "Sessions in progress will appear here" },
                { cards: screen.list.completed, name: "completed", empty: "completed",
                  line: "Complete sessions will appear here" }
            ]
            delegate: Item {
                id: tab
                required property var modelData

                BusyIndicator {
                    objectName: tab.modelData.name + "Loading"
                    anchors.centerIn: parent
                    running: screen.list.loading // qmllint disable unqualified
                    visible: running
                }

                ColumnLayout {
                    objectName: tab.modelData.name + "Empty"
                    anchors.centerIn: parent
                    width: parent.width - 2 * Responsive.mediumPadding
                    visible: !screen.list.loading && tab.modelData.cards.count === 0 // qmllint disable unqualified
                    spacing: Responsive.smallPadding
                    MaterialIcon {
                        Layout.alignment: Qt.AlignHCenter
                        name: Icons.inbox
                        size: Responsive.iconSize * 2
                        color: Colors.grey500
                    }
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: "No " + tab.modelData.empty + " sessions found"
                        font.pixelSize: Responsive.subtitleSize
                        font.bold: true
                    }
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: tab.modelData.line
                        color: Colors.grey500
                        font.pixelSize: Responsive.bodySize
                    }
                }

                ListView {
                    objectName: tab.modelData.name + "List"
                    anchors.fill: parent
                    anchors.margins: Responsive.smallPadding
                    visible: !screen.list.loading && count > 0 // qmllint disable unqualified
                    model: tab.modelData.cards
                    spacing: Responsive.smallPadding
                    clip: true
                    bottomMargin: Responsive.buttonHeight * 1.5
                    ScrollBar.vertical: ScrollBar { }
                    delegate: SessionCard {
                        width: ListView.view.width
                        onDeleteRequested: sessionId => screen.list.deleteSession(sessionId)
                        onViewRequested: sessionId => screen.openReview(sessionId)
                        onResumeRequested: sessionId => screen.list.resumeSession(sessionId)
                    }
                }
            }
        }
    }

    RoundButton {
        id: cleanButton
        objectName: "cleanEmptyButton"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Responsive.mediumPadding
        focusPolicy: Qt.StrongFocus
        Material.background: Colors.captionGrey
        Material.foreground: Colors.white
        radius: height / 2
        text: "CLEAN EMPTY"
        icon.source: ""
        onClicked: screen.list.cleanEmptySessions()
        FocusRing { shown: cleanButton.visualFocus; targetRadius: cleanButton.height / 2 }
    }

    Dialog {
        id: confirmDialog
        objectName: "confirmDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : 0, Responsive.buttonWidth * 4)
        modal: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        title: screen.list.confirmTitle
        header: DialogTitle { text: confirmDialog.title }
        focus: true
        // Left by Escape, a tap outside or Cancel: answered No once closed. The act's button
        // answers Yes as the question starts closing, before its closing transition ends.
        onClosed: screen.list.answerConfirm(false)

        Connections {
            target: screen.list
            function onConfirmChanged() {
                if (screen.list.confirmOpen)
                    confirmDialog.open()
                else
                    confirmDialog.close()
            }
        }

        contentItem: Item { // qmllint disable deferred-property-id
            implicitHeight: confirmText.implicitHeight
            Label {
                id: confirmText
                objectName: "confirmText"
                textFormat: Text.PlainText
                width: parent.width
                text: screen.list.confirmText
                wrapMode: Text.Wrap
                font.pixelSize: Responsive.bodySize
            }
        }
        // Opens on Cancel: a delete cannot be undone.
        footer: ConfirmationButtons {
            question: confirmDialog
            cancelName: "confirmCancelButton"
            confirmName: "confirmAcceptButton"
            confirmText: screen.list.confirmAction
            onConfirmed: screen.list.answerConfirm(true)
        }
    }

    Popup {
        id: progressDialog
        objectName: "cleaningDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        closePolicy: Popup.NoAutoClose
        visible: screen.list.cleaning
        contentItem: RowLayout {
            spacing: Responsive.mediumPadding
            BusyIndicator { running: progressDialog.visible }
            Label {
                text: "Deleting empty sessions..."
                font.pixelSize: Responsive.bodySize
            }
        }
    }

    ReviewNotice {
        id: notice
    }
}

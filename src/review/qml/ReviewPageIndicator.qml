import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Review
import Tarvex.Ui

// The bar under the review's pages: back, one round button per page (the one on show filled dark
// slate), forward. The numbered buttons scroll sideways when they do not fit.
Rectangle {
    id: bar
    objectName: "pageIndicator"

    required property SessionReviewState review

    readonly property real buttonSize: Responsive.buttonHeight * 0.7

    implicitHeight: Responsive.buttonHeight + Responsive.tinyPadding
    color: Colors.white

    component ArrowButton: ToolButton {
        id: arrow
        property string glyph
        property string tip
        focusPolicy: Qt.StrongFocus
        Accessible.name: arrow.tip
        ToolTip.visible: arrow.tip !== "" && (arrow.visualFocus || arrow.hovered)
        ToolTip.text: arrow.tip
        contentItem: MaterialIcon {
            name: arrow.glyph
            size: Responsive.smallIconSize
            color: arrow.enabled ? Colors.slate : Colors.grey300
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        // Inside: at the window's foot a ring outside the button lost its lower side.
        FocusRing { shown: arrow.visualFocus; inside: true }
    }

    RowLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Responsive.smallPadding,
                        pageList.contentWidth + previous.implicitWidth + next.implicitWidth + 2 * spacing)
        height: parent.height
        spacing: Responsive.tinyPadding

        ArrowButton {
            id: previous
            objectName: "previousPageButton"
            glyph: Icons.arrowBack
            tip: "Previous page"
            enabled: bar.review.currentPage > 0
            onClicked: bar.review.previousPage()
        }

        ListView {
            id: pageList
            objectName: "pageButtons"
            Layout.fillWidth: true
            Layout.preferredHeight: bar.buttonSize + 2 * Responsive.tinyPadding
            orientation: ListView.Horizontal
            spacing: Responsive.tinyPadding
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: bar.review.totalPages
            currentIndex: bar.review.currentPage
            highlightFollowsCurrentItem: false
            onCurrentIndexChanged: pageList.positionViewAtIndex(pageList.currentIndex, ListView.Contain)
            delegate: AbstractButton {
                id: pageButton
                required property int index
                readonly property bool current: pageButton.index === bar.review.currentPage // qmllint disable unqualified
                objectName: "pageButton_" + (pageButton.index + 1)
                y: Responsive.tinyPadding
                width: bar.buttonSize // qmllint disable unqualified
                height: bar.buttonSize // qmllint disable unqualified
                focusPolicy: Qt.StrongFocus
                Accessible.name: "Page " + (pageButton.index + 1)
                onClicked: bar.review.goToPage(pageButton.index) // qmllint disable unqualified
                onActiveFocusChanged: if (activeFocus) pageList.positionViewAtIndex(pageButton.index, ListView.Contain) // qmllint disable unqualified
                background: Rectangle {
                    radius: width / 2
                    color: pageButton.current ? Colors.slate : Colors.disclaimerTop
                    border.width: pageButton.current ? 0 : 1
                    border.color: Colors.divider
                    FocusRing { shown: pageButton.visualFocus; targetRadius: width / 2; inside: true }
                }
                contentItem: Label {
                    textFormat: Text.PlainText
                    text: pageButton.index + 1
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: pageButton.current ? Colors.white : Colors.slate
                    font.bold: pageButton.current
                    font.pixelSize: Responsive.smallTextSize
                }
            }
        }

        ArrowButton {
            id: next
            objectName: "nextPageButton"
            glyph: Icons.arrowForward
            tip: "Next page"
            enabled: bar.review.currentPage < bar.review.totalPages - 1
            onClicked: bar.review.nextPage()
        }
    }
}

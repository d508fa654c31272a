import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.Target

// The live target: the collapsible shot details column, its handle, and the square page view of
// sighting and series faces with the series header. Double tap toggles the zoom.
Item {
    id: root
    objectName: "targetDisplay"

    required property TargetDisplayState display
    // The page view: a double tap on it switches the zoom, so a double tap elsewhere may mean
    // something else to the screen around the display.
    readonly property Item pageView: pages
    // Page side when there is no height to measure.
    property real fallbackSize: 0.85 * Math.min(Responsive.windowWidth, Responsive.windowHeight)
    // 0 folded .. 1 shown.
    property real columnReveal: display.columnShown ? 1.0 : 0.0
    // The opponent shots' emphasis, 0 -> 1 -> 0 every 2.4 s while they breathe.
    property real breathingPhase
    // Where the face begins below the series header, for what a host lays over the face.
    readonly property real faceTop: faceArea.y + pages.y
    // The face's square in this item, for what a host keeps clear of it.
    readonly property rect faceRect: Qt.rect(pageArea.x + faceArea.x + pages.x, pageArea.y + faceArea.y + pages.y,
                                             pages.width, pages.height)

    Behavior on columnReveal { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }

    SequentialAnimation on breathingPhase {
        running: root.display.breathing
        loops: Animation.Infinite
        NumberAnimation { from: 0; to: 1; duration: 1200 }
        NumberAnimation { from: 1; to: 0; duration: 1200 }
    }

    Item {
        id: columnSlot
        objectName: "shotColumnSlot"
        width: details.implicitWidth * root.columnReveal
        height: parent.height
        clip: true
        visible: width > 0
        ShotDetailsColumn {
            id: details
            anchors.right: parent.right
            width: implicitWidth
            height: parent.height
            details: root.display.shotDetails
        }
    }

    // Space or Return on the handle folds or unfolds the column as a tap does.
    AbstractButton {
        id: handle
        objectName: "shotColumnHandle"
        visible: root.display.canToggleShotColumn
        anchors.left: columnSlot.right
        width: visible ? 20 : 0
        height: parent.height
        focusPolicy: Qt.StrongFocus
        Accessible.name: root.display.columnShown ? "Fold the shots" : "Unfold the shots"
        ToolTip.visible: handle.visualFocus || handle.hovered
        ToolTip.text: handle.Accessible.name
        background: Item {
            FocusRing { shown: handle.visualFocus; inside: true }
        }
        contentItem: Item {
            MaterialIcon {
                anchors.centerIn: parent
                name: root.display.columnShown ? Icons.chevronLeft : Icons.chevronRight
                size: Responsive.smallIconSize
                color: Colors.grey
            }
        }
        onClicked: root.display.tapShotColumnHandle()
        DragHandler {
            target: null
            xAxis.enabled: true
            yAxis.enabled: false
            onActiveChanged: if (!active) root.display.swipeShotColumnHandle(centroid.velocity.x)
        }
    }

    Column {
        id: pageArea
        anchors.left: handle.right
        anchors.right: parent.right
        height: parent.height

        Row {
            id: header
            objectName: "seriesHeader"
            visible: !root.display.hideSeriesHeader
            anchors.horizontalCenter: parent.horizontalCenter
            height: visible ? implicitHeight : 0
            MaterialIcon { name: Icons.chevronLeft; size: Responsive.iconSize; color: Colors.grey; enabled: false }
            Text {
                objectName: "seriesTitle"
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                // Narrow pages elide the title rather than run it over the shot column.
                width: Math.min(implicitWidth, Math.max(0, pageArea.width - 2 * Responsive.iconSize))
                elide: Text.ElideRight
                text: root.display.title
                color: ThemeService.homeScreenColors.textPrimary
                font.pixelSize: Responsive.isLandscape ? Responsive.subtitleSize : Responsive.bodySize
                font.weight: Font.DemiBold
            }
            MaterialIcon { name: Icons.chevronRight; size: Responsive.iconSize; color: Colors.grey; enabled: false }
        }

        Item {
            id: faceArea
            width: parent.width
            height: parent.height - header.height
            readonly property real side: {
                const available = Math.min(width, height)
                return available > 0 ? available : root.fallbackSize
            }

            ListView {
                id: pages
                objectName: "pageView"
                anchors.centerIn: parent
                width: parent.side
                height: parent.side
                orientation: ListView.Horizontal
                interactive: false
                clip: true
                snapMode: ListView.SnapOneItem
                highlightRangeMode: ListView.StrictlyEnforceRange
                highlightMoveDuration: 250
                currentIndex: root.display.currentPage
                model: root.display.pages
                // A new side (a resized window, or a band above that takes or gives back room)
                // keeps the current page whole in view: the view would keep its old offset, part
                // of the next page showing. Once the pages have their new width.
                onWidthChanged: keepCurrentPageInView.restart()
                Timer {
                    id: keepCurrentPageInView
                    interval: 0
                    onTriggered: pages.positionViewAtIndex(pages.currentIndex, ListView.Beginning)
                }
                delegate: Item {
                    id: page
                    required property int index
                    width: pages.width // qmllint disable unqualified
                    height: pages.height // qmllint disable unqualified
                    TargetPageItem {
                        id: pageFace
                        objectName: "page" + page.index
                        anchors.fill: parent
                        visible: root.display.pageAvailable(page.index) // qmllint disable unqualified
                        display: root.display // qmllint disable unqualified
                        page: page.index
                        breathingValue: root.display.breathing ? root.breathingPhase : 1.0 // qmllint disable unqualified
                        // Dragging moves a zoomed picture; there is no pinch.
                        DragHandler {
                            id: pan
                            target: null
                            property point last
                            onActiveChanged: if (active) last = Qt.point(0, 0)
                            onTranslationChanged: {
                                if (!active)
                                    return
                                pageFace.panBy(translation.x - last.x, translation.y - last.y)
                                last = Qt.point(translation.x, translation.y)
                            }
                        }
                    }
                    Rectangle {
                        visible: !root.display.pageAvailable(page.index) // qmllint disable unqualified
                        anchors.fill: parent
                        color: Colors.grey300
                        Text { anchors.centerIn: parent; text: "Series not available" }
                    }
                }
                TapHandler { onDoubleTapped: root.display.handleDoubleTap() }
            }
        }
    }
}

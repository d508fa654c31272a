import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.Target
import Tarvex.ScoringScreen

// The fullscreen view: only the target (its own series heading, the shot column unfolded), the
// time badge, the upright zoom panel, the last shot's panel for 10 s after each shot and the
// focus-cycle button, with the band that says the shots are not being saved while they are not.
// A double tap beside the face goes back to the view the bars give.
Rectangle {
    id: view
    objectName: "fullscreenView"
    required property HomeScreenState screen
    readonly property ScreenViews views: screen.views
    readonly property ScreenLayout layout: screen.layout
    readonly property ScoreSheet sheet: screen.scoreSheet

    color: ThemeService.homeScreenColors.background

    Rectangle {
        id: targetArea
        objectName: "fullscreenTargetArea"
        anchors.fill: parent
        color: ThemeService.homeScreenColors.targetBackground

        Loader {
            id: targetLoader
            anchors.fill: parent
            // The face and the shot column keep clear of the time badge in the top-left corner
            // and of the zoom panel floating at the right edge.
            anchors.topMargin: timeBadge.y + timeBadge.height
            anchors.rightMargin: zoomPanel.width + 2 * Responsive.smallPadding
            sourceComponent: view.sheet.isRapidFire ? rapidFireTarget : pagedTarget
        }

        Component {
            id: pagedTarget
            TargetDisplay {
                display: view.sheet.display // qmllint disable unqualified
                fallbackSize: 0.95 * view.height // qmllint disable unqualified
            }
        }

        Component {
            id: rapidFireTarget
            Row {
                RapidFireShotColumn {
                    id: rapidColumn
                    height: parent.height
                    layout: view.sheet.rapidFire // qmllint disable unqualified
                }
                RapidFireTargetLayout {
                    width: parent.width - rapidColumn.width
                    height: parent.height
                    layout: view.sheet.rapidFire // qmllint disable unqualified
                }
            }
        }

        TapHandler {
            objectName: "fullscreenDoubleTap"
            onDoubleTapped: (eventPoint) => {
                // On the face itself the display's own double tap (its zoom) takes the gesture.
                const display = targetLoader.item as TargetDisplay
                if (display) {
                    const onFace = display.pageView.mapFromItem(targetArea, eventPoint.position)
                    if (display.pageView.contains(onFace))
                        return
                }
                // After the tap's own handling: leaving takes this view away.
                leaveAfterTap.start()
            }
        }
        Timer { id: leaveAfterTap; interval: 0; onTriggered: view.views.leaveFullscreenByDoubleTap() }

        Rectangle {
            id: timeBadge
            objectName: "fullscreenTimeBadge"
            x: Responsive.tinyPadding
            y: saveNotice.height + Responsive.tinyPadding
            width: badgeText.implicitWidth + 2 * Responsive.smallPadding
            height: badgeText.implicitHeight + Responsive.tinyPadding
            radius: 0.5 * Responsive.cardRadius
            color: Colors.cancelGrey
            Text {
                id: badgeText
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: view.views.timeBadgeText
                color: Colors.white
                font.bold: true
                font.pixelSize: Responsive.subtitleSize
            }
        }

        FullscreenShotPanel {
            views: view.views
            headText: view.views.fullscreenShotHead
            scoreText: view.views.fullscreenShotScore
        }
    }

    Rectangle {
        id: zoomPanel
        objectName: "fullscreenZoomPanel"
        anchors.right: parent.right
        anchors.rightMargin: Responsive.smallPadding
        // Clear of the band across the top, while it shows.
        y: Math.max(0.15 * view.height, saveNotice.height + Responsive.smallPadding)
        width: 0.9 * Responsive.buttonHeight
        height: Math.min(0.7 * view.height, view.height - y - Responsive.smallPadding)
        radius: Responsive.cardRadius
        color: Colors.darkPanel

        Column {
            id: zoomHead
            anchors.top: parent.top
            anchors.topMargin: Responsive.tinyPadding
            anchors.horizontalCenter: parent.horizontalCenter
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "ZOOM"
                color: Colors.white
                font.bold: true
                font.pixelSize: 0.75 * Responsive.captionSize
            }
            Text {
                objectName: "fullscreenZoomValue"
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                text: view.layout.zoomValueText
                color: Colors.white
                font.pixelSize: 0.75 * Responsive.captionSize
            }
        }
        // Upright: moving up raises the zoom. Its ring, drawn outside it, keeps clear of the value
        // above it.
        Slider {
            id: zoomSlider
            objectName: "fullscreenZoomSlider"
            anchors.top: zoomHead.bottom
            anchors.topMargin: 3 * Responsive.focusRingWidth
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Responsive.tinyPadding
            anchors.horizontalCenter: parent.horizontalCenter
            orientation: Qt.Vertical
            from: 1.0
            to: 8.0
            stepSize: 0.1
            snapMode: Slider.SnapAlways
            value: view.layout.zoom
            onMoved: view.layout.setZoom(value)
            FocusRing { shown: zoomSlider.visualFocus; targetRadius: Responsive.cardRadius }
        }
    }

    FocusCycleButton {
        views: view.views
    }

    // Across the top while the session's saves fail; the face and the time badge keep below it.
    SaveFailureBanner {
        id: saveNotice
        objectName: "fullscreenSaveFailureBanner"
        width: parent.width
        height: implicitHeight
        saver: view.screen.matchFlow.saver
    }

    // The view opens with the focus on its first control: the view it replaces, and the control
    // that opened it, are hidden.
    Component.onCompleted: focusLater.start()
    // Once the view stands in the window.
    Timer { id: focusLater; interval: 0; onTriggered: zoomSlider.forceActiveFocus() }
}

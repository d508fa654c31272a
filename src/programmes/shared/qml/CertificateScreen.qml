import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Programmes

// One achievement certificate of any programme as a full page: the white card on a dark page,
// "Review Session", "Share" and "Back to Academy". The close cross, "Back to Academy" and Escape
// run the opener's back action. What "Share" captures is the whole page as shown.
Page {
    id: page
    objectName: "certificateScreen"

    required property CertificateScreenState certificate
    signal backRequested()

    readonly property color tone: page.certificate.stageColor
    Keys.onEscapePressed: page.backRequested()
    Component.onCompleted: reviewButton.forceActiveFocus(Qt.TabFocusReason)

    background: Rectangle {
        gradient: Gradient {
            orientation: Gradient.Vertical
            GradientStop { position: 0; color: "#1a1a2e" }
            GradientStop { position: 1; color: "#0f3460" }
        }
    }

    Item {
        id: captureRegion
        objectName: "certificateCaptureRegion"
        anchors.fill: parent

        // Scrolls by the keyboard from its buttons (Page Up/Down, Home, End), which come after
        // Close in the Tab chain.
        KeyScrollFlickable {
            id: flick
            anchors.fill: parent
            anchors.topMargin: closeButton.height + Responsive.smallPadding
            contentHeight: column.implicitHeight + 2 * Responsive.mediumPadding
            clip: true

            // The button that has the keyboard stays in full view, also while the page's first
            // layout still moves it.
            onContentHeightChanged: flick.revealFocus()
            function revealFocus() {
                for (const button of [reviewButton, shareButton, backButton]) {
                    if (button.activeFocus)
                        Qt.callLater(flick.reveal, button)
                }
            }
            function reveal(item: Item) {
                const top = item.mapToItem(flick.contentItem, 0, 0).y - Responsive.smallPadding
                const bottom = top + item.height + 2 * Responsive.smallPadding
                if (bottom > flick.contentY + flick.height)
                    flick.contentY = Math.min(bottom - flick.height, Math.max(0, flick.contentHeight - flick.height))
                else if (top < flick.contentY)
                    flick.contentY = Math.max(0, top)
            }

            ColumnLayout {
                id: column
                x: Math.max(Responsive.mediumPadding, (flick.width - width) / 2)
                y: Responsive.mediumPadding
                width: Math.min(flick.width - 2 * Responsive.mediumPadding, 640)
                spacing: Responsive.mediumPadding

                // The card.
                Rectangle {
                    objectName: "certificateCard"
                    Layout.fillWidth: true
                    implicitHeight: card.implicitHeight + 2 * Responsive.largePadding
                    radius: Responsive.cardRadius
                    color: "white"
                    border.width: 2
                    border.color: Qt.rgba(page.tone.r, page.tone.g, page.tone.b, 0.35)
                    clip: true

                    Rectangle {
                        width: parent.width
                        height: 6
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: Qt.rgba(page.tone.r, page.tone.g, page.tone.b, 0.6) }
                            GradientStop { position: 0.5; color: page.tone }
                            GradientStop { position: 1; color: Qt.rgba(page.tone.r, page.tone.g, page.tone.b, 0.6) }
                        }
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 6
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: Qt.rgba(page.tone.r, page.tone.g, page.tone.b, 0.6) }
                            GradientStop { position: 0.5; color: page.tone }
                            GradientStop { position: 1; color: Qt.rgba(page.tone.r, page.tone.g, page.tone.b, 0.6) }
                        }
                    }

                    ColumnLayout {
                        id: card
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.margins: Responsive.largePadding
                        spacing: Responsive.smallPadding

                        Rectangle {
                            Layout.alignment: Qt.AlignHCenter
                            implicitWidth: 2.4 * Responsive.iconSize
                            implicitHeight: implicitWidth
                            radius: width / 2
                            color: Qt.rgba(page.tone.r, page.tone.g, page.tone.b, 0.15)
                            MaterialIcon {
                                objectName: "certificateEmblem"
                                anchors.centerIn: parent
                                name: Icons[page.certificate.emblem]
                                size: 1.6 * Responsive.iconSize
                                color: page.tone
                            }
                        }
                        Label {
                            objectName: "certificateTitle"
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: page.certificate.title
                            color: "#111827"
                            font.bold: true
                            font.letterSpacing: 1.2
                            font.pixelSize: Responsive.subtitleSize
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                        }
                        Rectangle {
                            Layout.alignment: Qt.AlignHCenter
                            implicitWidth: eventText.implicitWidth + Responsive.mediumPadding
                            implicitHeight: eventText.implicitHeight + Responsive.tinyPadding
                            radius: height / 2
                            color: "#F3F4F6"
                            Label {
                                id: eventText
                                textFormat: Text.PlainText
                                anchors.centerIn: parent
                                text: page.certificate.eventName
                                color: "#374151"
                                font.pixelSize: Responsive.captionSize
                            }
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: Responsive.smallPadding
                            Rectangle { Layout.fillWidth: true; height: 1; color: "#E5E7EB" }
                            MaterialIcon { name: Icons.star; size: Responsive.smallIconSize; color: page.tone }
                            Rectangle { Layout.fillWidth: true; height: 1; color: "#E5E7EB" }
                        }

                        // The player's photo: only with a photo path; a placeholder when it cannot be read.
                        Rectangle {
                            objectName: "certificatePhoto"
                            visible: page.certificate.photoShown
                            Layout.alignment: Qt.AlignHCenter
                            Layout.bottomMargin: Responsive.smallPadding
                            implicitWidth: 3 * Responsive.iconSize
                            implicitHeight: implicitWidth
                            radius: width / 2
                            color: "#E5E7EB"
                            border.width: 3
                            border.color: page.tone
                            MaterialIcon {
                                anchors.centerIn: parent
                                visible: photo.status !== Image.Ready
                                name: Icons.person
                                size: 1.6 * Responsive.iconSize
                                color: "#9CA3AF"
                            }
                            // The provider serves the photo already cut to a circle.
                            Image {
                                id: photo
                                anchors.fill: parent
                                anchors.margins: 3
                                source: page.certificate.photoSource
                                asynchronous: true
                                fillMode: Image.PreserveAspectFit
                                sourceSize.width: width * 2
                                sourceSize.height: height * 2
                                visible: status === Image.Ready
                            }
                        }

                        Rectangle {
                            Layout.fillWidth: true
                            implicitHeight: message.implicitHeight + 2 * Responsive.smallPadding
                            radius: 0.5 * Responsive.cardRadius
                            color: Qt.rgba(page.tone.r, page.tone.g, page.tone.b, 0.08)
                            border.color: Qt.rgba(page.tone.r, page.tone.g, page.tone.b, 0.3)
                            Label {
                                id: message
                                objectName: "certificateMessage"
                                textFormat: Text.PlainText
                                anchors.fill: parent
                                anchors.margins: Responsive.smallPadding
                                text: page.certificate.message
                                color: "#374151"
                                font.italic: true
                                font.pixelSize: Responsive.bodySize
                                lineHeight: 1.4
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.Wrap
                            }
                        }

                        // The figures.
                        Rectangle {
                            Layout.fillWidth: true
                            implicitHeight: figures.implicitHeight + 2 * Responsive.smallPadding
                            radius: 0.5 * Responsive.cardRadius
                            color: "#F3F4F6"
                            RowLayout {
                                id: figures
                                anchors.fill: parent
                                anchors.margins: Responsive.smallPadding
                                spacing: 0
                                Repeater {
                                    model: [
                                        { icon: "trendingUp", value: page.certificate.streakFigure, label: "Streak" },
                                        { icon: "checkCircle", value: page.certificate.accuracyFigure, label: "Accuracy" },
                                        { icon: "gpsFixed", value: page.certificate.thresholdFigure, label: "Threshold" }
                                    ]
                                    delegate: RowLayout {
                                        id: figure
                                        required property var modelData
                                        required property int index
                                        Layout.fillWidth: true
                                        spacing: 0
                                        Rectangle { visible: figure.index > 0; width: 1; Layout.fillHeight: true; color: "#D1D5DB" }
                                        ColumnLayout {
                                            Layout.fillWidth: true
                                            spacing: 2
                                            MaterialIcon { Layout.alignment: Qt.AlignHCenter; name: Icons[figure.modelData.icon]; size: Responsive.smallIconSize; color: page.tone } // qmllint disable unqualified
                                            Label {
                                                objectName: "certificateFigure_" + figure.modelData.label
                                                textFormat: Text.PlainText
                                                Layout.alignment: Qt.AlignHCenter
                                                text: figure.modelData.value
                                                color: "#111827"
                                                font.bold: true
                                                font.pixelSize: Responsive.bodySize
                                            }
                                            Label {
                                                textFormat: Text.PlainText
                                                Layout.alignment: Qt.AlignHCenter
                                                text: figure.modelData.label
                                                color: "#4B5563"
                                                font.pixelSize: Responsive.captionSize
                                            }
                                        }
                                    }
                                }
                            }
                        }

                        // What comes next.
                        Rectangle {
                            objectName: "certificateNextStage"
                            visible: page.certificate.nextStageInfo !== ""
                            Layout.fillWidth: true
                            implicitHeight: next.implicitHeight + 2 * Responsive.smallPadding
                            radius: 0.5 * Responsive.cardRadius
                            border.color: Qt.rgba(page.tone.r, page.tone.g, page.tone.b, 0.4)
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0; color: Qt.rgba(page.tone.r, page.tone.g, page.tone.b, 0.08) }
                                GradientStop { position: 1; color: "white" }
                            }
                            RowLayout {
                                id: next
                                anchors.fill: parent
                                anchors.margins: Responsive.smallPadding
                                spacing: Responsive.smallPadding
                                Rectangle {
                                    Layout.alignment: Qt.AlignTop
                                    implicitWidth: Responsive.iconSize + Responsive.tinyPadding
                                    implicitHeight: implicitWidth
                                    radius: 0.4 * Responsive.cardRadius
                                    color: Qt.rgba(page.tone.r, page.tone.g, page.tone.b, 0.15)
                                    MaterialIcon { anchors.centerIn: parent; name: Icons.arrowForward; size: Responsive.smallIconSize; color: page.tone }
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    text: page.certificate.nextStageInfo
                                    color: "#1F2937"
                                    font.pixelSize: Responsive.smallTextSize
                                    wrapMode: Text.Wrap
                                }
                            }
                        }

                        Label {
                            objectName: "certificateDate"
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: page.certificate.achievedOn
                            color: "#4B5563"
                            font.italic: true
                            font.pixelSize: Responsive.captionSize
                            horizontalAlignment: Text.AlignHCenter
                        }

                        // The journey through the stages.
                        ColumnLayout {
                            objectName: "certificateJourney"
                            visible: page.certificate.journeyShown
                            Layout.fillWidth: true
                            spacing: Responsive.tinyPadding
                            Label {
                                text: "Your Training Journey"
                                color: "#111827"
                                font.bold: true
                                font.pixelSize: Responsive.bodySize
                            }
                            Repeater {
                                model: page.certificate.journey
                                delegate: RowLayout {
                                    id: milestone
                                    required property var modelData
                                    objectName: "journeyRow"
                                    spacing: Responsive.smallPadding
                                    Rectangle {
                                        implicitWidth: Responsive.smallIconSize + 6
                                        implicitHeight: implicitWidth
                                        radius: width / 2
                                        color: Qt.rgba(milestone.modelData.color.r, milestone.modelData.color.g, milestone.modelData.color.b, 0.2)
                                        MaterialIcon { anchors.centerIn: parent; name: Icons.check; size: Responsive.smallIconSize; color: milestone.modelData.color }
                                    }
                                    ColumnLayout {
                                        spacing: 0
                                        Label { textFormat: Text.PlainText; text: milestone.modelData.label; color: "#111827"; font.weight: Font.DemiBold; font.pixelSize: Responsive.smallTextSize }
                                        Label { textFormat: Text.PlainText; text: milestone.modelData.date; color: "#4B5563"; font.pixelSize: Responsive.captionSize }
                                    }
                                }
                            }
                        }
                    }
                }

                Button {
                    id: reviewButton
                    objectName: "certificateReviewButton"
                    Layout.fillWidth: true
                    text: "Review Session"
                    icon.source: ""
                    font.bold: true
                    // The stage's tone deepened under the white label (its green read 2.8:1).
                    Material.background: Qt.darker(page.tone, 1.8)
                    Material.foreground: Colors.white
                    KeyNavigation.tab: shareButton
                    FocusRing { shown: reviewButton.visualFocus }
                    onActiveFocusChanged: flick.revealFocus()
                    onClicked: page.certificate.reviewSession()
                    Keys.onReturnPressed: page.certificate.reviewSession()
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Responsive.smallPadding
                    Button {
                        id: shareButton
                        objectName: "certificateShareButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        text: "Share"
                        flat: true
                        Material.foreground: Colors.white
                        KeyNavigation.tab: backButton
                        FocusRing { shown: shareButton.visualFocus }
                        onActiveFocusChanged: flick.revealFocus()
                        background: Rectangle { radius: 4; color: "transparent"; border.color: Colors.white; border.width: 1 }
                        onClicked: page.certificate.share(captureRegion)
                        Keys.onReturnPressed: page.certificate.share(captureRegion)
                    }
                    Button {
                        id: backButton
                        objectName: "certificateBackButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        text: "Back to Academy"
                        flat: true
                        Material.foreground: Colors.white
                        KeyNavigation.tab: closeButton
                        FocusRing { shown: backButton.visualFocus }
                        onActiveFocusChanged: flick.revealFocus()
                        background: Rectangle { radius: 4; color: "transparent"; border.color: Colors.white; border.width: 1 }
                        onClicked: page.backRequested()
                        Keys.onReturnPressed: page.backRequested()
                    }
                }
            }
        }

        ToolButton {
            id: closeButton
            objectName: "certificateCloseButton"
            // Beside it: a tip above or below would cover the heading.
            PlacedToolTip { side: Qt.AlignLeft; text: closeButton.Accessible.name }
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: Responsive.tinyPadding
            Accessible.name: "Close"
            KeyNavigation.tab: reviewButton
            FocusRing { shown: closeButton.visualFocus; inside: true }
            contentItem: MaterialIcon {
                name: Icons.close
                size: Responsive.iconSize
                color: Colors.white
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: page.backRequested()
        }
    }

    // A short notice at the foot of the page.
    Rectangle {
        id: noticeBar
        objectName: "certificateNotice"
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottomMargin: Responsive.mediumPadding
        width: Math.min(parent.width - 2 * Responsive.mediumPadding, noticeText.implicitWidth + 2 * Responsive.mediumPadding)
        height: noticeText.implicitHeight + Responsive.smallPadding
        radius: 4
        color: page.certificate.noticeIsError ? Colors.danger : "#323232"
        visible: noticeText.text !== ""
        Label {
            id: noticeText
            anchors.centerIn: parent
            width: parent.width - Responsive.mediumPadding
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Colors.white
            font.pixelSize: Responsive.smallTextSize
        }
        Timer { id: noticeTimer; interval: 2000; onTriggered: noticeText.text = "" }
        Connections {
            target: page.certificate
            function onNoticeChanged() {
                noticeText.text = page.certificate.notice
                noticeTimer.interval = page.certificate.noticeIsError ? 4000 : 2000
                noticeTimer.restart()
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Programmes

// "ZA Rezoruvevi": the TX Trainer's home for one player. The stages of the current event with
// their requirements, the progress on the current stage, the certificates of the three
// programmes; an unlocked stage starts an attempt, a certificate opens. Its own dark look.
// The back arrow or Escape leaves it; Tab walks the certificates and the stages, Enter opens.
Page {
    id: page
    objectName: "txTrainerScreen"

    required property TXTrainerScreenState trainer
    signal backRequested()
    signal attemptRequested(var launch)
    signal certificateRequested(int index)

    Material.theme: Material.Dark
    background: Rectangle { color: "#1F2937" }
    Keys.onEscapePressed: page.backRequested()
    Component.onCompleted: backButton.forceActiveFocus(Qt.TabFocusReason)
    // The window hears these through the state.
    onAttemptRequested: (launch) => page.trainer.startAttempt(launch)
    onCertificateRequested: (index) => page.trainer.openCertificate(index)

    component ProBadge: Rectangle {
        implicitWidth: proText.implicitWidth + Responsive.smallPadding
        implicitHeight: proText.implicitHeight + 0.5 * Responsive.tinyPadding
        radius: 0.4 * Responsive.cardRadius
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#D4A017" }
            GradientStop { position: 1; color: "#F0C040" }
        }
        Label {
            id: proText
            anchors.centerIn: parent
            text: "PRO"
            color: Colors.textDark
            font.family: "Iceland"
            font.bold: true
            font.letterSpacing: 1.2
            font.pixelSize: Responsive.captionSize
        }
    }

    header: ToolBar {
        Material.background: "#374151"
        Material.foreground: Colors.white
        RowLayout {
            anchors.fill: parent
            spacing: Responsive.smallPadding
            IconButton {
                id: backButton
                objectName: "txTrainerBackButton"
                Accessible.name: "Back"
                glyph: Icons.arrowBack
                glyphColor: Colors.white
                onClicked: page.backRequested()
            }
            Label {
                text: "ZA Rezoruvevi"
                color: Colors.white
                font.pixelSize: Responsive.subtitleSize
                font.bold: true
                elide: Text.ElideRight
                Layout.maximumWidth: page.width * 0.6
            }
            ProBadge {}
            Item { Layout.fillWidth: true }
        }
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: page.trainer.loading
        visible: running
    }

    ColumnLayout {
        objectName: "txTrainerError"
        anchors.centerIn: parent
        width: parent.width - 2 * Responsive.mediumPadding
        visible: !page.trainer.loading && page.trainer.error !== ""
        spacing: Responsive.smallPadding
        MaterialIcon {
            Layout.alignment: Qt.AlignHCenter
            name: Icons.errorOutline
            size: 2 * Responsive.iconSize
            color: "#EF9A9A"
        }
        Text {
            objectName: "txTrainerErrorText"
            Layout.fillWidth: true
            text: page.trainer.error
            textFormat: Text.PlainText
            color: Colors.white
            font.pixelSize: Responsive.bodySize
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        Button {
            id: goBack
            objectName: "txTrainerGoBack"
            Layout.alignment: Qt.AlignHCenter
            text: "Go Back"
            Material.background: Colors.slate
            Material.foreground: Colors.white
            FocusRing { shown: goBack.visualFocus }
            onClicked: page.backRequested()
            Keys.onReturnPressed: page.backRequested()
        }
    }

    KeyScrollFlickable {
        id: flick
        objectName: "txTrainerContent"
        anchors.fill: parent
        visible: !page.trainer.loading && page.trainer.error === ""
        contentHeight: content.implicitHeight + 2 * Responsive.mediumPadding
        clip: true
        opacity: 0
        Component.onCompleted: entry.start()
        ParallelAnimation {
            id: entry
            NumberAnimation { target: flick; property: "opacity"; from: 0; to: 1; duration: 800; easing.type: Easing.InOutQuad }
            NumberAnimation { target: content; property: "slide"; from: 0.3; to: 0; duration: 1000; easing.type: Easing.OutBack }
        }

        ColumnLayout {
            id: content
            property real slide: 0
            x: Math.max(Responsive.mediumPadding, (flick.width - width) / 2)
            y: Responsive.mediumPadding + slide * height
            width: Math.min(flick.width - 2 * Responsive.mediumPadding, 900)
            spacing: Responsive.largePadding

            // The welcome header.
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: welcome.implicitHeight + 2 * Responsive.mediumPadding
                radius: Responsive.cardRadius
                gradient: Gradient {
                    GradientStop { position: 0; color: "#374151" }
                    GradientStop { position: 1; color: Qt.rgba(0x37 / 255, 0x41 / 255, 0x51 / 255, 0.8) }
                }
                ColumnLayout {
                    id: welcome
                    anchors.fill: parent
                    anchors.margins: Responsive.mediumPadding
                    spacing: Responsive.tinyPadding
                    MaterialIcon { name: Icons.psychology; size: 1.5 * Responsive.iconSize; color: Colors.white }
                    RowLayout {
                        spacing: Responsive.smallPadding
                        Label { text: "ZA Rezoruvevi"; color: Colors.white; font.bold: true; font.pixelSize: Responsive.titleSize }
                        ProBadge {}
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "Performance Development Training System"
                        color: Colors.white
                        font.pixelSize: Responsive.bodySize
                        wrapMode: Text.Wrap
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "Elevate your shooting performance through progressive skill mastery. Each level builds upon the previous, developing consistency, precision, and competitive confidence."
                        color: Colors.white
                        font.pixelSize: Responsive.smallTextSize
                        lineHeight: 1.5
                        wrapMode: Text.Wrap
                    }
                }
            }

            // The achievements: only with certificates.
            ColumnLayout {
                objectName: "txTrainerAchievements"
                visible: page.trainer.certificates.length > 0
                Layout.fillWidth: true
                spacing: Responsive.smallPadding
                RowLayout {
                    Layout.fillWidth: true
                    Label {
                        Layout.fillWidth: true
                        text: "Your Achievements"
                        color: Colors.white
                        font.bold: true
                        font.pixelSize: Responsive.subtitleSize
                        elide: Text.ElideRight
                    }
                    Rectangle {
                        implicitWidth: countRow.implicitWidth + Responsive.smallPadding
                        implicitHeight: countRow.implicitHeight + Responsive.tinyPadding
                        radius: height / 2
                        color: Colors.trophyAmber
                        Row {
                            id: countRow
                            anchors.centerIn: parent
                            spacing: Responsive.tinyPadding / 2
                            MaterialIcon { name: Icons.emojiEvents; size: Responsive.smallIconSize; color: "#1F2937" }
                            Label {
                                objectName: "txTrainerCertificateCount"
                                textFormat: Text.PlainText
                                text: page.trainer.certificateCount
                                color: "#1F2937"
                                font.bold: true
                                font.pixelSize: Responsive.captionSize
                            }
                        }
                    }
                }
                ListView {
                    id: certificateList
                    objectName: "txTrainerCertificateList"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.max(140, Math.min(280, page.height * 0.2))
                    orientation: ListView.Horizontal
                    spacing: Responsive.smallPadding
                    clip: true
                    model: page.trainer.certificates
                    delegate: AbstractButton {
                        id: certificateCard
                        required property var modelData
                        required property int index
                        objectName: "txTrainerCertificateCard_" + index
                        width: Math.max(240, Math.min(400, page.width * 0.35)) // qmllint disable unqualified
                        height: ListView.view.height
                        focusPolicy: Qt.StrongFocus
                        onClicked: page.certificateRequested(certificateCard.index) // qmllint disable unqualified
                        Keys.onReturnPressed: page.certificateRequested(certificateCard.index) // qmllint disable unqualified
                        onActiveFocusChanged: if (activeFocus) ListView.view.positionViewAtIndex(index, ListView.Contain)
                        // Inside the card: the list clips at the card's edges.
                        FocusRing { shown: certificateCard.visualFocus; inside: true; targetRadius: Responsive.cardRadius }
                        background: Rectangle {
                            radius: Responsive.cardRadius
                            border.width: 1
                            border.color: certificateCard.modelData.color
                            gradient: Gradient {
                                GradientStop { position: 0; color: Qt.rgba(certificateCard.modelData.color.r, certificateCard.modelData.color.g, certificateCard.modelData.color.b, 0.3) }
                                GradientStop { position: 1; color: Qt.rgba(certificateCard.modelData.color.r, certificateCard.modelData.color.g, certificateCard.modelData.color.b, 0.1) }
                            }
                        }
                        // The head at the top, the date and the arrow at the bottom, the title in
                        // between (two lines at most, cut to the room left): nothing falls off a
                        // short card.
                        contentItem: Item { // qmllint disable deferred-property-id
                            RowLayout {
                                id: cardHead
                                anchors.top: parent.top
                                anchors.left: parent.left
                                anchors.right: parent.right
                                anchors.margins: Responsive.smallPadding
                                spacing: Responsive.smallPadding
                                Rectangle {
                                    implicitWidth: Responsive.iconSize + Responsive.smallPadding
                                    implicitHeight: implicitWidth
                                    radius: 0.5 * Responsive.cardRadius
                                    color: Qt.rgba(certificateCard.modelData.color.r, certificateCard.modelData.color.g, certificateCard.modelData.color.b, 0.25)
                                    MaterialIcon {
                                        anchors.centerIn: parent
                                        name: Icons[certificateCard.modelData.icon]
                                        size: Responsive.iconSize
                                        color: certificateCard.modelData.color
                                    }
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 0
                                    Label {
                                        textFormat: Text.PlainText
                                        Layout.fillWidth: true
                                        text: certificateCard.modelData.stageLabel
                                        color: Qt.lighter(certificateCard.modelData.color, 1.3)
                                        font.bold: true
                                        font.pixelSize: Responsive.smallTextSize
                                        elide: Text.ElideRight
                                    }
                                    Label {
                                        textFormat: Text.PlainText
                                        Layout.fillWidth: true
                                        text: certificateCard.modelData.kindLabel
                                        color: Colors.white70
                                        font.pixelSize: Responsive.captionSize
                                        elide: Text.ElideRight
                                    }
                                }
                            }
                            Label {
                                objectName: "txTrainerCertificateTitle"
                                textFormat: Text.PlainText
                                anchors.top: cardHead.bottom
                                anchors.bottom: cardFoot.top
                                anchors.left: parent.left
                                anchors.right: parent.right
                                anchors.leftMargin: Responsive.smallPadding
                                anchors.rightMargin: Responsive.smallPadding
                                text: certificateCard.modelData.title
                                color: Colors.white
                                font.bold: true
                                font.pixelSize: Responsive.bodySize
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                verticalAlignment: Text.AlignVCenter
                            }
                            RowLayout {
                                id: cardFoot
                                anchors.bottom: parent.bottom
                                anchors.left: parent.left
                                anchors.right: parent.right
                                anchors.margins: Responsive.smallPadding
                                Label {
                                    objectName: "txTrainerCertificateDate"
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    text: certificateCard.modelData.date
                                    color: Colors.white70
                                    font.pixelSize: Responsive.captionSize
                                    elide: Text.ElideRight
                                }
                                MaterialIcon {
                                    objectName: "txTrainerCertificateArrow"
                                    name: Icons.arrowForward
                                    size: Responsive.smallIconSize
                                    color: Colors.white70
                                }
                            }
                        }
                    }
                }
            }

            // The level selection.
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Responsive.smallPadding
                Label {
                    Layout.fillWidth: true
                    text: "Select Your Training Level"
                    color: Colors.white
                    font.bold: true
                    font.pixelSize: Responsive.subtitleSize
                    wrapMode: Text.Wrap
                }
                Label {
                    Layout.fillWidth: true
                    text: "Choose a training stage to begin. Complete each level to unlock the next."
                    color: Colors.white70
                    font.pixelSize: Responsive.smallTextSize
                    wrapMode: Text.Wrap
                }
                Repeater {
                    model: page.trainer.stages
                    delegate: TXTrainerStageCard {
                        required property var modelData
                        card: modelData
                        Layout.fillWidth: true
                        onStartRequested: page.attemptRequested(page.trainer.attemptLaunch()) // qmllint disable unqualified
                    }
                }
            }
        }
    }
}

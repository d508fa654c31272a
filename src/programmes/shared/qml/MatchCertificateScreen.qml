import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Programmes

// The certificate of achievement an ordinary match ends with: a white certificate (the shooter,
// the age, the kind of match, the score and the day) and "Save" and "Share" below it (the state
// lets one run at a time; the buttons stay as they are, readable behind the share picker). The
// back arrow and Escape close it and return to the completed match. The certificate is a stop of
// the Tab chain and scrolls by the keyboard, as do the scroll keys pressed on a button.
Page {
    id: page
    objectName: "matchCertificateScreen"

    required property MatchCertificateState certificate
    signal backRequested()

    readonly property real titleSize: Responsive.titleSize
    Keys.onEscapePressed: page.backRequested()
    // The scroll keys a button leaves unused scroll the certificate.
    Keys.onPressed: event => event.accepted = KeyboardNavigation.scroll(flick, event.key, event.modifiers)
    Component.onCompleted: saveButton.forceActiveFocus(Qt.TabFocusReason)

    header: ToolBar {
        Material.background: ThemeService.homeScreenColors.background
        Material.elevation: 0
        RowLayout {
            anchors.fill: parent
            ToolButton {
                id: backButton
                objectName: "matchCertificateBackButton"
                PlacedToolTip { text: backButton.Accessible.name }
                Accessible.name: "Back"
                KeyNavigation.tab: flick
                KeyNavigation.backtab: shareButton
                FocusRing { shown: backButton.visualFocus; inside: true }
                contentItem: MaterialIcon {
                    name: Icons.arrowBack
                    size: Responsive.smallIconSize
                    color: ThemeService.homeScreenColors.textPrimary
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: page.backRequested()
            }
            Label {
                Layout.fillWidth: true
                text: "Congratulations!"
                color: ThemeService.homeScreenColors.textPrimary
                font.pixelSize: Responsive.subtitleSize
                font.bold: true
                elide: Text.ElideRight
            }
        }
    }

    background: Rectangle { color: ThemeService.homeScreenColors.background }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        KeyScrollFlickable {
            id: flick
            objectName: "matchCertificateFlick"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: Math.max(height, certificateBox.height + 2 * Responsive.mediumPadding)
            clip: true
            KeyNavigation.tab: saveButton
            KeyNavigation.backtab: backButton

            // What Save and Share capture: the certificate alone.
            Rectangle {
                id: certificateBox
                objectName: "matchCertificateCard"
                x: (flick.width - width) / 2
                y: Math.max(Responsive.mediumPadding, (flick.height - height) / 2)
                width: Math.min(flick.width - 2 * Responsive.mediumPadding, 720)
                height: content.implicitHeight + 2 * Responsive.mediumPadding
                color: Colors.white
                radius: Responsive.cardRadius
                border.width: 1
                border.color: Colors.grey300

                ColumnLayout {
                    id: content
                    x: Responsive.mediumPadding
                    y: Responsive.mediumPadding
                    width: parent.width - 2 * Responsive.mediumPadding
                    spacing: Responsive.smallPadding

                    RowLayout {
                        Layout.alignment: Qt.AlignHCenter
                        spacing: Responsive.smallPadding
                        MaterialIcon {
                            name: Icons.gpsFixed
                            size: Responsive.iconSize * (page.width < 400 ? 2 : page.width < 600 ? 2.5 : 2.917)
                            color: Colors.shotGrey
                        }
                        Label {
                            text: "Tarvex"
                            color: Colors.shotGrey
                            font.bold: true
                            font.pixelSize: 1.2 * page.titleSize
                        }
                    }
                    CertificateLine {
                        Layout.topMargin: Responsive.mediumPadding
                        text: "CERTIFICATE OF ACHIEVEMENT"
                        color: Colors.shotGrey
                        font.bold: true
                        font.letterSpacing: 1.5
                        font.pixelSize: 1.1 * Responsive.subtitleSize
                    }
                    CertificateLine { Layout.topMargin: Responsive.mediumPadding; text: "This is to certify that" }
                    CertificateLine {
                        objectName: "matchCertificateName"
                        text: page.certificate.shooterName
                        color: Colors.shotGrey
                        font.bold: true
                        font.pixelSize: 1.4 * page.titleSize
                    }
                    CertificateLine { text: page.certificate.ageText }
                    CertificateLine { Layout.topMargin: Responsive.mediumPadding; text: "has successfully completed" }
                    CertificateLine {
                        objectName: "matchCertificateMode"
                        text: page.certificate.modeLabel
                        color: Colors.shotGrey
                        font.bold: true
                        font.pixelSize: Responsive.subtitleSize
                    }
                    CertificateLine { text: "with a score of" }
                    Rectangle {
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: scoreLabel.implicitWidth + 2 * Responsive.mediumPadding
                        implicitHeight: scoreLabel.implicitHeight + Responsive.smallPadding
                        radius: Responsive.cardRadius
                        color: Colors.infoLight
                        Label {
                            id: scoreLabel
                            objectName: "matchCertificateScore"
                            anchors.centerIn: parent
                            text: page.certificate.scoreText
                            textFormat: Text.PlainText
                            color: Colors.shotGrey
                            font.bold: true
                            font.pixelSize: 1.2 * Responsive.subtitleSize
                        }
                    }
                    CertificateLine { Layout.topMargin: Responsive.mediumPadding; text: page.certificate.dateText }
                    Rectangle {
                        Layout.fillWidth: true
                        Layout.topMargin: Responsive.largePadding
                        implicitHeight: 1
                        color: Colors.grey300
                    }
                    CertificateLine {
                        Layout.topMargin: Responsive.mediumPadding
                        text: "Stay Connected"
                        color: Colors.shotGrey
                        font.bold: true
                    }
                    RowLayout {
                        Layout.alignment: Qt.AlignHCenter
                        MaterialIcon { name: Icons.language; size: Responsive.smallIconSize; color: Colors.grey600 }
                        Label {
                            text: page.certificate.webAddress
                            textFormat: Text.PlainText
                            color: Colors.grey600
                            font.pixelSize: Responsive.smallTextSize
                        }
                    }
                    RowLayout {
                        Layout.alignment: Qt.AlignHCenter
                        MaterialIcon { name: Icons.email; size: Responsive.smallIconSize; color: Colors.grey600 }
                        Label {
                            objectName: "matchCertificateEmail"
                            text: page.certificate.supportEmail
                            textFormat: Text.PlainText
                            color: Colors.grey600
                            font.pixelSize: Responsive.smallTextSize
                        }
                    }
                }
            }
        }

        RowLayout {
            id: buttonRow
            Layout.fillWidth: true
            Layout.margins: Responsive.mediumPadding
            spacing: Responsive.mediumPadding
            Item { Layout.fillWidth: true }
            FilledButton {
                id: saveButton
                ringInside: false
                objectName: "matchCertificateSaveButton"
                // The slate reads under white text in both themes.
                fill: Colors.slate
                text: "Save"
                KeyNavigation.tab: shareButton
                KeyNavigation.backtab: flick
                onClicked: page.certificate.save(certificateBox)
                Keys.onReturnPressed: page.certificate.save(certificateBox)
                Keys.onEnterPressed: page.certificate.save(certificateBox)
            }
            Item { Layout.fillWidth: true }
            FilledButton {
                id: shareButton
                ringInside: false
                objectName: "matchCertificateShareButton"
                fill: Colors.slate
                text: "Share"
                KeyNavigation.tab: backButton
                KeyNavigation.backtab: saveButton
                onClicked: page.certificate.share(certificateBox)
                Keys.onReturnPressed: page.certificate.share(certificateBox)
                Keys.onEnterPressed: page.certificate.share(certificateBox)
            }
            Item { Layout.fillWidth: true }
        }
    }

    // Above Save and Share: the notice of a save must not cover the button that holds the focus.
    Notice { id: notice; bottomClearance: buttonRow.height + Responsive.mediumPadding }
    Connections {
        target: page.certificate
        function onNoticeChanged() { notice.show(page.certificate.notice, page.certificate.noticeIsError, 4000) }
    }

    // One centred line of the certificate, plain text, wrapped to its width.
    component CertificateLine: Label {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        color: Colors.captionGrey
        font.pixelSize: Responsive.bodySize
    }
}

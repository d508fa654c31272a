import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.ScoringScreen

// The match certificate's page: until the certificate screen exists it shows what the certificate
// is made from (shooter, age, mode, score, date). "Back" returns to the completed scoring screen.
Rectangle {
    id: page
    required property MatchCompletion completion

    visible: completion.certificateOpen
    color: ThemeService.homeScreenColors.background

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        preventStealing: true
    }

    Rectangle {
        id: bar
        width: parent.width
        height: Responsive.buttonHeight
        color: Colors.slate
        ToolButton {
            id: backButton
            objectName: "certificateBackButton"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            Accessible.name: "Back"
            FocusRing { shown: backButton.visualFocus; inside: true }
            contentItem: MaterialIcon {
                name: Icons.arrowBack
                size: Responsive.smallIconSize
                color: Colors.white
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: page.completion.closeCertificate()
        }
        Label {
            anchors.left: backButton.right
            anchors.verticalCenter: parent.verticalCenter
            text: "Certificate"
            color: Colors.white
            font.pixelSize: Responsive.subtitleSize
            font.weight: Font.DemiBold
        }
    }

    Column {
        anchors.top: bar.bottom
        anchors.topMargin: Responsive.largePadding
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 2 * Responsive.mediumPadding, 9 * Responsive.buttonHeight)
        spacing: Responsive.smallPadding

        Label {
            objectName: "certificateName"
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: page.completion.certificateName
            color: ThemeService.homeScreenColors.textPrimary
            font.family: "Redemption"
            font.pixelSize: 1.5 * Responsive.titleSize
        }
        Label {
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: page.completion.certificateModeLabel
            color: ThemeService.homeScreenColors.textPrimary
            font.pixelSize: Responsive.subtitleSize
        }
        Label {
            objectName: "certificateScore"
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: page.completion.certificateScoreText
            color: ThemeService.homeScreenColors.textPrimary
            font.bold: true
            font.pixelSize: 2 * Responsive.titleSize
        }
        Label {
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: page.completion.certificateDetails
            color: ThemeService.homeScreenColors.textPrimary
            font.pixelSize: Responsive.bodySize
        }
    }
}

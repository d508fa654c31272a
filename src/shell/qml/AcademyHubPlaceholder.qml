import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Ui

// Holds the place of the academy hub until the academy arrives: it opens the programmes and
// simulations that exist so far (the TX Trainer, "ZA Rezoruvevi"; TX Spread, Rediz Id, Rozozi
// Deziv and VO Doridu, for 10 m air pistol and air rifle shooters). Its back action (the arrow,
// Escape) opens the match selector again for the same player.
Page {
    id: page
    objectName: "academyHubPlaceholder"
    Material.theme: Material.Dark
    background: Rectangle { color: Colors.frame }

    // Whether the player's event has the duel against a recorded athlete.
    property bool shadowMatchAvailable: false
    // Whether the player's event has the staged programmes.
    property bool programmesAvailable: false

    signal backRequested()
    signal shadowMatchRequested()
    signal txTrainerRequested()
    signal txFinalsRequested()
    signal rankMeRequested()
    signal championshipSimRequested()
    signal txSpreadRequested()
    signal catchMeRequested()

    Keys.onEscapePressed: page.backRequested()
    // Pushed in a stack, the screen is shown only once its transition has ended: the focus
    // comes to it then (before, the screen beneath would keep it).
    StackView.onActivated: backButton.forceActiveFocus(Qt.TabFocusReason)
    Component.onCompleted: backButton.forceActiveFocus(Qt.TabFocusReason)

    header: ToolBar {
        Material.background: Colors.slate
        Material.foreground: Colors.white
        RowLayout {
            anchors.fill: parent
            ToolButton {
                id: backButton
                objectName: "academyBackButton"
                Accessible.name: "Back"
                KeyNavigation.tab: txTrainerButton
                FocusRing { shown: backButton.visualFocus; inside: true }
                contentItem: MaterialIcon {
                    name: Icons.arrowBack
                    size: Responsive.smallIconSize
                    color: Colors.white
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: page.backRequested()
            }
            Label {
                Layout.fillWidth: true
                text: "Tarvex Academy"
                color: Colors.white
                font.pixelSize: Responsive.subtitleSize
                font.bold: true
                elide: Text.ElideRight
            }
        }
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Responsive.mediumPadding, Responsive.buttonWidth * 5)
        spacing: Responsive.smallPadding
        MaterialIcon {
            Layout.alignment: Qt.AlignHCenter
            name: Icons.school
            size: 2 * Responsive.iconSize
            color: Colors.white
        }
        Label {
            Layout.fillWidth: true
            text: page.shadowMatchAvailable || page.programmesAvailable
                  ? "The academy programmes open here: climb the ZA Rezoruvevi stages with clean attempts, keep your group tight, chase a target, or race a recorded athlete shot by shot:"
                  : "The academy programmes open here. Climb the ZA Rezoruvevi stages with clean attempts. The other programmes and simulations are shot on 10m Air Pistol and 10m Air Rifle."
            textFormat: Text.PlainText
            font.pixelSize: Responsive.bodySize
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        Button {
            id: txTrainerButton
            objectName: "txTrainerStartButton"
            Layout.alignment: Qt.AlignHCenter
            text: "ZA Rezoruvevi"
            font.bold: true
            font.capitalization: Font.MixedCase
            Material.background: Colors.stageGreen
            Material.foreground: Colors.white
            KeyNavigation.tab: txSpreadButton.visible ? txSpreadButton : shadowMatchButton.visible ? shadowMatchButton : backButton
            FocusRing { shown: txTrainerButton.visualFocus }
            onClicked: page.txTrainerRequested()
            Keys.onReturnPressed: page.txTrainerRequested()
            Keys.onEnterPressed: page.txTrainerRequested()
        }
        Button {
            id: txSpreadButton
            objectName: "txSpreadButton"
            Layout.alignment: Qt.AlignHCenter
            visible: page.programmesAvailable
            text: "TX Spread"
            font.bold: true
            Material.background: Colors.infoBlue
            Material.foreground: Colors.white
            KeyNavigation.tab: catchMeButton
            FocusRing { shown: txSpreadButton.visualFocus }
            onClicked: page.txSpreadRequested()
            Keys.onReturnPressed: page.txSpreadRequested()
        }
        Button {
            id: catchMeButton
            objectName: "catchMeButton"
            Layout.alignment: Qt.AlignHCenter
            visible: page.programmesAvailable
            text: "Rediz Id"
            font.bold: true
            Material.background: Colors.infoBlue
            Material.foreground: Colors.white
            KeyNavigation.tab: shadowMatchButton.visible ? shadowMatchButton : backButton
            FocusRing { shown: catchMeButton.visualFocus }
            onClicked: page.catchMeRequested()
            Keys.onReturnPressed: page.catchMeRequested()
        }
        Button {
            id: shadowMatchButton
            objectName: "shadowMatchButton"
            Layout.alignment: Qt.AlignHCenter
            visible: page.shadowMatchAvailable
            text: "Rozozi Deziv"
            font.bold: true
            Material.background: Colors.infoBlue
            Material.foreground: Colors.white
            KeyNavigation.tab: txFinalsButton
            FocusRing { shown: shadowMatchButton.visualFocus }
            onClicked: page.shadowMatchRequested()
            Keys.onReturnPressed: page.shadowMatchRequested()
        }
        Button {
            id: txFinalsButton
            objectName: "txFinalsButton"
            Layout.alignment: Qt.AlignHCenter
            visible: page.shadowMatchAvailable
            text: "VO Doridu"
            font.bold: true
            Material.background: Colors.infoBlue
            Material.foreground: Colors.white
            KeyNavigation.tab: rankMeButton
            FocusRing { shown: txFinalsButton.visualFocus }
            onClicked: page.txFinalsRequested()
            Keys.onReturnPressed: page.txFinalsRequested()
        }
        Button {
            id: rankMeButton
            objectName: "rankMeButton"
            Layout.alignment: Qt.AlignHCenter
            visible: page.shadowMatchAvailable
            text: "Zuda Ra"
            font.bold: true
            Material.background: Colors.infoBlue
            Material.foreground: Colors.white
            KeyNavigation.tab: championshipSimButton
            FocusRing { shown: rankMeButton.visualFocus }
            onClicked: page.rankMeRequested()
            Keys.onReturnPressed: page.rankMeRequested()
        }
        Button {
            id: championshipSimButton
            objectName: "championshipSimButton"
            Layout.alignment: Qt.AlignHCenter
            visible: page.shadowMatchAvailable
            text: "Vozuzaveduve Voz"
            font.bold: true
            font.capitalization: Font.MixedCase
            Material.background: Colors.infoBlue
            Material.foreground: Colors.white
            KeyNavigation.tab: backButton
            FocusRing { shown: championshipSimButton.visualFocus }
            onClicked: page.championshipSimRequested()
            Keys.onReturnPressed: page.championshipSimRequested()
        }
    }
}

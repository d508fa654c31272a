import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Ui

// Holds the place of the academy hub until the academy arrives. Its back action (the arrow,
// Escape) opens the match selector again for the same player.
Page {
    id: page
    objectName: "academyHubPlaceholder"
    Material.theme: Material.Dark
    background: Rectangle { color: Colors.frame }

    signal backRequested()

    Keys.onEscapePressed: page.backRequested()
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
            text: "The academy programmes open here."
            font.pixelSize: Responsive.bodySize
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
    }
}

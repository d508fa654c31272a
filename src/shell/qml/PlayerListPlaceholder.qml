import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Shell
import Tarvex.Ui

// Holds the place of the player list until the players subsystem provides it.
Page {
    id: page
    objectName: "playerListPlaceholder"

    signal helpRequested()

    header: ToolBar {
        RowLayout {
            anchors.fill: parent
            Label {
                Layout.fillWidth: true
                Layout.leftMargin: Responsive.smallPadding
                text: "Players"
                font.pixelSize: Responsive.subtitleSize
                font.bold: true
                elide: Text.ElideRight
            }
            ToolButton {
                id: helpButton
                objectName: "openHelpButton"
                FocusRing { shown: helpButton.visualFocus; inside: true }
                contentItem: MaterialIcon {
                    name: Icons.help
                    size: Responsive.smallIconSize
                    color: Colors.white
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: page.helpRequested()
            }
        }
    }

    Label {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, page.width - 2 * Responsive.mediumPadding)
        text: "The player list opens here."
        font.pixelSize: Responsive.bodySize
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
}

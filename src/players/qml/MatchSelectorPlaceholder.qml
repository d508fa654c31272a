import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Ui

// Holds the place of the match selector until the match setup arrives: names the chosen player
// and event, and "Change Player" goes back to the player list.
Page {
    id: page
    objectName: "matchSelectorPlaceholder"
    Material.theme: Material.Dark
    background: Rectangle { color: Colors.frame }

    required property string playerName
    required property string eventName

    signal changePlayer()

    Component.onCompleted: change.forceActiveFocus()

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Responsive.mediumPadding, Responsive.buttonWidth * 5)
        spacing: Responsive.smallPadding

        Label {
            objectName: "chosenPlayer"
            Layout.fillWidth: true
            text: page.playerName + " · " + page.eventName
            font.pixelSize: Responsive.titleSize
            font.bold: true
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        Label {
            Layout.fillWidth: true
            text: "The match selector opens here."
            font.pixelSize: Responsive.bodySize
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        Button {
            id: change
            objectName: "changePlayerButton"
            Layout.alignment: Qt.AlignHCenter
            text: "Change Player"
            font.capitalization: Font.MixedCase
            onClicked: page.changePlayer()
            Keys.onReturnPressed: page.changePlayer()
            FocusRing { shown: change.visualFocus }
        }
    }
}

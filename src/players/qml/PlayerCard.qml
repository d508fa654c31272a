import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Players
import Tarvex.Ui

// One player in the list: photo, name, category and best score, and the delete button. A click,
// Enter or Space on the card chooses the player.
ItemDelegate {
    id: card

    required property int index
    required property string playerId
    required property string name
    required property string category
    required property string bestScore
    required property string photoSource
    required property bool isMale

    signal chosen(string playerId)
    signal deleteRequested(string playerId)
    signal editRequested(string playerId)

    objectName: "playerCard_" + card.name
    focusPolicy: Qt.StrongFocus
    padding: Responsive.smallPadding
    Accessible.name: card.name

    onClicked: card.chosen(card.playerId)
    Keys.onReturnPressed: card.chosen(card.playerId)
    Keys.onEnterPressed: card.chosen(card.playerId)
    onActiveFocusChanged: if (activeFocus) ListView.view.positionViewAtIndex(card.index, ListView.Contain)

    background: Rectangle {
        radius: Responsive.cardRadius
        color: card.down ? Colors.slate : Colors.cardDark
        FocusRing { shown: card.visualFocus }
    }

    contentItem: RowLayout { // qmllint disable deferred-property-id
        spacing: Responsive.smallPadding

        PlayerPhoto {
            size: Responsive.iconSize * 2
            source: card.photoSource
            isMale: card.isMale
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: Responsive.tinyPadding / 2
            Label {
                objectName: "playerName"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: card.name
                font.bold: true
                font.pixelSize: Responsive.subtitleSize
                elide: Text.ElideRight
            }
            Label {
                objectName: "playerCategory"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: card.category
                color: Colors.grey500
                font.pixelSize: Responsive.smallTextSize
                elide: Text.ElideRight
            }
            RowLayout {
                spacing: Responsive.tinyPadding
                MaterialIcon {
                    name: Icons.star
                    size: Responsive.smallIconSize * 0.8
                    color: Colors.grey500
                }
                Label {
                    objectName: "playerBestScore"
                    textFormat: Text.PlainText
                    text: card.bestScore
                    color: Colors.grey500
                    font.pixelSize: Responsive.smallTextSize
                }
            }
        }

        ToolButton {
            id: editButton
            objectName: "editPlayerButton"
            focusPolicy: Qt.StrongFocus
            Accessible.name: "Edit Player"
            ToolTip.visible: hovered || visualFocus
            ToolTip.text: "Edit Player"
            onClicked: card.editRequested(card.playerId)
            Keys.onReturnPressed: card.editRequested(card.playerId)
            contentItem: MaterialIcon {
                name: Icons.edit
                size: Responsive.smallIconSize
                color: Colors.grey500
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            FocusRing { shown: editButton.visualFocus }
        }

        ToolButton {
            id: deleteButton
            objectName: "deletePlayerButton"
            focusPolicy: Qt.StrongFocus
            Accessible.name: "Delete Player"
            ToolTip.visible: hovered || visualFocus
            ToolTip.text: "Delete Player"
            onClicked: card.deleteRequested(card.playerId)
            Keys.onReturnPressed: card.deleteRequested(card.playerId)
            contentItem: MaterialIcon {
                name: Icons.deleteIcon
                size: Responsive.smallIconSize
                color: Colors.danger
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            FocusRing { shown: deleteButton.visualFocus }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Players
import Tarvex.Ui

// One player in the list: photo, name, category and best score, and the edit, export and delete
// buttons. A click, Enter or Space on the card chooses the player; in selection mode it selects or
// unselects the player instead, and a check box shows the choice.
ItemDelegate {
    id: card

    required property int index
    required property string playerId
    required property string name
    required property string category
    required property string bestScore
    required property string photoSource
    required property bool isMale
    property bool selectionMode: false
    property bool selected: false
    property bool canExport: false

    signal chosen(string playerId)
    signal selectionToggled(string playerId)
    signal exportRequested(string playerId)
    signal deleteRequested(string playerId)
    signal editRequested(string playerId)

    objectName: "playerCard_" + card.name
    focusPolicy: Qt.StrongFocus
    padding: Responsive.smallPadding
    Accessible.name: card.name
    // A name cut to the card's width is read whole in the card's tip on focus and hover.
    ToolTip.visible: (card.visualFocus || card.hovered) && (nameLabel.truncated || categoryLabel.truncated)
    ToolTip.text: card.name + "\n" + card.category

    function activate() {
        if (card.selectionMode)
            card.selectionToggled(card.playerId)
        else
            card.chosen(card.playerId)
    }
    onClicked: card.activate()
    Keys.onReturnPressed: card.activate()
    Keys.onEnterPressed: card.activate()
    onActiveFocusChanged: if (activeFocus) ListView.view.positionViewAtIndex(card.index, ListView.Contain)

    // An icon button of the card; narrower on a phone, so that the name keeps its room.
    component CardButton: ToolButton {
        id: cardButton
        property string tip
        property string glyph
        property color tint: Colors.grey500
        signal activated()
        Layout.preferredWidth: Responsive.isPhone ? Responsive.smallIconSize * 1.6 : implicitWidth
        focusPolicy: Qt.StrongFocus
        Accessible.name: cardButton.tip
        // Below the button: above it, the first card's tip covered the tool bar.
        PlacedToolTip { text: cardButton.tip }
        onClicked: cardButton.activated()
        Keys.onReturnPressed: cardButton.activated()
        contentItem: MaterialIcon {
            name: cardButton.glyph
            size: Responsive.smallIconSize
            color: cardButton.tint
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        FocusRing { shown: cardButton.visualFocus }
    }

    background: Rectangle {
        radius: Responsive.cardRadius
        color: card.down ? Colors.slate : Colors.cardDark
        // Inside: the list clips its cards, which leaves an outer ring only a line under the card.
        FocusRing { shown: card.visualFocus; inside: true; targetRadius: Responsive.cardRadius }
    }

    contentItem: RowLayout { // qmllint disable deferred-property-id
        spacing: Responsive.smallPadding

        CheckBox {
            id: selectBox
            objectName: "playerSelectBox"
            visible: card.selectionMode
            checked: card.selected
            focusPolicy: Qt.StrongFocus
            Accessible.name: "Select " + card.name
            onClicked: card.selectionToggled(card.playerId)
            FocusRing { shown: selectBox.visualFocus }
        }

        PlayerPhoto {
            size: Responsive.iconSize * 2
            source: card.photoSource
            isMale: card.isMale
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            spacing: Responsive.tinyPadding / 2
            Label {
                id: nameLabel
                objectName: "playerName"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: card.name
                font.bold: true
                font.pixelSize: Responsive.subtitleSize
                elide: Text.ElideRight
            }
            Label {
                id: categoryLabel
                objectName: "playerCategory"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: card.category
                color: Colors.grey500
                font.pixelSize: Responsive.smallTextSize
                // On a phone the event takes a second line rather than lose its Rifle or Pistol.
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Responsive.tinyPadding
                MaterialIcon {
                    name: Icons.star
                    size: Responsive.smallIconSize * 0.8
                    color: Colors.grey500
                }
                Label {
                    objectName: "playerBestScore"
                    Layout.fillWidth: true
                    // A phone's card is too narrow for the line: it takes a second one.
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: card.bestScore
                    color: Colors.grey500
                    font.pixelSize: Responsive.smallTextSize
                }
            }
        }

        CardButton {
            objectName: "editPlayerButton"
            visible: !card.selectionMode
            tip: "Edit Player"
            glyph: Icons.edit
            onActivated: card.editRequested(card.playerId)
        }
        CardButton {
            objectName: "exportPlayerButton"
            visible: card.canExport && !card.selectionMode
            tip: "Export Player"
            glyph: Icons.fileDownload
            onActivated: card.exportRequested(card.playerId)
        }
        CardButton {
            objectName: "deletePlayerButton"
            visible: !card.selectionMode
            tip: "Delete Player"
            glyph: Icons.deleteIcon
            // The red of a delete, light enough to stand 3:1 from the dark card.
            tint: Colors.readableOn(Colors.danger, true)
            onActivated: card.deleteRequested(card.playerId)
        }
    }
}

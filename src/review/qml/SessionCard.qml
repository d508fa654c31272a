import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Ui

// One stored session in the list: its title with the delete button, the progress bar, the shot
// count with the remaining time (unfinished only) and the score, and "Resume Session" or
// "View Details".
Pane {
    id: card

    required property int index
    required property string sessionId
    required property string title
    required property real progress
    required property string shotsText
    required property string remainingText
    required property string scoreText
    required property bool isComplete

    signal deleteRequested(string sessionId)
    signal resumeRequested(string sessionId)
    signal viewRequested(string sessionId)

    objectName: "sessionCard_" + card.index
    padding: Responsive.smallPadding
    Material.elevation: 2
    background: Rectangle {
        radius: Responsive.cardRadius
        color: Colors.cardDark
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Responsive.tinyPadding

        RowLayout {
            Layout.fillWidth: true
            spacing: Responsive.tinyPadding
            Label {
                objectName: "sessionTitle"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: card.title
                wrapMode: Text.Wrap
                font.bold: true
                font.pixelSize: Responsive.bodySize
            }
            ToolButton {
                id: deleteButton
                objectName: "deleteSessionButton"
                focusPolicy: Qt.StrongFocus
                Accessible.name: "Delete Session"
                ToolTip.visible: deleteButton.hovered || deleteButton.visualFocus
                ToolTip.text: "Delete Session"
                onClicked: card.deleteRequested(card.sessionId)
                onActiveFocusChanged: if (activeFocus) card.ListView.view.positionViewAtIndex(card.index, ListView.Contain)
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

        ProgressBar {
            objectName: "sessionProgress"
            Layout.fillWidth: true
            from: 0
            to: 1
            value: card.progress
            Material.accent: Colors.startGreen
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Responsive.smallPadding
            Label {
                objectName: "sessionShots"
                textFormat: Text.PlainText
                text: card.shotsText
                font.pixelSize: Responsive.smallTextSize
            }
            Label {
                objectName: "sessionRemaining"
                textFormat: Text.PlainText
                visible: !card.isComplete
                text: card.remainingText
                color: Colors.grey500
                font.pixelSize: Responsive.smallTextSize
            }
            Item { Layout.fillWidth: true }
            Label {
                objectName: "sessionScore"
                textFormat: Text.PlainText
                text: card.scoreText
                font.bold: true
                font.pixelSize: Responsive.smallTextSize
            }
        }

        FilledButton {
            id: actionButton
            ringInside: false
            objectName: card.isComplete ? "viewDetailsButton" : "resumeSessionButton"
            Layout.fillWidth: true
            focusPolicy: Qt.StrongFocus
            fill: card.isComplete ? Colors.captionGrey : Colors.successGreen
            text: card.isComplete ? "View Details" : "Resume Session"
            font.capitalization: Font.MixedCase
            onClicked: card.isComplete ? card.viewRequested(card.sessionId) : card.resumeRequested(card.sessionId)
            onActiveFocusChanged: if (activeFocus) card.ListView.view.positionViewAtIndex(card.index, ListView.Contain)
        }
    }
}

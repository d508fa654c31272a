import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Review
import Tarvex.Ui

// The card that leads to the focus analysis: the focus recorded at the shots in one line, or,
// for a session without focus data, the headband's presentation. A click, Enter or Space opens it.
ItemDelegate {
    id: card
    objectName: "focusCard"

    required property SessionReviewState review

    readonly property color tint: card.review.hasFocusData ? Colors.focusIndigo : Colors.focusPurple

    focusPolicy: Qt.StrongFocus
    padding: Responsive.smallPadding
    Accessible.name: card.review.focusCardTitle
    onClicked: card.review.openFocusAnalysis()

    background: Rectangle {
        radius: Responsive.cardRadius
        color: Colors.white
        border.width: 2
        border.color: Qt.lighter(card.tint, card.review.hasFocusData ? 1.0 : 1.6)
        FocusRing { shown: card.visualFocus; targetRadius: Responsive.cardRadius }
    }

    contentItem: RowLayout { // qmllint disable deferred-property-id
        spacing: Responsive.smallPadding
        MaterialIcon {
            name: Icons.psychology
            size: Responsive.iconSize
            color: card.tint
            opacity: card.review.hasFocusData ? 1 : 0.7
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Label {
                objectName: "focusCardTitle"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: card.review.focusCardTitle
                color: Colors.slate
                font.bold: true
                font.pixelSize: Responsive.bodySize
                wrapMode: Text.Wrap
            }
            Label {
                objectName: "focusCardLine"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: card.review.focusCardLine
                color: Colors.captionGrey
                font.pixelSize: Responsive.smallTextSize
                // Both lines wrap on a narrow screen rather than losing their ends.
                wrapMode: Text.Wrap
            }
        }
        Label {
            visible: !card.review.hasFocusData
            text: "Learn More →"
            color: card.tint
            font.bold: true
            font.pixelSize: Responsive.smallTextSize
        }
        MaterialIcon {
            visible: card.review.hasFocusData
            name: Icons.arrowForward
            size: Responsive.smallIconSize
            color: card.tint
        }
    }
}

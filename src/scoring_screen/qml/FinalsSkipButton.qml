import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.ScoringScreen

// The skip of a final's opening sighting: "Skip Phase" in the 10 m final, "Skip Sighting" in the
// three-positions final's kneeling sighting; gone once the sighting ends.
Button {
    id: button
    required property FinalsDisplay finals

    visible: finals.finalsSkipVisible
    padding: Responsive.smallPadding
    leftPadding: Responsive.mediumPadding
    rightPadding: Responsive.mediumPadding
    Accessible.name: finals.finalsSkipText
    FocusRing { shown: button.visualFocus; inside: true }
    contentItem: Row {
        spacing: Responsive.tinyPadding
        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: Icons.skipNext
            size: Responsive.smallIconSize
            color: Colors.white
        }
        Label {
            objectName: "finalsSkipText"
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: button.finals.finalsSkipText
            color: Colors.white
            font.weight: Font.DemiBold
            font.pixelSize: Responsive.bodySize
        }
    }
    background: Rectangle {
        radius: 0.5 * Responsive.cardRadius
        color: Colors.slate
        opacity: button.down ? 0.8 : 1
    }
    onClicked: button.finals.skipFinalsSighting()
}

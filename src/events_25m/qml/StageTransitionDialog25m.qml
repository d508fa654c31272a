import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.Events25m

// Between two stages of a 25 m match: the finished stage and its total, the next stage, and the
// choice of a sighting series or the next stage's first series. Only its buttons close it.
Dialog {
    id: dialog
    required property StageTransition25m transition

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : Responsive.buttonWidth * 5,
                    Responsive.buttonWidth * 5)
    height: Math.min(implicitHeight, parent ? parent.height - 2 * Responsive.mediumPadding : implicitHeight)
    modal: true
    closePolicy: Popup.NoAutoClose
    onOpened: startButton.forceActiveFocus(Qt.TabFocusReason)
    Component.onCompleted: dialog.follow()

    function follow() {
        if (dialog.transition.visible)
            dialog.open()
        else
            dialog.close()
    }

    Connections {
        target: dialog.transition
        function onVisibleChanged() { dialog.follow() }
    }

    background: Rectangle {
        color: Colors.sheetDark
        radius: Responsive.cardRadius
    }

    header: Row {
        padding: Responsive.mediumPadding
        bottomPadding: 0
        spacing: Responsive.smallPadding
        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: Icons.flag
            size: Responsive.iconSize
            color: Colors.stageGreen
        }
        Label {
            objectName: "transitionTitle"
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            width: dialog.availableWidth - Responsive.iconSize - Responsive.smallPadding
            text: dialog.transition.title
            wrapMode: Text.Wrap
            color: Colors.white
            font.pixelSize: Responsive.subtitleSize
            font.weight: Font.Bold
        }
    }

    // No ids below: the dialog's content is built at once, not deferred.
    contentItem: Column {
        spacing: Responsive.smallPadding
        Row {
            spacing: Responsive.smallPadding
            Label {
                text: "Stage Score:"
                color: Colors.grey300
                font.pixelSize: Responsive.bodySize
            }
            Label {
                objectName: "stageScore"
                textFormat: Text.PlainText
                text: dialog.transition.stageScoreText
                color: Colors.white
                font.pixelSize: Responsive.subtitleSize
                font.weight: Font.Bold
            }
        }
        Rectangle {
            width: parent.width
            height: childrenRect.height + 2 * Responsive.smallPadding
            radius: 0.5 * Responsive.cardRadius
            color: Colors.slate
            Column {
                x: Responsive.smallPadding
                y: Responsive.smallPadding
                width: parent.width - 2 * Responsive.smallPadding
                spacing: Responsive.tinyPadding
                Label {
                    text: "NEXT STAGE"
                    color: Colors.grey300
                    font.pixelSize: Responsive.smallTextSize
                    font.weight: Font.Bold
                }
                Label {
                    objectName: "nextStageName"
                    textFormat: Text.PlainText
                    text: dialog.transition.nextStageName
                    color: Colors.white
                    font.pixelSize: Responsive.subtitleSize
                    font.weight: Font.Bold
                }
                Label {
                    textFormat: Text.PlainText
                    text: dialog.transition.nextStageLine
                    color: Colors.grey300
                    font.pixelSize: Responsive.smallTextSize
                }
            }
        }
        Label {
            objectName: "transitionHint"
            textFormat: Text.PlainText
            width: parent.width
            text: dialog.transition.hint
            wrapMode: Text.Wrap
            color: Colors.grey500
            font.pixelSize: Responsive.smallTextSize
            font.italic: true
        }
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        padding: Responsive.smallPadding
        spacing: Responsive.smallPadding
        Button25m {
            id: startButton
            objectName: "transitionStart"
            // Deep enough under the button's white label.
            fill: Colors.successGreen
            text: dialog.transition.startLabel
            onClicked: dialog.transition.chooseStart()
        }
        Button25m {
            objectName: "transitionSighting"
            fill: Colors.slate
            iconName: Icons.visibility
            text: "SIGHTING"
            onClicked: dialog.transition.chooseSighting()
        }
    }
}

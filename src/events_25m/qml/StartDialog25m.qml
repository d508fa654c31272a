import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.Events25m

// The 25 m start dialog over its state: the sighting or series form, in practice with the choice
// of a stage, a custom series or free series, otherwise a summary of what will start. It opens and
// closes with the state; Escape or a press outside cancels, START starts.
Dialog {
    id: dialog
    required property StartDialog25mState start

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : Responsive.buttonWidth * 5,
                    Responsive.buttonWidth * 5)
    height: Math.min(implicitHeight, parent ? parent.height - 2 * Responsive.mediumPadding : implicitHeight)
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: startButton.forceActiveFocus(Qt.TabFocusReason)
    // A close the state did not ask for (Escape, a press outside) is a cancel. Taken as the
    // close begins: a START pressed again while the dialog still fades out opens it anew.
    onAboutToHide: {
        if (dialog.start.visible)
            dialog.start.cancel()
    }
    Component.onCompleted: dialog.follow()

    function follow() {
        if (dialog.start.visible)
            dialog.open()
        else
            dialog.close()
    }

    Connections {
        target: dialog.start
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
            name: dialog.start.sighting ? Icons.visibility : Icons.playArrow
            size: Responsive.iconSize
            color: Colors.startGreen
        }
        Label {
            objectName: "start25mTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: dialog.start.title
            textFormat: Text.PlainText
            color: Colors.white
            font.pixelSize: Responsive.subtitleSize
            font.weight: Font.Bold
        }
    }

    contentItem: Flickable { // qmllint disable deferred-property-id
        clip: true
        contentHeight: contentItem.childrenRect.height
        implicitHeight: contentHeight
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        // No ids below: the dialog's content is built at once, not deferred.
        Column {
            width: parent.width
            spacing: Responsive.smallPadding

            Label {
                visible: dialog.start.choiceForm
                text: "Select timing:"
                color: Colors.grey300
                font.pixelSize: Responsive.bodySize
                font.weight: Font.Bold
            }
            ChoiceRow25m {
                objectName: "freeRow"
                width: parent.width
                visible: dialog.start.choiceForm && dialog.start.offersFreeAndCustom
                accent: Colors.freeGreen
                iconName: Icons.allInclusive
                title: "Free Practice"
                trailing: "No timer"
                selected: dialog.start.freeSelected
                onClicked: dialog.start.selectFree()
            }
            ChoiceRow25m {
                objectName: "customRow"
                width: parent.width
                visible: dialog.start.choiceForm && dialog.start.offersFreeAndCustom
                accent: Colors.customBlue
                iconName: Icons.tune
                title: "Custom"
                trailing: dialog.start.customLabel
                selected: dialog.start.customSelected
                onClicked: dialog.start.selectCustom()

                Label {
                    visible: dialog.start.customSelected
                    text: "Time:"
                    color: Colors.grey300
                    font.pixelSize: Responsive.smallTextSize
                }
                ListView {
                    objectName: "timeChips"
                    visible: dialog.start.customSelected
                    width: parent.width
                    height: Responsive.buttonHeight
                    orientation: ListView.Horizontal
                    spacing: Responsive.tinyPadding
                    clip: true
                    // By count: a choice changes the chips in place, and the chip that was
                    // pressed keeps the keyboard's focus.
                    model: dialog.start.timeChips.length
                    delegate: TimeChip25m {
                        required property int index
                        readonly property var chipData: dialog.start.timeChips[index] // qmllint disable unqualified
                        objectName: "chip" + chipData.seconds
                        height: ListView.view ? ListView.view.height : 0
                        label: chipData.label
                        selected: chipData.selected
                        onClicked: dialog.start.setSeconds(chipData.seconds) // qmllint disable unqualified
                    }
                }
                Row {
                    visible: dialog.start.customSelected
                    spacing: Responsive.smallPadding
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Shots:"
                        color: Colors.grey300
                        font.pixelSize: Responsive.smallTextSize
                    }
                    RoundButton {
                        id: fewerShots
                        objectName: "fewerShots"
                        anchors.verticalCenter: parent.verticalCenter
                        // An icon alone: the ring marks it under the keys, its name shows in a tip.
                        Accessible.name: "Fewer Shots"
                        ToolTip.visible: fewerShots.visualFocus || fewerShots.hovered
                        ToolTip.text: fewerShots.Accessible.name
                        FocusRing { shown: fewerShots.visualFocus; inside: true; targetRadius: fewerShots.width / 2 }
                        enabled: dialog.start.canDecrementShots
                        text: Icons.remove
                        font.family: "Material Icons"
                        onClicked: dialog.start.decrementShots()
                    }
                    Label {
                        objectName: "shotCount"
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: dialog.start.shots
                        color: Colors.white
                        font.pixelSize: Responsive.bodySize
                        font.weight: Font.Bold
                    }
                    RoundButton {
                        id: moreShots
                        objectName: "moreShots"
                        anchors.verticalCenter: parent.verticalCenter
                        // An icon alone: the ring marks it under the keys, its name shows in a tip.
                        Accessible.name: "More Shots"
                        ToolTip.visible: moreShots.visualFocus || moreShots.hovered
                        ToolTip.text: moreShots.Accessible.name
                        FocusRing { shown: moreShots.visualFocus; inside: true; targetRadius: moreShots.width / 2 }
                        enabled: dialog.start.canIncrementShots
                        text: Icons.add
                        font.family: "Material Icons"
                        onClicked: dialog.start.incrementShots()
                    }
                }
            }
            Label {
                visible: dialog.start.choiceForm && dialog.start.offersFreeAndCustom
                text: "ISSF Stages:"
                color: Colors.grey300
                font.pixelSize: Responsive.smallTextSize
                font.weight: Font.Bold
            }
            // By count, like the chips: the row that was chosen keeps the keyboard's focus.
            Repeater {
                model: dialog.start.choiceForm ? dialog.start.stageRows.length : 0
                delegate: ChoiceRow25m {
                    required property int index
                    readonly property var rowData: dialog.start.stageRows[index] // qmllint disable unqualified
                    objectName: "stageRow" + rowData.stage
                    width: parent ? parent.width : 0
                    accent: rowData.colour
                    iconName: Icons[rowData.icon]
                    title: rowData.name
                    trailing: rowData.timeText
                    selected: rowData.selected
                    onClicked: dialog.start.selectStage(rowData.stage) // qmllint disable unqualified
                }
            }

            Rectangle {
                objectName: "summary25m"
                visible: !dialog.start.choiceForm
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
                        objectName: "summarySeriesLine"
                        textFormat: Text.PlainText
                        visible: text !== ""
                        text: dialog.start.summarySeriesLine
                        color: Colors.white
                        font.pixelSize: Responsive.bodySize
                        font.weight: Font.Bold
                    }
                    Row {
                        spacing: Responsive.smallPadding
                        MaterialIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: Icons[dialog.start.summaryStageIcon]
                            size: Responsive.smallIconSize
                            color: dialog.start.summaryStageColor
                        }
                        Label {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: dialog.start.summaryStageName
                            // The stage's tone brightened for the slate card (its blue read 2.8:1).
                            color: Colors.readableOn(dialog.start.summaryStageColor, true)
                            font.pixelSize: Responsive.bodySize
                            font.weight: Font.Bold
                        }
                    }
                    Label {
                        textFormat: Text.PlainText
                        text: dialog.start.summaryTimingLine
                        color: Colors.grey300
                        font.pixelSize: Responsive.smallTextSize
                    }
                }
            }
            Label {
                objectName: "start25mHint"
                textFormat: Text.PlainText
                width: parent.width
                text: dialog.start.hint
                wrapMode: Text.Wrap
                color: Colors.grey500
                font.pixelSize: Responsive.smallTextSize
                font.italic: true
            }
        }
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        padding: Responsive.smallPadding
        spacing: Responsive.smallPadding
        Button25m {
            id: startButton
            objectName: "start25mConfirm"
            // Deep enough under the button's white label.
            fill: Colors.successGreen
            text: dialog.start.startLabel
            onClicked: dialog.start.start()
        }
        Button25m {
            objectName: "start25mCancel"
            fill: "transparent"
            text: "CANCEL"
            onClicked: dialog.start.cancel()
        }
    }
}

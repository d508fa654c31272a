import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Connection

// "Incompatible Target": the connected target's card (name, model, firmware), why it cannot run
// the session's event, and the events it can run as chips with the suggested one highlighted. It
// cannot be dismissed without an answer: a chip or "Use <event>" changes the event, "Disconnect"
// disconnects. It opens on "Disconnect", which Return presses.
LightDialog {
    id: prompt
    required property WrongTargetDialog dialog
    // Where the focus goes once the prompt is answered (see KeyboardSupport).
    property var focusSuccessor: []
    readonly property color modelColor: prompt.dialog.modelKey === "model1" ? Colors.modeDirect
                                      : prompt.dialog.modelKey === "model2" ? Colors.modeRange
                                      : prompt.dialog.modelKey === "model3" ? Colors.modeLan : Colors.grey600

    width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : Responsive.buttonWidth * 4,
                    Responsive.buttonWidth * 4.5)
    height: Math.min(implicitHeight, parent ? parent.height - 2 * Responsive.mediumPadding : implicitHeight)
    closePolicy: Popup.NoAutoClose
    visible: prompt.dialog.isOpen
    onOpened: disconnectButton.forceActiveFocus(Qt.TabFocusReason)

    header: RowLayout {
        spacing: Responsive.smallPadding
        Item { Layout.preferredWidth: Responsive.smallPadding }
        Rectangle {
            Layout.topMargin: Responsive.mediumPadding
            Layout.preferredWidth: Responsive.iconSize * 1.5
            Layout.preferredHeight: Responsive.iconSize * 1.5
            radius: width / 2
            color: Qt.rgba(1, 0.6, 0, 0.15)
            MaterialIcon {
                anchors.centerIn: parent
                name: Icons.warning
                size: Responsive.iconSize
                color: Colors.warningOrange
            }
        }
        Label {
            Layout.topMargin: Responsive.mediumPadding
            Layout.fillWidth: true
            text: "Incompatible Target"
            wrapMode: Text.Wrap
            font.pixelSize: Responsive.subtitleSize
            font.weight: Font.Bold
        }
    }

    Flickable {
        anchors.fill: parent
        clip: true
        contentHeight: contentItem.childrenRect.height
        implicitHeight: contentHeight
        boundsBehavior: Flickable.StopAtBounds

        // No ids below: the dialog's content is built at once, not deferred.
        Column {
            width: parent.width
            spacing: Responsive.smallPadding
            Rectangle {
                width: parent.width
                implicitHeight: cardRow.implicitHeight + 2 * Responsive.smallPadding
                radius: Responsive.cardRadius / 2
                color: Colors.disclaimerTop
                border.color: Colors.divider
                RowLayout {
                    id: cardRow
                    anchors.fill: parent
                    anchors.margins: Responsive.smallPadding
                    spacing: Responsive.smallPadding
                    MaterialIcon {
                        name: Icons.developerBoard
                        color: prompt.modelColor
                        size: Responsive.iconSize
                    }
                    Column {
                        Layout.fillWidth: true
                        spacing: Responsive.tinyPadding / 2
                        Label {
                            objectName: "wrongTargetName"
                            width: parent.width
                            text: prompt.dialog.targetName
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Colors.textDark
                            font.weight: Font.DemiBold
                            font.pixelSize: Responsive.bodySize
                        }
                        Row {
                            spacing: Responsive.smallPadding
                            Rectangle {
                                implicitWidth: modelTag.implicitWidth + Responsive.smallPadding
                                implicitHeight: modelTag.implicitHeight + Responsive.tinyPadding / 2
                                radius: Responsive.tinyPadding
                                color: Qt.rgba(prompt.modelColor.r, prompt.modelColor.g, prompt.modelColor.b, 0.15)
                                Label {
                                    id: modelTag
                                    textFormat: Text.PlainText
                                    anchors.centerIn: parent
                                    text: prompt.dialog.modelLabel
                                    color: Colors.readableOn(prompt.modelColor, false)
                                    font.weight: Font.DemiBold
                                    font.pixelSize: Responsive.captionSize
                                }
                            }
                            Label {
                                textFormat: Text.PlainText
                                text: prompt.dialog.version
                                color: Colors.readableOn(Colors.grey600, false)
                                font.pixelSize: Responsive.captionSize
                            }
                        }
                    }
                }
            }
            Label {
                objectName: "wrongTargetText"
                textFormat: Text.PlainText
                width: parent.width
                text: prompt.dialog.message
                wrapMode: Text.Wrap
                font.pixelSize: Responsive.bodySize
            }
            Label {
                width: parent.width
                text: "This target supports:"
                wrapMode: Text.Wrap
                font.pixelSize: Responsive.bodySize
                font.weight: Font.Bold
            }
            Flow {
                width: parent.width
                spacing: Responsive.tinyPadding
                Repeater {
                    model: prompt.dialog.supportedEvents
                    delegate: WrongTargetEventButton {
                        recommended: index === prompt.dialog.recommendedRow // qmllint disable unqualified
                        onClicked: prompt.dialog.changeEvent(index) // qmllint disable unqualified
                    }
                }
            }
        }
    }

    footer: Flow {
        layoutDirection: Qt.RightToLeft
        padding: Responsive.tinyPadding
        spacing: Responsive.tinyPadding
        Button {
            id: useButton
            objectName: "wrongTargetUse"
            visible: prompt.dialog.useLabel !== ""
            // As tall as Disconnect, so that the two stand level in the row (its own fill has no
            // height of its own).
            implicitHeight: disconnectButton.implicitHeight
            FocusRing { shown: useButton.visualFocus; inside: true }
            text: prompt.dialog.useLabel
            font.capitalization: Font.MixedCase
            background: Rectangle {
                radius: Responsive.cardRadius / 2
                color: useButton.down ? Colors.textDark : Colors.slate
            }
            contentItem: Label {
                textFormat: Text.PlainText
                text: useButton.text
                font: useButton.font
                color: Colors.white
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: prompt.dialog.useRecommended()
        }
        DialogButton {
            id: disconnectButton
            objectName: "wrongTargetDisconnect"
            text: "Disconnect"
            onClicked: prompt.dialog.disconnect()
        }
    }
}

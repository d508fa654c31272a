import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Announce

// The training controls sheet: follow-through, rhythm and stamina drills for the target. A modal
// bottom sheet that opens at 70% of the window height and can be dragged between 50% and 95%.
// It takes the keyboard focus while open: Tab goes through its controls, the settings scroll with
// the usual keys and Escape closes it.
Popup {
    id: sheet
    objectName: "trainingControlsModal"

    required property TrainingControlsModalState panel
    property real heightFraction: 0.7

    parent: Overlay.overlay
    modal: true
    focus: true
    padding: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height * heightFraction : 0
    x: 0
    y: parent ? parent.height - height : 0
    background: Item {}
    // It opens on Close, marked: the sheet's own item shows no focus.
    onOpened: closeButton.forceActiveFocus(Qt.TabFocusReason)

    Connections {
        target: sheet.panel
        function onNotice(text, durationMs) {
            noticeLabel.text = text
            noticeTimer.interval = durationMs > 0 ? durationMs : 4000
            notice.visible = true
            noticeTimer.restart()
        }
    }

    // A button with the panel's colours: its colour at alpha 100 of 255 while disabled.
    component PanelButton: Button {
        id: button
        property color fill: Colors.slate
        property string tip
        // A Material Icons glyph shown before the text, if any.
        property string glyph
        Layout.fillWidth: true
        font.pixelSize: Responsive.bodySize
        ToolTip.visible: tip.length > 0 && hovered
        ToolTip.text: tip
        // Inside the button: its section clips what stands outside it.
        FocusRing {
            shown: button.visualFocus
            inside: true
            targetRadius: Responsive.cardRadius / 2
        }
        contentItem: Item {
            // No ids inside: the control's content stays deferred.
            implicitWidth: children[0].implicitWidth
            implicitHeight: children[0].implicitHeight
            Row {
                anchors.centerIn: parent
                spacing: Responsive.smallPadding
                MaterialIcon {
                    visible: button.glyph.length > 0
                    name: button.glyph
                    size: Responsive.smallIconSize
                    color: Colors.white
                    anchors.verticalCenter: parent.verticalCenter
                }
                Label {
                    textFormat: Text.PlainText
                    text: button.text
                    color: Colors.white
                    font: button.font
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
        background: Rectangle {
            radius: Responsive.cardRadius / 2
            color: Qt.rgba(button.fill.r, button.fill.g, button.fill.b, button.enabled ? button.fill.a : 100 / 255)
        }
    }

    component FollowThroughButton: PanelButton {
        required property var option
        objectName: "followThrough_" + option.value
        text: option.name
        tip: option.description
        glyph: option.glyph
        Layout.fillWidth: false
        enabled: sheet.panel.isConnected // qmllint disable unqualified
        onClicked: sheet.panel.selectFollowThroughOption(option.value) // qmllint disable unqualified
    }

    component StaminaModeButton: PanelButton {
        required property var option
        objectName: "staminaMode_" + option.value
        text: option.name
        tip: option.description
        glyph: option.glyph
        Layout.fillWidth: false
        enabled: sheet.panel.isConnected // qmllint disable unqualified
        fill: sheet.panel.selectedStaminaMode === option.value // qmllint disable unqualified
              ? Qt.rgba(Colors.slate.r, Colors.slate.g, Colors.slate.b, 204 / 255)
              : Colors.slate
        onClicked: sheet.panel.selectStaminaMode(option.value) // qmllint disable unqualified
    }

    component NumberField: ColumnLayout {
        id: numberField
        required property string fieldName
        required property string label
        Layout.fillWidth: true
        spacing: 2
        Label {
            textFormat: Text.PlainText
            text: numberField.label
            font.pixelSize: Responsive.smallTextSize
        }
        LegibleTextField {
            id: numberInput
            objectName: "field_" + numberField.fieldName
            Layout.fillWidth: true
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            font.pixelSize: Responsive.bodySize
            text: sheet.panel.fields[numberField.fieldName] // qmllint disable unqualified
            onTextEdited: sheet.panel.setFieldText(numberField.fieldName, text) // qmllint disable unqualified
            ringInside: false
        }
    }

    component Section: ColumnLayout {
        id: section
        required property string title
        property bool expanded: false
        default property alias content: body.data
        Layout.fillWidth: true
        spacing: Responsive.smallPadding
        ItemDelegate {
            id: sectionHead
            objectName: "section_" + section.title
            Layout.fillWidth: true
            // A delegate takes no focus of its own; these heads are the sections' only way in.
            focusPolicy: Qt.StrongFocus
            text: (section.expanded ? "\u25BE  " : "\u25B8  ") + section.title
            font.pixelSize: Responsive.subtitleSize
            font.bold: true
            onClicked: section.expanded = !section.expanded
            FocusRing { shown: sectionHead.visualFocus; inside: true }
        }
        ColumnLayout {
            id: body
            visible: section.expanded
            Layout.fillWidth: true
            Layout.leftMargin: Responsive.mediumPadding
            Layout.rightMargin: Responsive.mediumPadding
            spacing: Responsive.smallPadding
        }
    }

    // A light card over the window's dark theme: its texts and controls take the light theme.
    contentItem: Rectangle { // qmllint disable deferred-property-id
        Material.theme: Material.Light
        Material.accent: Colors.lightAccent
        color: Colors.white
        radius: Responsive.cardRadius

        // Drag handle: moves the sheet's top edge within 50% .. 95% of the window height.
        Rectangle {
            id: handle
            width: 40
            height: 4
            radius: 2
            color: Colors.grey500
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            anchors.topMargin: Responsive.smallPadding
        }
        MouseArea {
            id: dragArea
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: Responsive.mediumPadding * 2
            cursorShape: Qt.SizeVerCursor
            property real pressY: 0
            onPressed: mouse => pressY = mouse.y
            onPositionChanged: mouse => {
                if (!sheet.parent)
                    return
                const next = sheet.heightFraction - (mouse.y - pressY) / sheet.parent.height
                sheet.heightFraction = Math.max(0.5, Math.min(0.95, next))
            }
        }

        ColumnLayout {
            anchors.fill: parent
            anchors.topMargin: Responsive.mediumPadding * 2
            anchors.leftMargin: Responsive.mediumPadding
            anchors.rightMargin: Responsive.mediumPadding
            anchors.bottomMargin: Responsive.mediumPadding
            spacing: Responsive.smallPadding

            RowLayout {
                Layout.fillWidth: true
                Label {
                    text: "Training Controls"
                    font.pixelSize: Responsive.titleSize
                    font.bold: true
                    Layout.fillWidth: true
                }
                ColumnLayout {
                    visible: sheet.panel.hasPlayer
                    spacing: 0
                    Label {
                        objectName: "playerName"
                        textFormat: Text.PlainText
                        text: sheet.panel.playerName
                        font.pixelSize: Responsive.bodySize
                        font.weight: Font.DemiBold
                        Layout.alignment: Qt.AlignRight
                    }
                    Label {
                        objectName: "statusLine"
                        textFormat: Text.PlainText
                        text: sheet.panel.statusText
                        color: sheet.panel.statusColor
                        font.pixelSize: Responsive.smallTextSize
                        Layout.alignment: Qt.AlignRight
                    }
                }
                ToolButton {
                    id: closeButton
                    objectName: "closeButton"
                    Accessible.name: "Close"
                    // Beside it: a tip above or below would cover the sheet's heading.
                    PlacedToolTip { side: Qt.AlignLeft; text: closeButton.Accessible.name }
                    onClicked: sheet.close()
                    FocusRing { shown: closeButton.visualFocus; inside: true }
                    contentItem: MaterialIcon {
                        name: Icons.close
                        size: Responsive.smallIconSize
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }
            Rectangle {
                Layout.fillWidth: true
                height: 1
                color: Colors.grey300
            }

            ScrollView {
                id: scroll
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentWidth: availableWidth
                clip: true
                // Keys the focused control leaves unused scroll the settings.
                Keys.onPressed: event => event.accepted = KeyboardNavigation.scroll(scroll.contentItem, event.key, event.modifiers)
                // The setting the keyboard reaches is scrolled into view.
                Connections {
                    target: scroll.Window.window
                    function onActiveFocusItemChanged() {
                        const item = scroll.Window.activeFocusItem
                        for (let up = item; up; up = up.parent) {
                            if (up === scroll) {
                                KeyboardNavigation.reveal(item)
                                return
                            }
                        }
                    }
                }

                ColumnLayout {
                    width: scroll.availableWidth
                    spacing: Responsive.smallPadding

                    Section {
                        title: "Follow Through Settings"
                        Flow {
                            Layout.fillWidth: true
                            spacing: Responsive.smallPadding
                            FollowThroughButton { option: sheet.panel.followThroughOptions[0] }
                            FollowThroughButton { option: sheet.panel.followThroughOptions[1] }
                            FollowThroughButton { option: sheet.panel.followThroughOptions[2] }
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            NumberField { fieldName: "followThrough"; label: "Custom Follow Through (seconds)" }
                            PanelButton {
                                objectName: "applyFollowThrough"
                                text: "Apply"
                                Layout.fillWidth: false
                                Layout.alignment: Qt.AlignBottom
                                enabled: sheet.panel.isConnected
                                onClicked: sheet.panel.applyFollowThrough()
                            }
                        }
                    }

                    Section {
                        objectName: "rhythmSection"
                        title: "Rhythm Timing Settings"
                        RowLayout {
                            Layout.fillWidth: true
                            NumberField { fieldName: "rhythmAlert"; label: "Alert Time" }
                            NumberField { fieldName: "rhythmRest"; label: "Rest Time" }
                            NumberField { fieldName: "rhythmFire"; label: "Fire Time" }
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            PanelButton {
                                objectName: "startRhythm"
                                text: "Start Rhythm"
                                fill: Colors.successGreen
                                enabled: sheet.panel.isConnected
                                onClicked: sheet.panel.startRhythm()
                            }
                            PanelButton {
                                objectName: "stopRhythm"
                                text: "Stop Rhythm"
                                fill: Colors.danger
                                enabled: sheet.panel.isConnected
                                onClicked: sheet.panel.stopRhythm()
                            }
                        }
                    }

                    Section {
                        objectName: "staminaSection"
                        title: "Stamina Training Settings"
                        Label {
                            Layout.fillWidth: true
                            wrapMode: Text.WordWrap
                            font.italic: true
                            font.pixelSize: Responsive.smallTextSize
                            text: "Stamina training helps shooters maintain position while aiming. The sequence is: Rest → Warning → Holding (key stamina phase) → Quick Blink → Fire → Repeat"
                        }
                        Flow {
                            Layout.fillWidth: true
                            spacing: Responsive.smallPadding
                            StaminaModeButton { option: sheet.panel.staminaModeOptions[0] }
                            StaminaModeButton { option: sheet.panel.staminaModeOptions[1] }
                            StaminaModeButton { option: sheet.panel.staminaModeOptions[2] }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            visible: sheet.panel.showsFocusedSettings
                            RowLayout {
                                Layout.fillWidth: true
                                NumberField { fieldName: "staminaHold"; label: "Hold Time" }
                                NumberField { fieldName: "staminaRest"; label: "Rest Time" }
                                NumberField { fieldName: "staminaFire"; label: "Fire Time" }
                            }
                            RowLayout {
                                Layout.fillWidth: true
                                NumberField { fieldName: "staminaAlert"; label: "Alert Time"; Layout.maximumWidth: scroll.availableWidth / 3 }
                                Item { Layout.fillWidth: true }
                            }
                        }
                        Rectangle {
                            Layout.fillWidth: true
                            visible: sheet.panel.showsRangeSettings
                            implicitHeight: progressiveGroup.implicitHeight + 2 * Responsive.smallPadding
                            radius: Responsive.cardRadius / 2
                            color: "transparent"
                            border.color: Colors.grey500
                            ColumnLayout {
                                id: progressiveGroup
                                anchors.fill: parent
                                anchors.margins: Responsive.smallPadding
                                readonly property bool pyramid: sheet.panel.isPyramidMode
                                Label {
                                    textFormat: Text.PlainText
                                    text: progressiveGroup.pyramid ? "Pyramid Mode Settings" : "Progressive Mode Settings"
                                    font.bold: true
                                    font.pixelSize: Responsive.bodySize
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    wrapMode: Text.WordWrap
                                    font.italic: true
                                    font.pixelSize: Responsive.smallTextSize
                                    text: progressiveGroup.pyramid
                                          ? "Hold time will increase from Min to Max, then decrease back to Min."
                                          : "Hold time will increase from Min to Max, then reset to Min."
                                }
                                RowLayout {
                                    Layout.fillWidth: true
                                    NumberField { fieldName: "minHold"; label: "Min Hold (sec)" }
                                    NumberField { fieldName: "maxHold"; label: "Max Hold (sec)" }
                                    NumberField { fieldName: "step"; label: "Step Size (sec)" }
                                }
                                RowLayout {
                                    Layout.fillWidth: true
                                    NumberField { fieldName: "staminaRest"; label: "Rest Time" }
                                    NumberField { fieldName: "staminaFire"; label: "Fire Time" }
                                    NumberField { fieldName: "staminaAlert"; label: "Alert Time" }
                                }
                            }
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            PanelButton {
                                objectName: "startStamina"
                                text: "Start Stamina"
                                fill: Colors.successGreen
                                enabled: sheet.panel.canStartStamina
                                onClicked: sheet.panel.startStamina()
                            }
                            PanelButton {
                                objectName: "stopStamina"
                                text: "Stop Stamina"
                                fill: Colors.danger
                                enabled: sheet.panel.isConnected
                                onClicked: sheet.panel.stopStamina()
                            }
                        }
                    }
                }
            }
        }

        // The red notice at the foot of the sheet.
        Rectangle {
            id: notice
            objectName: "notice"
            visible: false
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: Responsive.mediumPadding
            height: noticeLabel.implicitHeight + 2 * Responsive.mediumPadding
            radius: Responsive.cardRadius / 2
            color: Colors.stopRed
            Label {
                id: noticeLabel
                objectName: "noticeText"
                anchors.fill: parent
                anchors.margins: Responsive.mediumPadding
                wrapMode: Text.WordWrap
                color: Colors.white
                font.pixelSize: Responsive.bodySize
            }
            Timer {
                id: noticeTimer
                onTriggered: notice.visible = false
            }
        }
    }
}

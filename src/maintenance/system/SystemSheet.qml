import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Maintenance

// "System Controls": power, hardware tests and the target's configuration, then the firmware
// update. Buttons that ask first open their confirmation; the admin ones their password dialog.
Drawer {
    id: sheet
    objectName: "systemSheet"
    property TestControlsState sheetState: null
    property FirmwarePanelState firmwareState: null
    property OperatorTools tools: null
    signal noticeRequested(string text, bool isError)

    // Shows `state` and its firmware panel. A sheet asked for again while it still slides away
    // ends its closing in `open()`, and its `closed` lets go of the state it showed: the new
    // state is set after that. The delayed LED restore and exit belong to the tools: they outlive
    // the sheet's state.
    function show(state) {
        sheet.open()
        if (sheet.tools)
            sheet.tools.release(sheet.sheetState)
        sheet.sheetState = state
        sheet.firmwareState = state ? state.firmware : null
    }
    onClosed: {
        if (sheet.visible)
            return // opened again meanwhile: the state is the new showing's
        if (sheet.tools)
            sheet.tools.release(sheet.sheetState)
        sheet.firmwareState = null
        sheet.sheetState = null
    }

    edge: Qt.BottomEdge
    width: parent ? parent.width : 0
    height: Math.min(card.implicitHeight + 2 * Responsive.smallPadding,
                     Math.max(300, Math.min(700, parent ? parent.height * 0.75 : 700)))
    modal: true
    background: Item {}
    onOpened: closeButton.forceActiveFocus(Qt.TabFocusReason)
    // A control that goes as the sheet's state moves on (an update that starts) leaves the
    // focus on Close.
    readonly property var focusSuccessor: closeButton

    function toneColor(tone) {
        return tone === "green" ? Colors.successGreen : tone === "orange" ? Colors.deepOrange
             : tone === "blue" ? Colors.deepBlue : tone === "red" ? Colors.danger : Colors.settingsGrey
    }

    function pressed(button) {
        if (sheet.sheetState === null)
            return
        if (button.admin) {
            adminDialog.purpose = button.label === "Factory Reset" ? "factory_reset" : "set_name"
            adminDialog.code = sheet.tools ? sheet.tools.make("systemTool", "adminCode") : null
            adminDialog.open()
        } else if (button.confirm.length > 0) {
            confirmation.label = button.label
            confirmation.message = button.confirm
            confirmation.open()
        } else {
            sheet.sheetState.press(button.label)
        }
    }

    Connections {
        target: sheet.sheetState
        function onNameUpdateSent(name) { nameSent.name = name; nameSent.open() }
        function onFactoryResetSent() { resetSent.open() }
        function onNotice(text, tone) { sheet.noticeRequested(text, tone === "error") }
    }

    Rectangle {
        id: card
        anchors.fill: parent
        anchors.margins: Responsive.smallPadding
        implicitHeight: header.implicitHeight + body.implicitHeight + 3 * Responsive.mediumPadding
        radius: Responsive.cardRadius
        color: Colors.white
        // A light card over the application's dark theme: its controls take the light one.
        Material.theme: Material.Light
        Material.accent: Colors.lightAccent
        // The scroll keys the sheet's buttons leave unused scroll its body, from Close too.
        Keys.onPressed: event => event.accepted = KeyboardNavigation.scroll(sheetBody, event.key, event.modifiers)

        RowLayout {
            id: header
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: Responsive.mediumPadding
            Label {
                Layout.fillWidth: true
                text: "System Controls"
                font.bold: true
                font.pixelSize: Responsive.titleSize
                color: Colors.textDark
            }
            ToolButton {
                id: closeButton
                objectName: "systemSheetClose"
                contentItem: MaterialIcon { name: Icons.close; size: Responsive.iconSize; color: Colors.textDark }
                Accessible.name: "Close"
                // Beside it: the sheet opens on Close, and a tip above or below would cover its heading.
                PlacedToolTip { side: Qt.AlignLeft; text: closeButton.Accessible.name }
                onClicked: sheet.close()
                FocusRing { shown: closeButton.visualFocus; inside: true }
            }
        }

        Flickable {
            id: sheetBody
            objectName: "systemSheetBody"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: header.bottom
            anchors.bottom: parent.bottom
            anchors.margins: Responsive.mediumPadding
            contentHeight: body.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: body
                width: parent.width
                spacing: Responsive.smallPadding
                Repeater {
                    model: sheet.sheetState ? sheet.sheetState.sections : []
                    delegate: ColumnLayout {
                        id: section
                        required property var modelData
                        Layout.fillWidth: true
                        spacing: Responsive.tinyPadding
                        Label {
                            textFormat: Text.PlainText
                            text: section.modelData.title
                            font.bold: true
                            color: Colors.captionGrey
                        }
                        Flow {
                            Layout.fillWidth: true
                            spacing: Responsive.smallPadding
                            Repeater {
                                model: section.modelData.buttons
                                delegate: Button {
                                    id: commandButton
                                    required property var modelData
                                    objectName: "system_" + commandButton.modelData.label
                                    enabled: sheet.sheetState !== null && sheet.sheetState.isConnected // qmllint disable unqualified
                                    text: commandButton.modelData.label
                                    // Below: above it would cover the section's title.
                                    PlacedToolTip { text: commandButton.modelData.tooltip }
                                    contentItem: RowLayout {
                                        spacing: Responsive.tinyPadding
                                        MaterialIcon {
                                            name: Icons[commandButton.modelData.icon]
                                            size: Responsive.smallIconSize
                                            color: Colors.white
                                        }
                                        Label {
                                            textFormat: Text.PlainText
                                            text: commandButton.modelData.label
                                            color: Colors.white
                                        }
                                    }
                                    background: Rectangle {
                                        radius: Responsive.cardRadius / 2
                                        opacity: commandButton.enabled ? 1 : 0.4
                                        color: sheet.toneColor(commandButton.modelData.tone) // qmllint disable unqualified
                                        FocusRing { shown: commandButton.visualFocus; inside: true }
                                    }
                                    onClicked: sheet.pressed(commandButton.modelData) // qmllint disable unqualified
                                }
                            }
                        }
                    }
                }
                Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Colors.divider }
                FirmwarePanel {
                    Layout.fillWidth: true
                    visible: sheet.firmwareState !== null
                    panelState: sheet.firmwareState
                    onNoticeRequested: (text, isError) => sheet.noticeRequested(text, isError)
                }
            }
        }
    }

    Dialog {
        id: confirmation
        objectName: "systemConfirmation"
        property string label: ""
        property string message: ""
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : 400, Responsive.buttonWidth * 4)
        modal: true
        focus: true
        title: confirmation.label
        header: DialogTitle { text: confirmation.title }
        Label {
            width: confirmation.availableWidth
            textFormat: Text.PlainText
            text: confirmation.message
            wrapMode: Text.Wrap
        }
        // Opens on Cancel: the act ends the link or the application.
        footer: ConfirmationButtons {
            question: confirmation
            cancelName: "systemConfirmCancel"
            confirmName: "systemConfirm"
            confirmText: confirmation.label.indexOf("Shutdown") >= 0 ? "Shutdown"
                       : confirmation.label.indexOf("Restart") >= 0 ? "Restart" : "Confirm"
            confirmColor: confirmation.label.indexOf("Shutdown") >= 0 ? Colors.deepOrange : Colors.danger
            onConfirmed: if (sheet.sheetState) sheet.sheetState.press(confirmation.label)
        }
    }

    OperatorCodeDialog {
        id: adminDialog
        objectName: "targetAdminDialog"
        property string purpose: "set_name"
        title: adminDialog.purpose === "factory_reset" ? "Admin Authentication - Factory Reset" : "Admin Authentication"
        prompt: adminDialog.purpose === "factory_reset" ? "⚠️ WARNING: This will reset all target settings to factory defaults!" : ""
        fieldLabel: adminDialog.purpose === "factory_reset" ? "Admin Password" : "Password"
        acceptText: adminDialog.purpose === "factory_reset" ? "Factory Reset" : "Login"
        onGranted: adminDialog.purpose === "factory_reset" ? finalConfirmation.open() : nameChoice.open()
        onRefused: sheet.noticeRequested("Incorrect password", true)
        onClosed: if (sheet.tools && adminDialog.code) { sheet.tools.release(adminDialog.code); adminDialog.code = null }
    }

    Dialog {
        id: nameChoice
        objectName: "nameChoiceDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : 400, Responsive.buttonWidth * 4)
        modal: true
        title: "Set Target Name"
        header: DialogTitle { text: nameChoice.title }
        onOpened: {
            names.currentIndex = 0
            names.forceActiveFocus(Qt.TabFocusReason)
        }
        ColumnLayout {
            width: nameChoice.availableWidth
            Label { text: "Select a name for this target:" }
            LegibleComboBox {
                id: names
                objectName: "targetNameChoice"
                Layout.fillWidth: true
                ringInside: true
                model: sheet.sheetState ? sheet.sheetState.targetNames : []
            }
            Label {
                Layout.fillWidth: true
                text: "Note: This setting will persist in the target device memory."
                color: Material.theme === Material.Dark ? Colors.exitRed : Colors.deepRed
                font.italic: true
                wrapMode: Text.Wrap
            }
        }
        // The keyboard starts on the names: the choice is what the dialog asks for.
        footer: ConfirmationButtons {
            question: nameChoice
            focusesCancel: false
            cancelName: "nameChoiceCancel"
            confirmName: "setNameButton"
            confirmText: "Set Name"
            confirmColor: Colors.deepBlue
            onConfirmed: if (sheet.sheetState) sheet.sheetState.setTargetName(names.currentIndex)
        }
    }

    Dialog {
        id: nameSent
        objectName: "nameSentDialog"
        property string name: ""
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : 400, Responsive.buttonWidth * 4)
        modal: true
        title: "Target Name Update Sent"
        header: DialogTitle { text: nameSent.title }
        onOpened: nameSentOk.forceActiveFocus(Qt.TabFocusReason)
        ColumnLayout {
            width: nameSent.availableWidth
            Label {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: "Command sent to change target name to: " + nameSent.name
                wrapMode: Text.Wrap
            }
            Label { Layout.fillWidth: true; text: "To verify the change was successful:"; font.bold: true; wrapMode: Text.Wrap }
            Label {
                Layout.fillWidth: true
                text: "1. Press \"Turn On Machine\" to see if the target reports the new name"
                wrapMode: Text.Wrap
            }
            Label { Layout.fillWidth: true; text: "2. If the name hasn't changed, try restarting the target"; wrapMode: Text.Wrap }
        }
        footer: RowLayout {
            Item { Layout.fillWidth: true }
            DialogButton {
                id: nameSentOk
                objectName: "nameSentOk"
                Layout.margins: Responsive.tinyPadding
                text: "OK"
                onClicked: nameSent.accept()
            }
        }
    }

    Dialog {
        id: finalConfirmation
        objectName: "finalConfirmation"
        parent: Overlay.overlay
        x: parent ? Math.round((parent.width - width) / 2) : 0
        y: parent ? Math.round((parent.height - height) / 2) : 0
        width: Math.min(Responsive.windowWidth - 2 * Responsive.mediumPadding, Responsive.buttonWidth * 4)
        modal: true
        title: "Final Confirmation"
        header: DialogTitle { text: finalConfirmation.title }
        // The text wraps inside the width the dialog gives it: its own width never feeds back into
        // the dialog's size.
        contentItem: Item { // qmllint disable deferred-property-id
            implicitHeight: finalConfirmationText.implicitHeight
            Label {
                id: finalConfirmationText
                width: parent.width
                textFormat: Text.PlainText
                text: "This will permanently reset all target settings to factory defaults. This action cannot be undone.\n\nAre you absolutely sure?"
                wrapMode: Text.Wrap
            }
        }
        footer: ConfirmationButtons {
            question: finalConfirmation
            cancelName: "finalConfirmationCancel"
            confirmName: "confirmFactoryReset"
            confirmText: "Yes, Factory Reset"
            onConfirmed: if (sheet.sheetState) sheet.sheetState.factoryReset()
        }
    }

    Dialog {
        id: resetSent
        objectName: "resetSentDialog"
        parent: Overlay.overlay
        x: parent ? Math.round((parent.width - width) / 2) : 0
        y: parent ? Math.round((parent.height - height) / 2) : 0
        width: Math.min(Responsive.windowWidth - 2 * Responsive.mediumPadding, Responsive.buttonWidth * 4)
        modal: true
        title: "Factory Reset Initiated"
        header: DialogTitle { text: resetSent.title }
        onOpened: resetSentOk.forceActiveFocus(Qt.TabFocusReason)
        // The text wraps inside the width the dialog gives it: its own width never feeds back into
        // the dialog's size.
        contentItem: Item { // qmllint disable deferred-property-id
            implicitHeight: resetSentText.implicitHeight
            Label {
                id: resetSentText
                width: parent.width
                textFormat: Text.PlainText
                text: "Factory reset command has been sent to the target.\n\nThe target will now reset all settings to factory defaults. This may take a few moments."
                wrapMode: Text.Wrap
            }
        }
        footer: RowLayout {
            Item { Layout.fillWidth: true }
            DialogButton {
                id: resetSentOk
                objectName: "resetSentOk"
                Layout.margins: Responsive.tinyPadding
                text: "OK"
                onClicked: resetSent.accept()
            }
        }
    }
}

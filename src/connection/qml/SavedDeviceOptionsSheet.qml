import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Connection

// The options of one saved target, a sheet from the bottom of the window over the connection
// dropdown: its name, masked address and "DEFAULT" badge, then "Set as Default" or "Remove as
// Default", "Rename Device" and "Delete Device". Deleting asks "Delete Device?" first; renaming
// asks for the new name. Each opens and closes with the sheet's state.
Item {
    id: sheets
    required property SavedTargetOptions options

    Popup {
        id: sheet
        objectName: "savedDeviceOptions"
        parent: Overlay.overlay
        width: parent ? Math.min(parent.width, Responsive.buttonWidth * 5) : 0
        x: parent ? (parent.width - width) / 2 : 0
        // How much of the sheet has come up from the bottom edge (the opening slides it in): y
        // stays bound to the window's height, which a transition on y itself would not keep.
        property real risen: 1
        y: parent ? parent.height - implicitHeight * risen : 0
        padding: 0
        modal: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        visible: sheets.options.optionsOpen
        onClosed: sheets.options.closeOptions()
        onOpened: defaultEntry.forceActiveFocus(Qt.TabFocusReason)
        enter: Transition { NumberAnimation { property: "risen"; from: 0; to: 1; duration: 200; easing.type: Easing.OutQuad } }

        background: Rectangle {
            color: Colors.connectionCard
            radius: Responsive.cardRadius
        }
        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: Responsive.mediumPadding
                spacing: Responsive.smallPadding
                NetworkModeIcon {
                    mode: sheets.options.optionsModeKey
                    size: Responsive.iconSize
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Label {
                        objectName: "optionsTitle"
                        Layout.fillWidth: true
                        text: sheets.options.optionsTitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Colors.white
                        font.weight: Font.Bold
                        font.pixelSize: Responsive.bodySize
                    }
                    Label {
                        objectName: "optionsAddress"
                        textFormat: Text.PlainText
                        text: sheets.options.optionsAddress
                        color: Colors.grey400
                        font.pixelSize: Responsive.captionSize
                    }
                }
                Rectangle {
                    visible: sheets.options.optionsIsDefault
                    implicitWidth: defaultBadge.implicitWidth + Responsive.smallPadding
                    implicitHeight: defaultBadge.implicitHeight + Responsive.tinyPadding
                    radius: height / 2
                    color: Qt.rgba(1, 0.76, 0.03, 0.2)
                    border.color: Colors.defaultAmber
                    Label {
                        id: defaultBadge
                        anchors.centerIn: parent
                        text: "DEFAULT"
                        color: Colors.defaultAmber
                        font.weight: Font.Bold
                        font.pixelSize: Responsive.captionSize
                    }
                }
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Qt.rgba(1, 1, 1, 0.1) }
            DropdownRow {
                id: defaultEntry
                objectName: "optionsDefault"
                Layout.fillWidth: true
                text: sheets.options.defaultActionTitle
                subtitle: sheets.options.defaultActionSubtitle
                glyph: sheets.options.optionsIsDefault ? Icons.star : Icons.starBorder
                glyphColor: Colors.defaultAmber
                chevron: ""
                onClicked: sheets.options.toggleDefault()
            }
            DropdownRow {
                objectName: "optionsRename"
                Layout.fillWidth: true
                text: "Rename Device"
                subtitle: "Change the name shown for this device"
                glyph: Icons.edit
                glyphColor: Colors.grey300
                chevron: ""
                onClicked: sheets.options.askRename()
            }
            DropdownRow {
                objectName: "optionsDelete"
                Layout.fillWidth: true
                Layout.bottomMargin: Responsive.smallPadding
                text: "Delete Device"
                // The red lightened to read on the dark card.
                titleColor: Colors.readableOn(Colors.stopRed, true)
                subtitle: "Remove from saved devices"
                glyph: Icons.deleteIcon
                glyphColor: Colors.readableOn(Colors.stopRed, true)
                chevron: ""
                onClicked: sheets.options.askDelete()
            }
        }
    }

    Dialog {
        id: confirm
        objectName: "deleteDeviceConfirm"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : 0, Responsive.buttonWidth * 4)
        modal: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        visible: sheets.options.deleteConfirmOpen
        // Answered No once closed; Delete answers Yes as the question starts closing, before its
        // closing transition ends.
        onClosed: sheets.options.answerDelete(false)
        background: Rectangle { color: Colors.connectionCard; radius: Responsive.cardRadius }
        header: Label {
            padding: Responsive.mediumPadding
            bottomPadding: 0
            text: "Delete Device?"
            color: Colors.white
            font.weight: Font.Bold
            font.pixelSize: Responsive.subtitleSize
        }
        contentItem: Label {
            objectName: "deleteQuestion"
            text: sheets.options.deleteQuestion
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Colors.grey300
            font.pixelSize: Responsive.bodySize
        }
        // Opens on Cancel: the saved target is gone for good.
        footer: ConfirmationButtons {
            question: confirm
            cancelName: "deleteCancel"
            confirmName: "deleteConfirm"
            confirmText: "Delete"
            onConfirmed: sheets.options.answerDelete(true)
        }
    }

    Dialog {
        id: renameDialog
        objectName: "renameDevice"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : 0, Responsive.buttonWidth * 4)
        modal: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        visible: sheets.options.renameOpen
        onClosed: sheets.options.cancelRename()
        onAboutToShow: nameField.text = sheets.options.optionsTitle
        onOpened: {
            nameField.selectAll()
            nameField.forceActiveFocus(Qt.TabFocusReason)
        }
        background: Rectangle { color: Colors.connectionCard; radius: Responsive.cardRadius }
        header: Label {
            padding: Responsive.mediumPadding
            bottomPadding: 0
            text: "Rename Device"
            color: Colors.white
            font.weight: Font.Bold
            font.pixelSize: Responsive.subtitleSize
        }
        ColumnLayout {
            anchors.fill: parent
            spacing: Responsive.tinyPadding
            LegibleTextField {
                id: nameField
                objectName: "renameField"
                Layout.fillWidth: true
                placeholderText: "Device name"
                maximumLength: 64
                color: Colors.white
                font.pixelSize: Responsive.bodySize
                onAccepted: renameSave.clicked()
            }
            Label {
                objectName: "renameError"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: text !== ""
                text: sheets.options.renameError
                color: Colors.readableOn(Colors.stopRed, true)
                font.pixelSize: Responsive.smallTextSize
            }
        }
        footer: RowLayout {
            Item { Layout.fillWidth: true }
            Button {
                id: renameCancel
                objectName: "renameCancel"
                FocusRing { shown: renameCancel.visualFocus; inside: true }
                text: "Cancel"
                flat: true
                font.capitalization: Font.MixedCase
                contentItem: Label {
                    textFormat: Text.PlainText
                    text: renameCancel.text
                    font: renameCancel.font
                    color: Colors.grey300
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: sheets.options.cancelRename()
            }
            Button {
                id: renameSave
                objectName: "renameSave"
                FocusRing { shown: renameSave.visualFocus; inside: true }
                text: "Save"
                flat: true
                font.capitalization: Font.MixedCase
                font.bold: true
                contentItem: Label {
                    textFormat: Text.PlainText
                    text: renameSave.text
                    font: renameSave.font
                    // White, bold: the card's blue would not read on it (nor on its focused tint).
                    color: Colors.white
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: sheets.options.rename(nameField.text)
            }
            Item { Layout.preferredWidth: Responsive.smallPadding }
        }
    }
}

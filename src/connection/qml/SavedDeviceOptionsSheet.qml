import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Connection

// The options of one saved target, a sheet from the bottom of the window over the connection
// dropdown: its name, masked address and "DEFAULT" badge, then "Set as Default" or "Remove as
// Default", and "Delete Device", which asks "Delete Device?" first. Each opens and closes with
// the sheet's state.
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
                    // Tinted with the default's amber; its word in a brighter shade of it, which
                    // reads on that tint (the amber itself does not).
                    color: Qt.rgba(Colors.defaultAmber.r, Colors.defaultAmber.g, Colors.defaultAmber.b, 0.2)
                    border.color: Colors.defaultAmber
                    Label {
                        id: defaultBadge
                        anchors.centerIn: parent
                        text: "DEFAULT"
                        color: Colors.readableOn(Colors.defaultAmber, true)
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
}

import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.ScoringScreen

// The connection settings of the status box: the stored address and port. "Save" stores them and
// the screen connects by itself again; an address or port that cannot be used is named below the
// fields and nothing changes.
Dialog {
    id: dialog
    required property HomeScreenState screen
    readonly property ConnectionMenus menus: dialog.screen.connectionMenus

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : Responsive.buttonWidth * 4,
                    Responsive.buttonWidth * 4)
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    title: "Connection Settings"
    onOpened: {
        addressField.text = dialog.screen.linkSupervision.ipAddress
        portField.text = dialog.screen.linkSupervision.port
        addressField.forceActiveFocus(Qt.TabFocusReason)
    }

    // Children, not contentItem: ids inside a deferred contentItem would be built at once anyway.
    Column {
        width: dialog.availableWidth
        spacing: Responsive.smallPadding
        TextField {
            id: addressField
            objectName: "settingsAddress"
            width: parent.width
            placeholderText: "Target address"
        }
        TextField {
            id: portField
            objectName: "settingsPort"
            width: parent.width
            placeholderText: "Port"
            inputMethodHints: Qt.ImhDigitsOnly
        }
        Label {
            objectName: "settingsError"
            width: parent.width
            visible: text !== ""
            text: dialog.menus.settingsError
            color: Colors.danger
            wrapMode: Text.Wrap
            font.pixelSize: Responsive.smallTextSize
        }
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        padding: Responsive.tinyPadding
        spacing: Responsive.tinyPadding
        Button {
            id: saveButton
            FocusRing { shown: saveButton.visualFocus; inside: true }
            objectName: "settingsSave"
            text: "Save"
            font.capitalization: Font.MixedCase
            highlighted: true
            onClicked: if (dialog.menus.updateConnectionSettings(addressField.text, Number(portField.text))) dialog.close()
        }
        Button {
            id: cancelButton
            FocusRing { shown: cancelButton.visualFocus; inside: true }
            objectName: "settingsCancel"
            text: "Cancel"
            font.capitalization: Font.MixedCase
            flat: true
            onClicked: dialog.close()
        }
    }
}

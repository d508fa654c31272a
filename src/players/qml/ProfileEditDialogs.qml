import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Players
import Tarvex.Ui

// The profile's edit dialogs, each open while the profile's state says so. Cancel, Escape or a
// tap outside closes the open one.
Item {
    id: dialogs

    required property PlayerProfileState profile

    // A dialog of this set: follows the state's open dialog.
    component EditDialog: Dialog {
        id: edit
        property int kind
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : 0, Responsive.buttonWidth * 4)
        modal: true
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        Material.theme: Material.Dark
        header: DialogTitle { text: edit.title }
        FocusReturn { popup: edit }
        onAboutToHide: if (dialogs.profile.dialog === edit.kind) dialogs.profile.closeDialog() // qmllint disable unqualified
        Connections {
            target: dialogs.profile // qmllint disable unqualified
            function onDialogChanged() {
                if (dialogs.profile.dialog === edit.kind) // qmllint disable unqualified
                    edit.open()
                else
                    edit.close()
            }
        }
    }

    component PinField: LegibleTextField {
        id: pinInput
        Layout.fillWidth: true
        echoMode: TextInput.Password
        passwordCharacter: "•"
        maximumLength: 4
        inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
        font.pixelSize: Responsive.bodySize
    }

    component FieldLabel: Label {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        color: Colors.grey300
        font.pixelSize: Responsive.smallTextSize
    }

    component DialogButtons: RowLayout {
        id: buttons
        property string confirmText
        property string confirmName
        signal confirmed()
        signal cancelled()
        // The keyboard on the dialog's own answer, marked (a dialog without a field to fill).
        function focusConfirm() { confirmButton.forceActiveFocus(Qt.TabFocusReason) }
        spacing: Responsive.tinyPadding
        Item { Layout.fillWidth: true }
        DialogButton { objectName: buttons.confirmName + "Cancel"; text: "Cancel"; onClicked: buttons.cancelled() }
        DialogButton { id: confirmButton; objectName: buttons.confirmName; text: buttons.confirmText; onClicked: buttons.confirmed() }
    }

    EditDialog {
        id: changePin
        objectName: "changePinDialog"
        kind: PlayerProfileState.ChangePin
        title: "Change PIN"
        onOpened: { newPin.text = ""; confirmPin.text = ""; newPin.forceActiveFocus() }
        onClosed: { newPin.text = ""; confirmPin.text = "" }
        // Each field is named by a label of its own: a hint inside it goes as the first digit comes.
        contentItem: ColumnLayout { // qmllint disable deferred-property-id
            spacing: Responsive.tinyPadding
            FieldLabel { objectName: "newPinLabel"; text: "New PIN (4 digits)" }
            PinField { id: newPin; objectName: "newPinField"; Accessible.name: "New PIN (4 digits)" }
            FieldLabel { objectName: "confirmPinLabel"; Layout.topMargin: Responsive.smallPadding; text: "Confirm New PIN" }
            PinField {
                id: confirmPin
                objectName: "confirmPinField"
                Accessible.name: "Confirm New PIN"
                onAccepted: dialogs.profile.updatePin(newPin.text, confirmPin.text)
            }
        }
        footer: DialogButtons {
            confirmText: "Update"
            confirmName: "updatePinButton"
            onCancelled: dialogs.profile.closeDialog()
            onConfirmed: dialogs.profile.updatePin(newPin.text, confirmPin.text) // qmllint disable unqualified
        }
    }

    EditDialog {
        objectName: "photoConfirmDialog"
        kind: PlayerProfileState.PhotoConfirm
        title: "Update Profile Photo?"
        onOpened: photoButtons.focusConfirm()
        contentItem: Item { // qmllint disable deferred-property-id
            implicitHeight: photoText.implicitHeight
            // Set only while asked: a wrapping text in a closed popup loops over its size.
            Label {
                id: photoText
                textFormat: Text.PlainText
                width: parent.width
                text: dialogs.profile.dialog === PlayerProfileState.PhotoConfirm ? "Do you want to change your profile photo?" : ""
                wrapMode: Text.Wrap
                font.pixelSize: Responsive.bodySize
            }
        }
        footer: DialogButtons {
            id: photoButtons
            confirmText: "Change Photo"
            confirmName: "changePhotoButton"
            onCancelled: dialogs.profile.closeDialog()
            onConfirmed: dialogs.profile.confirmPhotoChange()
        }
    }

    EditDialog {
        objectName: "photoPickerDialog"
        kind: PlayerProfileState.PhotoPicker
        width: implicitWidth
        onOpened: picker.forceActiveFocus(Qt.TabFocusReason)
        contentItem: Item { // qmllint disable deferred-property-id
            implicitWidth: picker.implicitWidth + 2 * Responsive.mediumPadding
            implicitHeight: picker.implicitHeight + 2 * Responsive.mediumPadding
            PlayerPhotoPicker {
                id: picker
                objectName: "profilePhotoPicker"
                anchors.centerIn: parent
                photoPicker: dialogs.profile.photoPicker
                photoSource: dialogs.profile.photoSource
                isMale: dialogs.profile.details.isMale
                size: 80
            }
        }
    }

    EditDialog {
        id: contact
        objectName: "contactDialog"
        kind: PlayerProfileState.Contact
        title: "Edit Profile Info"
        onOpened: {
            const values = dialogs.profile.details.contactValues
            mobile.text = values[0]; email.text = values[1]; club.text = values[2]
            stateField.text = values[3]; country.text = values[4]
            mobile.forceActiveFocus()
        }
        contentItem: ScrollView { // qmllint disable deferred-property-id
            contentWidth: availableWidth
            ColumnLayout {
                width: parent.width
                LegibleTextField { id: mobile; objectName: "contactMobile"; Layout.fillWidth: true; placeholderText: "Mobile"; inputMethodHints: Qt.ImhDialableCharactersOnly }
                LegibleTextField { id: email; objectName: "contactEmail"; Layout.fillWidth: true; placeholderText: "Email"; inputMethodHints: Qt.ImhEmailCharactersOnly }
                LegibleTextField { id: club; objectName: "contactClub"; Layout.fillWidth: true; placeholderText: "Club" }
                RowLayout {
                    Layout.fillWidth: true
                    LegibleTextField { id: stateField; objectName: "contactState"; Layout.fillWidth: true; placeholderText: "State" }
                    LegibleTextField { id: country; objectName: "contactCountry"; Layout.fillWidth: true; placeholderText: "Country" }
                }
            }
        }
        footer: DialogButtons {
            confirmText: "Save"
            confirmName: "saveContactButton"
            onCancelled: dialogs.profile.closeDialog()
            onConfirmed: dialogs.profile.saveContactInfo(mobile.text, email.text, club.text, stateField.text, country.text) // qmllint disable unqualified
        }
    }

    EditDialog {
        objectName: "addEventDialog"
        kind: PlayerProfileState.AddEvent
        title: "Add Event"
        // Opens on the event list, its ring shown.
        onOpened: {
            eventBox.currentIndex = 0
            eventBox.forceActiveFocus(Qt.TabFocusReason)
        }
        contentItem: LegibleComboBox { // qmllint disable deferred-property-id
            id: eventBox
            objectName: "addEventBox"
            model: dialogs.profile.offeredEvents
        }
        footer: DialogButtons {
            confirmText: "Add"
            confirmName: "confirmAddEventButton"
            onCancelled: dialogs.profile.closeDialog()
            onConfirmed: dialogs.profile.addEvent(eventBox.currentIndex) // qmllint disable unqualified
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Players
import Tarvex.Ui

// "Add New Player": photo, name, date of birth, PIN, category and event, contact data and further
// events; "Add Player" checks and writes, "Cancel", Escape or a click outside close without
// writing. Everything the dialog shows comes from its state.
Dialog {
    id: dialog
    objectName: "addPlayerDialog"

    required property AddPlayerState form
    // The button row under the form.
    readonly property real footerHeight: Responsive.buttonHeight * 1.3

    // Keeps the field that has the keyboard focus in view.
    function reveal(item) {
        const y = item.mapToItem(flick.contentItem, 0, 0).y
        if (y < flick.contentY)
            flick.contentY = Math.max(0, y - Responsive.smallPadding)
        else if (y + item.height > flick.contentY + flick.height)
            flick.contentY = Math.min(flick.contentHeight - flick.height, y + item.height - flick.height + Responsive.smallPadding)
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 2 * Responsive.smallPadding : 0, Responsive.buttonWidth * 5)
    height: Math.min(parent ? parent.height - 2 * Responsive.smallPadding : 0,
                     column.implicitHeight + topPadding + bottomPadding + footerHeight)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: Responsive.mediumPadding
    topPadding: Responsive.mediumPadding
    Material.theme: Material.Light
    Material.accent: Colors.accent

    onOpened: nameField.input.forceActiveFocus()
    onAboutToHide: dialog.form.cancel()
    FocusReturn { popup: dialog }

    Connections {
        target: dialog.form
        function onOpenChanged() {
            if (dialog.form.open)
                dialog.open()
            else
                dialog.close()
        }
        // The field in error takes the keyboard, in view with the text under it (the date of
        // birth and the PIN with the notice that names them).
        function onFieldsRefused(firstField) {
            const field = ({ name: nameField, mobile: mobileField, email: emailField, club: clubField,
                             state: stateField, country: countryField, dob: dobField, pin: pinField })[firstField]
            if (!field)
                return
            const input = field === dobField ? dobField : field.input
            input.forceActiveFocus(Qt.TabFocusReason)
            revealLater.field = field
            revealLater.restart()
        }
    }
    // Once the texts under the fields stand in the layout.
    Timer {
        id: revealLater
        property Item field: null
        interval: 0
        onTriggered: if (field) dialog.reveal(field)
    }

    // One labelled text input with its check's message under it.
    component FormField: ColumnLayout {
        id: formField
        property alias text: input.text
        property string label
        property string icon
        property string error
        property string helper
        property alias echoMode: input.echoMode
        property alias passwordCharacter: input.passwordCharacter
        property alias maximumLength: input.maximumLength
        property alias inputMethodHints: input.inputMethodHints
        readonly property alias input: input
        signal edited(string text)

        spacing: 0
        LegibleTextField {
            id: input
            Layout.fillWidth: true
            placeholderText: formField.label
            // The label of the field until something is typed: as legible as any text.
            placeholderTextColor: Colors.grey600
            font.pixelSize: Responsive.bodySize
            leftPadding: formField.icon === "" ? Responsive.smallPadding : fieldIcon.width + 2 * Responsive.smallPadding
            Accessible.name: formField.label
            onTextEdited: formField.edited(input.text)
            onActiveFocusChanged: if (activeFocus) dialog.reveal(formField) // qmllint disable unqualified

            MaterialIcon {
                id: fieldIcon
                anchors.left: parent.left
                anchors.leftMargin: Responsive.smallPadding
                anchors.verticalCenter: parent.verticalCenter
                visible: formField.icon !== ""
                name: formField.icon
                size: Responsive.smallIconSize
                color: Colors.accent
            }
        }
        Label {
            objectName: formField.error !== "" ? formField.objectName + "Error" : ""
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: text !== ""
            text: formField.error !== "" ? formField.error : formField.helper
            color: formField.error !== "" ? Colors.danger : Colors.accent
            font.pixelSize: Responsive.captionSize
            wrapMode: Text.Wrap
        }
    }

    contentItem: Flickable { // qmllint disable deferred-property-id
        id: flick
        implicitHeight: column.implicitHeight
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { id: scrollBar }

        // Clear of the scroll bar at its right, and of the view's sides by the reach of a focus
        // ring drawn outside its control (the event box's), which the view would cut.
        ColumnLayout {
            id: column
            x: 2 * Responsive.focusRingWidth
            width: flick.width - scrollBar.width - 4 * Responsive.focusRingWidth
            spacing: Responsive.smallPadding

            Label {
                Layout.fillWidth: true
                text: "Add New Player"
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: Responsive.subtitleSize
                font.bold: true
                color: Colors.textDark
            }

            Rectangle {
                readonly property real side: Responsive.windowWidth * (Responsive.isPhone ? 0.2 : 0.15)
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: Math.min(side, Responsive.iconSize * 5) + 2 * Responsive.tinyPadding
                implicitHeight: implicitWidth
                radius: width / 2
                color: Colors.slate

                PlayerPhotoPicker {
                    anchors.centerIn: parent
                    size: parent.width - 2 * Responsive.tinyPadding
                    photoPicker: dialog.form.photoPicker
                    photoSource: dialog.form.photoSource
                    isMale: dialog.form.isMale
                    onActiveFocusChanged: if (activeFocus) dialog.reveal(this)
                }
            }

            FormField {
                id: nameField
                objectName: "nameField"
                Layout.fillWidth: true
                label: "Name"
                icon: Icons.person
                text: dialog.form.name
                error: dialog.form.errors.name
                onEdited: (text) => dialog.form.name = text
            }

            DobPickerField {
                id: dobField
                Layout.fillWidth: true
                dob: dialog.form.dob
                onActiveFocusChanged: if (activeFocus) dialog.reveal(this)
            }

            FormField {
                id: pinField
                objectName: "pinField"
                Layout.fillWidth: true
                label: "PIN (Required)"
                icon: Icons.lock
                helper: "4-digit PIN required for security"
                echoMode: TextInput.Password
                maximumLength: 4
                inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                text: dialog.form.pin
                onEdited: (text) => dialog.form.pin = text
                passwordCharacter: "•"

                Label {
                    textFormat: Text.PlainText
                    Layout.alignment: Qt.AlignRight
                    text: dialog.form.pin.length + "/4"
                    font.pixelSize: Responsive.captionSize
                    color: Colors.grey600
                }
            }

            // Category and event side by side; one above the other in a phone-sized window.
            GridLayout {
                Layout.fillWidth: true
                columns: Responsive.isPhone ? 1 : 2
                columnSpacing: Responsive.smallPadding
                rowSpacing: Responsive.smallPadding

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: Responsive.tinyPadding
                    Label { text: "Category"; color: Colors.accent; font.pixelSize: Responsive.captionSize }
                    RowLayout {
                        spacing: 0
                        Layout.fillWidth: true
                        Repeater {
                            model: [{ label: "Male", male: true }, { label: "Female", male: false }]
                            delegate: FilledButton {
                                id: segment
                                required property var modelData
                                objectName: "category" + segment.modelData.label
                                Layout.fillWidth: true
                                text: segment.modelData.label
                                font.capitalization: Font.MixedCase
                                checkable: true
                                checked: dialog.form.isMale === segment.modelData.male // qmllint disable unqualified
                                highlighted: segment.checked
                                fill: Colors.slate
                                onClicked: dialog.form.isMale = segment.modelData.male // qmllint disable unqualified
                                onActiveFocusChanged: if (activeFocus) dialog.reveal(this)
                                // Inside: the form's scrolling view clips at the segment's left edge.
                            }
                        }
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: Responsive.tinyPadding
                    Label { text: "Event"; color: Colors.accent; font.pixelSize: Responsive.captionSize }
                    LegibleComboBox {
                        id: eventBox
                        objectName: "eventBox"
                        Layout.fillWidth: true
                        model: dialog.form.eventNames
                        currentIndex: dialog.form.selectedEvent
                        font.pixelSize: Responsive.bodySize
                        Accessible.name: "Event"
                        Material.accent: Colors.slate
                        onActivated: (index) => dialog.form.selectedEvent = index
                        onActiveFocusChanged: if (activeFocus) dialog.reveal(this)
                    }
                }
            }

            FormField {
                id: mobileField
                objectName: "mobileField"
                Layout.fillWidth: true
                label: "Mobile Number"
                icon: Icons.phone
                inputMethodHints: Qt.ImhDialableCharactersOnly
                text: dialog.form.mobile
                error: dialog.form.errors.mobile
                onEdited: (text) => dialog.form.mobile = text
            }
            FormField {
                id: emailField
                objectName: "emailField"
                Layout.fillWidth: true
                label: "Email Address"
                icon: Icons.email
                inputMethodHints: Qt.ImhEmailCharactersOnly
                text: dialog.form.email
                error: dialog.form.errors.email
                onEdited: (text) => dialog.form.email = text
            }
            FormField {
                id: clubField
                objectName: "clubField"
                Layout.fillWidth: true
                label: "Club Name"
                icon: Icons.group
                text: dialog.form.club
                error: dialog.form.errors.club
                onEdited: (text) => dialog.form.club = text
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Responsive.smallPadding
                FormField {
                    id: stateField
                    objectName: "stateField"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    label: "State"
                    text: dialog.form.state
                    error: dialog.form.errors.state
                    onEdited: (text) => dialog.form.state = text
                }
                FormField {
                    id: countryField
                    objectName: "countryField"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    label: "Country"
                    text: dialog.form.country
                    error: dialog.form.errors.country
                    onEdited: (text) => dialog.form.country = text
                }
            }

            ItemDelegate {
                id: moreEvents
                objectName: "moreEventsToggle"
                focusPolicy: Qt.StrongFocus
                Layout.fillWidth: true
                text: "Add more events (optional)"
                font.pixelSize: Responsive.bodySize
                onClicked: dialog.form.furtherEvents.open = !dialog.form.furtherEvents.open
                Keys.onReturnPressed: moreEvents.clicked()
                onActiveFocusChanged: if (activeFocus) dialog.reveal(this)
                FocusRing { shown: moreEvents.visualFocus; inside: true }
                MaterialIcon {
                    anchors.right: parent.right
                    anchors.rightMargin: Responsive.smallPadding
                    anchors.verticalCenter: parent.verticalCenter
                    name: dialog.form.furtherEvents.open ? Icons.expandLess : Icons.expandMore
                    size: Responsive.smallIconSize
                    color: Colors.accent
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                visible: dialog.form.furtherEvents.open
                spacing: 0
                Repeater {
                    model: dialog.form.furtherEvents.choices
                    delegate: CheckBox {
                        id: tick
                        required property var modelData
                        objectName: "moreEvent_" + tick.modelData.name
                        Layout.fillWidth: true
                        text: tick.modelData.name
                        checked: dialog.form.furtherEvents.ticked.indexOf(tick.modelData.event) >= 0 // qmllint disable unqualified
                        font.pixelSize: Responsive.bodySize
                        onToggled: dialog.form.furtherEvents.setTicked(tick.modelData.event, tick.checked) // qmllint disable unqualified
                        onActiveFocusChanged: if (activeFocus) dialog.reveal(this)
                        FocusRing { shown: tick.visualFocus; inside: true; targetRadius: 2 }
                    }
                }
            }
        }
    }

    footer: RowLayout {
        spacing: Responsive.tinyPadding
        Item { Layout.fillWidth: true }
        Button {
            id: cancelButton
            objectName: "addCancelButton"
            Layout.bottomMargin: Responsive.smallPadding
            text: "Cancel"
            font.capitalization: Font.MixedCase
            flat: true
            onClicked: dialog.form.cancel()
            Keys.onReturnPressed: dialog.form.cancel()
            FocusRing { shown: cancelButton.visualFocus; targetRadius: 2 }
        }
        FilledButton {
            id: addButton
            ringInside: false
            objectName: "addPlayerConfirmButton"
            // Clear of the dialog's right and bottom edges, as the form is of its sides.
            Layout.rightMargin: dialog.rightPadding
            Layout.bottomMargin: Responsive.smallPadding
            text: dialog.form.busy ? "" : "Add Player"
            font.capitalization: Font.MixedCase
            enabled: !dialog.form.busy
            fill: Colors.slate
            onClicked: dialog.form.submit()
            Keys.onReturnPressed: dialog.form.submit()
            BusyIndicator {
                anchors.centerIn: parent
                height: parent.height * 0.7
                width: height
                running: dialog.form.busy
                visible: running
            }
        }
    }
}

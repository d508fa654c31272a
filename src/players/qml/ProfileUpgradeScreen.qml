import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Players
import Tarvex.Ui

// "Complete Your Profile": the player, the date of birth, the five contact fields, further events,
// and "Complete Profile". The checks run only when the button is pressed.
Page {
    id: screen
    objectName: "profileUpgradeScreen"
    Material.theme: Material.Dark
    background: Rectangle { color: Colors.frame }

    required property ProfileUpgradeState upgrade

    // Closed without storing (the system's back key or Escape): no result.
    signal backRequested()
    signal done()

    // The keyboard starts on the first field, marked: the page's root shows no focus.
    Component.onCompleted: dobField.forceActiveFocus(Qt.TabFocusReason)
    Keys.onEscapePressed: screen.backRequested()

    Connections {
        target: screen.upgrade
        function onNotice(text, isError) { notice.show(text, isError) }
        function onCompleted() { screen.done() }
    }

    header: ToolBar {
        Material.background: Colors.slate
        Label {
            anchors.fill: parent
            leftPadding: Responsive.mediumPadding
            verticalAlignment: Text.AlignVCenter
            text: "Complete Your Profile"
            color: Colors.white
            font.bold: true
            font.pixelSize: Responsive.titleSize
        }
    }

    // A text field with its label, an optional icon and its message under it.
    component FormField: ColumnLayout {
        id: formField
        property alias text: input.text
        property alias inputMethodHints: input.inputMethodHints
        property string label
        property string error
        signal edited(string text)
        spacing: 0
        LegibleTextField {
            id: input
            objectName: formField.objectName + "Input"
            Layout.fillWidth: true
            placeholderText: formField.label
            font.pixelSize: Responsive.bodySize
            onTextEdited: formField.edited(input.text)
        }
        Label {
            objectName: formField.objectName + "Error"
            textFormat: Text.PlainText
            visible: formField.error !== ""
            text: formField.error
            color: Colors.danger
            font.pixelSize: Responsive.captionSize
        }
    }

    ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            x: Math.max(Responsive.mediumPadding, (scroller.availableWidth - width) / 2)
            width: Math.min(scroller.availableWidth - 2 * Responsive.mediumPadding, Responsive.buttonWidth * 6)
            spacing: Responsive.smallPadding

            Item { implicitHeight: Responsive.smallPadding }
            PlayerPhoto {
                Layout.alignment: Qt.AlignHCenter
                size: Math.max(64, Math.min(120, screen.width * 0.18))
                source: screen.upgrade.photoSource
                isMale: screen.upgrade.isMale
            }
            Label { textFormat: Text.PlainText; Layout.alignment: Qt.AlignHCenter; text: screen.upgrade.name; font.bold: true; font.pixelSize: Responsive.subtitleSize }
            Label { textFormat: Text.PlainText; Layout.alignment: Qt.AlignHCenter; text: screen.upgrade.eventName; color: Colors.grey500 }
            Label { textFormat: Text.PlainText; Layout.alignment: Qt.AlignHCenter; text: screen.upgrade.gender; color: Colors.grey500 }

            DobPickerField {
                id: dobField
                Layout.fillWidth: true
                dob: screen.upgrade.dob
            }
            Label {
                objectName: "upgradeDobError"
                textFormat: Text.PlainText
                visible: screen.upgrade.dobError !== ""
                text: screen.upgrade.dobError
                color: Colors.danger
                font.pixelSize: Responsive.captionSize
            }
            FormField {
                objectName: "upgradeMobile"
                Layout.fillWidth: true
                label: "Mobile Number"
                inputMethodHints: Qt.ImhDialableCharactersOnly
                text: screen.upgrade.mobile
                error: screen.upgrade.fieldErrors[0]
                onEdited: (text) => screen.upgrade.mobile = text
            }
            FormField {
                objectName: "upgradeEmail"
                Layout.fillWidth: true
                label: "Email"
                inputMethodHints: Qt.ImhEmailCharactersOnly
                text: screen.upgrade.email
                error: screen.upgrade.fieldErrors[1]
                onEdited: (text) => screen.upgrade.email = text
            }
            FormField {
                objectName: "upgradeClub"
                Layout.fillWidth: true
                label: "Club Name"
                text: screen.upgrade.club
                error: screen.upgrade.fieldErrors[2]
                onEdited: (text) => screen.upgrade.club = text
            }
            RowLayout {
                Layout.fillWidth: true
                FormField {
                    objectName: "upgradeState"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: "State"
                    text: screen.upgrade.state
                    error: screen.upgrade.fieldErrors[3]
                    onEdited: (text) => screen.upgrade.state = text
                }
                FormField {
                    objectName: "upgradeCountry"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: "Country"
                    text: screen.upgrade.country
                    error: screen.upgrade.fieldErrors[4]
                    onEdited: (text) => screen.upgrade.country = text
                }
            }

            Label { text: "Play other events?"; font.bold: true; font.pixelSize: Responsive.subtitleSize }
            Label { Layout.fillWidth: true; text: "Select any additional events you participate in"; color: Colors.grey500; wrapMode: Text.Wrap }
            Repeater {
                model: screen.upgrade.additionalEvents
                delegate: CheckBox {
                    id: box
                    required property int index
                    required property string modelData
                    objectName: "upgradeEvent_" + box.modelData
                    Layout.fillWidth: true
                    text: box.modelData
                    checked: screen.upgrade.ticked[box.index] === true // qmllint disable unqualified
                    onToggled: screen.upgrade.setTicked(box.index, box.checked) // qmllint disable unqualified
                    // The box's own focus halo hardly shows on the dark page.
                    FocusRing { shown: box.visualFocus; inside: true; targetRadius: 2 }
                }
            }

            FilledButton {
                id: completeButton
                ringInside: false
                objectName: "completeProfileButton"
                Layout.fillWidth: true
                enabled: !screen.upgrade.submitting
                // The dark theme's light accent is too pale under the white label.
                fill: Colors.deepBlue
                text: screen.upgrade.submitting ? "" : "Complete Profile"
                font.capitalization: Font.MixedCase
                onClicked: screen.upgrade.submit()
                BusyIndicator {
                    anchors.centerIn: parent
                    height: parent.height * 0.6
                    width: height
                    visible: screen.upgrade.submitting
                    running: visible
                }
            }
            Item { implicitHeight: Responsive.mediumPadding }
        }
    }

    Notice {
        id: notice
    }
}

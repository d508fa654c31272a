import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Maintenance

// An access dialog over one of the operator's codes. Until a code is set it asks for a new one,
// typed twice; then it compares what is typed. The state decides what an entry comes to and
// what is said under the fields; the dialog only reacts: it closes and grants, closes and is told
// by the caller (`refused`), empties a field, or moves on to the code once it is set.
Dialog {
    id: dialog
    property OperatorCodeState code: null
    property string prompt: ""
    property string fieldLabel: "Password"
    property string acceptText: "Enter"
    readonly property bool setup: dialog.code !== null && dialog.code.needsSetup

    signal granted()
    signal refused()

    // The state's message, under the entry it is about.
    component FieldError: Label {
        id: fieldError
        property OperatorCodeState code: null
        property int field: OperatorCodeState.None
        Layout.fillWidth: true
        visible: text.length > 0
        textFormat: Text.PlainText
        text: fieldError.code && fieldError.code.errorField === fieldError.field ? fieldError.code.errorText : ""
        color: Colors.danger
        wrapMode: Text.Wrap
        font.pixelSize: Responsive.smallTextSize
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : 400,
                    parent && parent.width > parent.height ? Math.max(parent.width * 0.4, Responsive.buttonWidth * 3.5)
                                                           : (parent ? parent.width * 0.8 : 400))
    modal: true
    closePolicy: Popup.CloseOnEscape
    header: DialogTitle { text: dialog.title }

    function submit() {
        if (dialog.code === null)
            return
        const outcome = dialog.setup ? dialog.code.setCode(newField.text, repeatField.text) : dialog.code.submit(field.text)
        switch (outcome) {
        case OperatorCodeState.Granted:
            dialog.close()
            dialog.granted()
            break
        case OperatorCodeState.Refused:
            dialog.close()
            dialog.refused()
            break
        case OperatorCodeState.Wrong:
            field.text = ""
            break
        case OperatorCodeState.CodeSet:
            newField.text = ""
            repeatField.text = ""
            field.forceActiveFocus(Qt.TabFocusReason)
            break
        case OperatorCodeState.CodeNotSet: {
            // Back to the entry the message is about, its text selected to be typed again.
            const wrong = dialog.code.errorField === OperatorCodeState.RepeatCode ? repeatField : newField
            wrong.forceActiveFocus(Qt.TabFocusReason)
            wrong.selectAll()
            break
        }
        }
    }

    onOpened: {
        field.text = ""
        newField.text = ""
        repeatField.text = ""
        if (dialog.setup)
            newField.forceActiveFocus(Qt.TabFocusReason)
        else
            field.forceActiveFocus(Qt.TabFocusReason)
    }

    ColumnLayout {
        width: dialog.availableWidth
        spacing: Responsive.tinyPadding
        Label {
            Layout.fillWidth: true
            visible: !dialog.setup && dialog.prompt.length > 0
            textFormat: Text.PlainText
            text: dialog.prompt
            wrapMode: Text.Wrap
            font.pixelSize: Responsive.bodySize
        }
        Label {
            objectName: "codeSetupText"
            Layout.fillWidth: true
            visible: dialog.setup
            textFormat: Text.PlainText
            text: "No code is set yet. Choose one and type it twice. " + (dialog.code ? dialog.code.formText : "")
            wrapMode: Text.Wrap
            font.pixelSize: Responsive.smallTextSize
        }
        LegibleTextField {
            id: newField
            objectName: "newCodeField"
            Layout.fillWidth: true
            visible: dialog.setup
            placeholderText: "New code"
            echoMode: TextInput.Password
            passwordCharacter: "•"
            onAccepted: repeatField.forceActiveFocus(Qt.TabFocusReason)
        }
        FieldError {
            objectName: "newCodeError"
            code: dialog.code
            field: OperatorCodeState.NewCode
        }
        LegibleTextField {
            id: repeatField
            objectName: "repeatCodeField"
            Layout.fillWidth: true
            visible: dialog.setup
            placeholderText: "Repeat the new code"
            echoMode: TextInput.Password
            passwordCharacter: "•"
            onAccepted: dialog.submit()
        }
        FieldError {
            objectName: "repeatCodeError"
            code: dialog.code
            field: OperatorCodeState.RepeatCode
        }
        LegibleTextField {
            id: field
            objectName: "codeField"
            Layout.fillWidth: true
            visible: !dialog.setup
            placeholderText: dialog.fieldLabel
            echoMode: TextInput.Password
            passwordCharacter: "•"
            onAccepted: dialog.submit()
        }
        FieldError {
            objectName: "codeError"
            code: dialog.code
            field: OperatorCodeState.Entry
        }
    }

    footer: DialogButtonBox {
        Button {
            id: cancelButton
            objectName: "codeCancel"
            text: "Cancel"
            flat: true
            // White text: the accent the box gives its text is too light on the button's tint.
            Material.accent: Colors.white
            Material.foreground: Colors.white
            onClicked: dialog.reject()
            FocusRing { shown: cancelButton.visualFocus; inside: true }
        }
        FilledButton {
            id: acceptButton
            objectName: "codeAccept"
            text: dialog.setup ? "Set Code" : dialog.acceptText
            fill: Colors.deepBlue
            onClicked: dialog.submit()
        }
    }
}

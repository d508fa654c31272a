import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Maintenance

// An access dialog over one of the operator's codes. Until a code is set it asks for a new one,
// typed twice; then it compares what is typed. A miss either names itself on the field and keeps
// the dialog open, or closes it and is told by the caller (`refused`).
Dialog {
    id: dialog
    property OperatorCodeState code: null
    property string prompt: ""
    property string fieldLabel: "Password"
    property string acceptText: "Enter"
    // Close on a miss (the caller shows "Incorrect password"), or keep the dialog open.
    property bool closeOnWrong: false
    property string wrongText: "Wrong password"
    property string errorText: ""
    readonly property bool setup: dialog.code !== null && dialog.code.needsSetup

    signal granted()
    signal refused()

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
        if (dialog.setup) {
            if (dialog.code.setCode(newField.text, repeatField.text)) {
                dialog.errorText = ""
                newField.text = ""
                repeatField.text = ""
                field.forceActiveFocus(Qt.TabFocusReason)
            } else {
                dialog.errorText = dialog.code.setupError
            }
            return
        }
        const result = dialog.code.submit(field.text)
        if (result === "granted") {
            dialog.close()
            dialog.granted()
        } else if (result === "waiting") {
            dialog.errorText = "Wait " + dialog.code.waitSeconds() + " s before trying again"
        } else if (result === "damaged") {
            dialog.errorText = dialog.code.damagedText()
        } else if (dialog.closeOnWrong) {
            dialog.close()
            dialog.refused()
        } else {
            dialog.errorText = dialog.wrongText
            field.text = ""
        }
    }

    onOpened: {
        dialog.errorText = ""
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
        TextField {
            id: newField
            objectName: "newCodeField"
            Layout.fillWidth: true
            visible: dialog.setup
            placeholderText: "New code"
            echoMode: TextInput.Password
            passwordCharacter: "•"
            onAccepted: repeatField.forceActiveFocus(Qt.TabFocusReason)
        }
        TextField {
            id: repeatField
            objectName: "repeatCodeField"
            Layout.fillWidth: true
            visible: dialog.setup
            placeholderText: "Repeat the new code"
            echoMode: TextInput.Password
            passwordCharacter: "•"
            onAccepted: dialog.submit()
        }
        TextField {
            id: field
            objectName: "codeField"
            Layout.fillWidth: true
            visible: !dialog.setup
            placeholderText: dialog.fieldLabel
            echoMode: TextInput.Password
            passwordCharacter: "•"
            onAccepted: dialog.submit()
        }
        Label {
            objectName: "codeError"
            Layout.fillWidth: true
            visible: dialog.errorText.length > 0
            textFormat: Text.PlainText
            text: dialog.errorText
            color: Colors.danger
            wrapMode: Text.Wrap
            font.pixelSize: Responsive.smallTextSize
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "codeCancel"
            text: "Cancel"
            flat: true
            onClicked: dialog.reject()
        }
        Button {
            id: acceptButton
            objectName: "codeAccept"
            text: dialog.setup ? "Set Code" : dialog.acceptText
            highlighted: true
            onClicked: dialog.submit()
        }
    }
}

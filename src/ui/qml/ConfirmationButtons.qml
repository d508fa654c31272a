import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Tarvex.Ui

// The answers of a dialog that asks before an act: "Cancel", then the act's own button filled in
// its colour with white text (a colour dark enough for it: Colors.danger, deepOrange,
// successGreen, deepBlue). Cancel is the safe choice: when `question` opens the keyboard is on it,
// so a Return that only meant to close the question ends or destroys nothing; Return still
// answers whichever button has the focus. A dialog whose focus belongs elsewhere (a field to
// fill) sets `focusesCancel` false; one whose act loses nothing and is what the user came for
// sets `focusesConfirm` too, which puts the keyboard on the act when Cancel does not take it.
//   footer: ConfirmationButtons { question: restart; confirmText: "Restart"; onConfirmed: ... }
RowLayout {
    id: buttons

    // Any popup: the template type, which every style's dialogs derive from.
    required property T.Popup question
    property string confirmText: "Confirm"
    property color confirmColor: Colors.danger
    property string confirmName: ""
    property string cancelName: ""
    property bool focusesCancel: true
    property bool focusesConfirm: false

    // The act was chosen; the dialog is already closed.
    signal confirmed()

    spacing: Responsive.tinyPadding

    Connections {
        target: buttons.question
        enabled: buttons.focusesCancel || buttons.focusesConfirm
        function onOpened() { (buttons.focusesCancel ? cancel : confirm).forceActiveFocus(Qt.TabFocusReason) }
    }

    // Answered or left by Escape, the question gives the focus back, marked, to what opened it.
    FocusReturn { popup: buttons.question }

    Item { Layout.fillWidth: true }
    DialogButton {
        id: cancel
        objectName: buttons.cancelName
        Layout.bottomMargin: Responsive.tinyPadding
        text: "Cancel"
        onClicked: buttons.question.close()
    }
    Button {
        id: confirm
        objectName: buttons.confirmName
        Layout.rightMargin: Responsive.smallPadding
        Layout.bottomMargin: Responsive.tinyPadding
        text: buttons.confirmText
        font.capitalization: Font.MixedCase
        font.bold: true
        contentItem: Label {
            textFormat: Text.PlainText
            text: confirm.text
            font: confirm.font
            color: Colors.white
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            implicitWidth: 64
            implicitHeight: 36
            radius: 2
            color: buttons.confirmColor
            opacity: confirm.enabled ? 1 : 0.4
            FocusRing { shown: confirm.visualFocus; inside: true; targetRadius: 2 }
        }
        onClicked: {
            buttons.question.close()
            buttons.confirmed()
        }
    }
}

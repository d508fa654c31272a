import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.Connection
import Tarvex.ScoringScreen

// "Multiple Defaults Found": one row per reachable default target. A row connects to its target;
// "Cancel", Escape or a press outside connect to none.
Dialog {
    id: dialog
    required property DefaultTargetPicker picker

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : Responsive.buttonWidth * 4,
                    Responsive.buttonWidth * 4)
    height: Math.min(implicitHeight, parent ? parent.height - 2 * Responsive.mediumPadding : implicitHeight)
    modal: true
    visible: dialog.picker.isOpen
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onClosed: dialog.picker.cancel()
    onOpened: cancelButton.forceActiveFocus(Qt.TabFocusReason)

    background: Rectangle {
        color: Colors.pickerDark
        radius: Responsive.cardRadius
    }

    header: Label {
        padding: Responsive.mediumPadding
        bottomPadding: 0
        text: "Multiple Defaults Found"
        color: Colors.white
        font.pixelSize: Responsive.subtitleSize
        font.weight: Font.Bold
    }

    contentItem: Flickable {
        clip: true
        contentHeight: contentItem.childrenRect.height
        implicitHeight: contentHeight
        boundsBehavior: Flickable.StopAtBounds

        Column {
            width: parent.width
            spacing: Responsive.smallPadding
            Label {
                width: parent.width
                text: "Which target do you want to connect to?"
                color: Colors.white
                wrapMode: Text.Wrap
                font.pixelSize: Responsive.bodySize
            }
            Repeater {
                model: dialog.picker.rows
                delegate: DefaultTargetRow {
                    width: parent ? parent.width : 0
                    onClicked: dialog.picker.choose(index) // qmllint disable unqualified
                }
            }
        }
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        padding: Responsive.tinyPadding
        Button {
            id: cancelButton
            FocusRing { shown: cancelButton.visualFocus; inside: true }
            objectName: "defaultTargetCancelButton"
            text: "Cancel"
            font.capitalization: Font.MixedCase
            flat: true
            contentItem: Label {
                textFormat: Text.PlainText
                text: cancelButton.text
                font: cancelButton.font
                color: Colors.white
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: dialog.picker.cancel()
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui

// Asks before a position's sighting is skipped. Only "Skip & Start Match" confirms; "Cancel" and
// Escape close it without skipping, with the focus back on the control that opened it, and a press
// outside does not close it. It opens on Cancel: a Return that only meant to go on skips nothing.
Dialog {
    id: dialog
    required property string positionName
    required property color positionColor

    signal confirmed()
    signal cancelled()

    property bool accepting: false

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : Responsive.buttonWidth * 4,
                    Responsive.buttonWidth * 4)
    modal: true
    closePolicy: Popup.CloseOnEscape
    onAboutToShow: dialog.accepting = false
    onOpened: cancelButton.forceActiveFocus(Qt.TabFocusReason)
    onClosed: dialog.accepting ? dialog.confirmed() : dialog.cancelled()

    FocusReturn { popup: dialog }

    background: Rectangle {
        color: Colors.white
        radius: Responsive.cardRadius
    }

    header: Row {
        padding: Responsive.mediumPadding
        spacing: Responsive.smallPadding
        MaterialIcon {
            name: Icons.warning
            size: Responsive.iconSize
            color: Colors.warningOrange
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            text: "Skip Sighting?"
            font.bold: true
            font.family: "Iceland"
            font.pixelSize: Responsive.titleSize
            color: Colors.textDark
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    contentItem: ColumnLayout {
        spacing: Responsive.smallPadding
        Label {
            objectName: "skipQuestion"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: "Are you sure you want to skip sighting for " + dialog.positionName + " position?"
            font.family: "Iceland"
            font.pixelSize: Responsive.bodySize
            color: Colors.textDark
        }
        Frame {
            Layout.fillWidth: true
            padding: Responsive.smallPadding
            background: Rectangle {
                radius: 0.5 * Responsive.cardRadius
                color: Colors.infoLight
                border.color: Colors.infoBlue
                border.width: 1
            }
            contentItem: RowLayout {
                spacing: Responsive.tinyPadding
                MaterialIcon { name: Icons.info; size: Responsive.smallIconSize; color: Colors.infoBlue }
                Label {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: "Match shots will start immediately. Timer is still running!"
                    font.family: "Iceland"
                    font.pixelSize: Responsive.smallTextSize
                    color: Colors.textDark
                }
            }
        }
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        padding: Responsive.smallPadding
        spacing: Responsive.smallPadding
        Button {
            id: skipButton
            objectName: "skipConfirmButton"
            font.capitalization: Font.MixedCase
            FocusRing { shown: skipButton.visualFocus; inside: true }
            contentItem: Label {
                text: "Skip & Start Match"
                color: Colors.white
                font.pixelSize: Responsive.bodySize
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: 0.5 * Responsive.cardRadius
                color: dialog.positionColor
            }
            onClicked: {
                dialog.accepting = true
                dialog.close()
            }
        }
        Button {
            id: cancelButton
            objectName: "skipCancelButton"
            flat: true
            font.capitalization: Font.MixedCase
            FocusRing { shown: cancelButton.visualFocus; inside: true }
            contentItem: Label {
                text: "Cancel"
                color: Colors.cancelGrey
                font.pixelSize: Responsive.bodySize
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: dialog.close()
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvex.Ui
import Tarvex.Programmes

// "DELETE SIGHTER SESSION?": the back request before the first match shot. Modal; a tap outside
// does not close it. "Cancel" (or Escape) goes on with the match; "Delete & Exit" deletes the
// session and leaves the scoring screen.
Dialog {
    id: dialog
    required property TXTrainerProgrammeState programme

    objectName: "txTrainerSighterDialog"
    parent: Overlay.overlay
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    width: Math.min(Responsive.windowWidth - 2 * Responsive.mediumPadding, 30 * Responsive.bodySize)
    height: Math.min(implicitHeight, Responsive.windowHeight - 2 * Responsive.mediumPadding)
    modal: true
    closePolicy: Popup.NoAutoClose
    visible: programme.sighterDialogShown
    padding: Responsive.mediumPadding
    onOpened: cancelButton.forceActiveFocus(Qt.TabFocusReason)

    readonly property var colours: ThemeService.homeScreenColors
    // The warning's orange as text on the dialog's ground: its deep shade on the light theme.
    readonly property color warningTone: ThemeService.isDarkMode ? Colors.warningOrange : Colors.deepOrange

    FocusReturn { popup: dialog }

    background: Rectangle {
        color: dialog.colours.background
        radius: Responsive.cardRadius
    }

    header: Row {
        leftPadding: Responsive.mediumPadding
        rightPadding: Responsive.mediumPadding
        topPadding: Responsive.mediumPadding
        spacing: Responsive.smallPadding
        MaterialIcon {
            id: warningIcon
            anchors.verticalCenter: parent.verticalCenter
            name: Icons.warning
            size: Responsive.iconSize
            color: dialog.warningTone
        }
        Label {
            objectName: "txTrainerSighterTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: dialog.width - 2 * Responsive.mediumPadding - warningIcon.width - parent.spacing
            text: "DELETE SIGHTER SESSION?"
            wrapMode: Text.Wrap
            color: dialog.warningTone
            font.bold: true
            font.pixelSize: Responsive.titleSize
        }
    }

    contentItem: Flickable { // qmllint disable deferred-property-id
        implicitHeight: column.implicitHeight
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: column
            width: parent.width
            spacing: Responsive.smallPadding
            Label {
                objectName: "txTrainerSighterText"
                width: column.width
                text: "You are still in the sighter phase.\nExiting now will delete this session."
                wrapMode: Text.Wrap
                color: dialog.colours.textPrimary
                font.pixelSize: Responsive.bodySize
            }
            Label {
                width: column.width
                text: "Your ZA Rezoruvevi progress will not be affected."
                wrapMode: Text.Wrap
                color: dialog.colours.textSecondary
                font.pixelSize: Responsive.smallTextSize
            }
        }
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        padding: Responsive.smallPadding
        spacing: Responsive.smallPadding
        Button {
            id: deleteButton
            objectName: "txTrainerSighterDeleteButton"
            FocusRing { shown: deleteButton.visualFocus; inside: true }
            // "&&": a single "&" would be taken for a mnemonic.
            text: "Delete && Exit"
            Accessible.name: "Delete & Exit"
            font.capitalization: Font.MixedCase
            font.bold: true
            // Deep enough under white text.
            Material.background: Colors.deepRed
            contentItem: Label {
                text: "Delete & Exit"
                textFormat: Text.PlainText
                font: deleteButton.font
                color: Colors.white
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: dialog.programme.deleteSighterSession()
            Keys.onReturnPressed: dialog.programme.deleteSighterSession()
            Keys.onEnterPressed: dialog.programme.deleteSighterSession()
            Keys.onEscapePressed: dialog.programme.keepSighterSession()
        }
        Button {
            id: cancelButton
            objectName: "txTrainerSighterCancelButton"
            FocusRing { shown: cancelButton.visualFocus; inside: true }
            text: "Cancel"
            font.capitalization: Font.MixedCase
            flat: true
            Material.foreground: dialog.colours.textPrimary
            onClicked: dialog.programme.keepSighterSession()
            Keys.onReturnPressed: dialog.programme.keepSighterSession()
            Keys.onEnterPressed: dialog.programme.keepSighterSession()
            Keys.onEscapePressed: dialog.programme.keepSighterSession()
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Shell
import Tarvex.Ui

// "Contact Information" of the match selector: the support web site, mail and phones on a white
// ground, each row opening its application; the dialog stays open after a row, "Close" closes it
// and the focus goes back to the control that opened it.
LightDialog {
    id: dialog
    objectName: "contactInfoDialog"

    required property ContactInfoState contact

    width: Math.min((parent ? parent.width : 0) - 2 * Responsive.mediumPadding, Responsive.buttonWidth * 5)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: closeButton.forceActiveFocus(Qt.TabFocusReason)

    FocusReturn { popup: dialog }

    header: RowLayout {
        spacing: Responsive.smallPadding
        Item { implicitWidth: Responsive.smallPadding }
        MaterialIcon { name: Icons.info; size: Responsive.iconSize; color: Colors.accent }
        Label {
            Layout.fillWidth: true
            Layout.topMargin: Responsive.mediumPadding
            Layout.bottomMargin: Responsive.smallPadding
            text: "Contact Information"
            color: Colors.accent
            font.family: "Iceland"
            font.bold: true
            font.pixelSize: Responsive.subtitleSize
            elide: Text.ElideRight
        }
    }

    contentItem: ColumnLayout { // qmllint disable deferred-property-id
        spacing: 0
        Repeater {
            model: dialog.contact.rows
            delegate: ItemDelegate {
                id: row
                required property var modelData
                required property int index
                objectName: "contactRow_" + row.index
                Layout.fillWidth: true
                focusPolicy: Qt.StrongFocus
                Accessible.name: row.modelData.text
                onClicked: dialog.contact.open(row.index) // qmllint disable unqualified
                FocusRing { shown: row.visualFocus; inside: true }
                contentItem: RowLayout {
                    spacing: Responsive.smallPadding
                    MaterialIcon { name: Icons[row.modelData.icon]; size: Responsive.smallIconSize; color: Colors.accent }
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: row.modelData.text
                        // The deep blue: the link blue is too faint on the row's pressed and
                        // focused grey.
                        color: Colors.deepBlue
                        font.family: "Iceland"
                        font.underline: true
                        font.pixelSize: Responsive.bodySize
                        elide: Text.ElideRight
                    }
                    MaterialIcon { name: Icons.openInNew; size: 0.7 * Responsive.smallIconSize; color: Colors.deepBlue }
                }
            }
        }
    }

    footer: DialogButtonBox {
        DialogButton {
            id: closeButton
            objectName: "contactInfoClose"
            text: "Close"
            onClicked: dialog.close()
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui

// How to reach support: the phone numbers, the mail and the web site, each row opening its own
// application through the link launcher (the rows do not close the dialog). Compact in a window
// narrower than 400. It holds the keyboard while open: Tab runs through its rows and "Close",
// Escape closes it and the focus goes back to the control that opened it.
Popup {
    id: dialog
    objectName: "contactDialog"
    // Rows of { icon, text }: phone 1, 2, 3, e-mail, web site.
    property var contactRows: []
    signal contactActivated(int index)

    readonly property bool compact: (parent ? parent.width : 0) < 400
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 0.8 * (parent ? parent.width : 0)
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle { radius: Responsive.cardRadius; color: Colors.white }
    onOpened: closeButton.forceActiveFocus(Qt.TabFocusReason)

    FocusReturn { popup: dialog }

    ColumnLayout {
        width: dialog.availableWidth
        spacing: 0
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: heading.implicitHeight + 2 * Responsive.mediumPadding
            radius: Responsive.cardRadius
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Colors.slate }
                GradientStop { position: 1; color: Colors.textDark }
            }
            // Square bottom corners under the rounded top ones.
            Rectangle {
                id: squareBottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: Responsive.cardRadius
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Colors.slate }
                    GradientStop { position: 1; color: Colors.textDark }
                }
            }
            RowLayout {
                id: heading
                anchors.fill: parent
                anchors.margins: Responsive.mediumPadding
                spacing: Responsive.smallPadding
                MaterialIcon { name: Icons.gpsFixed; size: Responsive.iconSize; color: Colors.white }
                ColumnLayout {
                    spacing: 0
                    Text {
                        text: "Tarvex"
                        color: Colors.white
                        font.bold: true
                        font.family: "ArmyBuster"
                        font.letterSpacing: 0.5
                        font.pixelSize: Responsive.subtitleSize * (dialog.compact ? 0.9 : 1)
                    }
                    Text {
                        text: "Contact Information"
                        color: Qt.rgba(1, 1, 1, 0.8)
                        font.pixelSize: dialog.compact ? 1.2 * Responsive.captionSize : Responsive.smallTextSize
                    }
                }
                Item { Layout.fillWidth: true }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.margins: Responsive.mediumPadding
            Layout.preferredHeight: rows.implicitHeight + 2 * Responsive.smallPadding
            radius: 0.75 * Responsive.cardRadius
            color: Colors.white
            border.width: 1
            border.color: Colors.grey300
            ColumnLayout {
                id: rows
                anchors.fill: parent
                anchors.margins: Responsive.smallPadding
                spacing: Responsive.tinyPadding
                Repeater {
                    model: dialog.contactRows
                    delegate: ItemDelegate {
                        id: row
                        required property var modelData
                        required property int index
                        objectName: "contactRow" + index
                        Layout.fillWidth: true
                        padding: Responsive.tinyPadding
                        focusPolicy: Qt.StrongFocus
                        Accessible.name: row.modelData.text
                        FocusRing { shown: row.visualFocus; inside: true }
                        background: Rectangle {
                            radius: 0.5 * Responsive.cardRadius
                            color: row.down || row.hovered ? Colors.fieldFill : "transparent"
                        }
                        onClicked: dialog.contactActivated(index) // qmllint disable unqualified
                        contentItem: RowLayout {
                            spacing: Responsive.smallPadding
                            Rectangle {
                                readonly property real side: Responsive.smallIconSize * (dialog.compact ? 0.8 : 1) + Responsive.smallPadding // qmllint disable unqualified
                                Layout.preferredWidth: side
                                Layout.preferredHeight: side
                                radius: side / 2
                                color: "#F0F4FF"
                                MaterialIcon {
                                    anchors.centerIn: parent
                                    name: row.modelData.icon
                                    size: Responsive.smallIconSize * (dialog.compact ? 0.8 : 1) // qmllint disable unqualified
                                    color: Colors.slate
                                }
                            }
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: row.modelData.text
                                elide: Text.ElideRight
                                color: Colors.link
                                font.underline: true
                                font.weight: Font.Medium
                                font.pixelSize: Responsive.smallTextSize * (dialog.compact ? 0.9 : 1) // qmllint disable unqualified
                            }
                            MaterialIcon {
                                name: Icons.openInNew
                                size: 0.6 * Responsive.smallIconSize
                                color: Colors.link
                            }
                        }
                    }
                }
            }
        }

        Button {
            id: closeButton
            objectName: "contactClose"
            Layout.fillWidth: true
            Layout.leftMargin: Responsive.mediumPadding
            Layout.rightMargin: Responsive.mediumPadding
            Layout.bottomMargin: Responsive.mediumPadding
            Layout.preferredHeight: Responsive.buttonHeight
            flat: true
            background: Rectangle { radius: 0.5 * Responsive.cardRadius; color: Colors.slate }
            FocusRing { shown: closeButton.visualFocus; inside: true }
            contentItem: Text {
                text: "Close"
                color: Colors.white
                font.bold: true
                font.pixelSize: Responsive.bodySize
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: dialog.close()
        }
    }
}

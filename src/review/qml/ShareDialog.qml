import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Review
import Tarvex.Ui

// The review's "Share to" dialog: one entry per way of sharing, each an icon and a label. It opens
// and closes with the exports' share question; choosing an entry answers it, and closing the
// dialog any other way (Escape, a press outside) dismisses it.
Dialog {
    id: dialog
    objectName: "shareDialog"

    property ReviewExports exports

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : 0, Responsive.buttonWidth * 3)
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    title: "Share to"
    focus: true
    Material.theme: Material.Light
    // The first entry holds the keyboard with its ring; on closing, the focus goes back marked.
    onOpened: entries.itemAt(0).forceActiveFocus(Qt.TabFocusReason)
    onClosed: {
        if (dialog.exports && dialog.exports.shareDialogOpen)
            dialog.exports.dismissShareDialog()
    }

    FocusReturn { popup: dialog }

    Connections {
        target: dialog.exports
        function onShareDialogOpenChanged() {
            if (dialog.exports.shareDialogOpen)
                dialog.open()
            else
                dialog.close()
        }
    }

    header: DialogTitle {
        objectName: "shareDialogTitle"
        text: dialog.title
        padding: Responsive.mediumPadding
        bottomPadding: Responsive.tinyPadding
    }

    contentItem: ColumnLayout { // qmllint disable deferred-property-id
        spacing: 0
        Repeater {
            id: entries
            model: dialog.exports ? dialog.exports.shareEntries : []
            delegate: ItemDelegate {
                id: entry
                required property var modelData
                objectName: "shareEntry_" + entry.modelData.choice
                Layout.fillWidth: true
                focusPolicy: Qt.StrongFocus
                Accessible.name: entry.modelData.label
                onClicked: dialog.exports.chooseShareTarget(entry.modelData.choice) // qmllint disable unqualified
                Keys.onReturnPressed: entry.clicked()
                Keys.onEnterPressed: entry.clicked()
                contentItem: RowLayout {
                    spacing: Responsive.smallPadding
                    MaterialIcon {
                        name: Icons[entry.modelData.icon]
                        size: Responsive.smallIconSize
                        color: Colors.slate
                    }
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: entry.modelData.label
                        font.pixelSize: Responsive.bodySize
                        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                    }
                }
                FocusRing { shown: entry.visualFocus }
            }
        }
    }
}

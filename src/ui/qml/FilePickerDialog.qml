import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui

// The application's file dialog, drawn inside its window on every desktop: open several files,
// open one, or choose a folder (`mode`). The listing and the selection are FileChooserModel's;
// this view lays them out and hands it the keys and the presses. The keyboard opens on the list
// (its current row ringed); Tab goes on in the order they stand: the file types (when there are
// several), Cancel, the accepting button (once something is chosen), the up button, the path
// field. Escape or Cancel closes it, and the focus goes back, marked, to the control that opened
// it. It ends with `finished(true)` when the user chose `chosenPaths`, else `finished(false)`.
LightDialog {
    id: dialog
    objectName: "filePickerDialog"

    property alias mode: listing.mode
    property alias folder: listing.folder
    property alias nameFilters: listing.nameFilters
    readonly property alias chosenPaths: listing.chosenPaths
    property bool answered: false

    signal finished(bool chosen)

    function answer(chosen) {
        if (dialog.answered)
            return
        dialog.answered = true
        dialog.finished(chosen)
        dialog.close()
    }

    width: parent ? Math.min(parent.width - 2 * Responsive.mediumPadding, Responsive.buttonWidth * 6) : 0
    height: parent ? parent.height - 2 * Responsive.mediumPadding : 0
    padding: Responsive.smallPadding
    closePolicy: Popup.CloseOnEscape
    focus: true
    onAboutToShow: dialog.answered = false
    onOpened: {
        list.focus = false
        list.forceActiveFocus(Qt.TabFocusReason)
    }
    onClosed: dialog.answer(false)
    FocusReturn { popup: dialog }

    FileChooserModel {
        id: listing
        // A page of the rows the view shows whole, the current one's height taken for them all.
        pageRows: Math.max(1, Math.floor(list.height / (list.currentItem ? list.currentItem.height : Responsive.buttonHeight)) - 1)
        onAccepted: dialog.answer(true)
        onPaged: forward => list.positionViewAtIndex(list.currentIndex, forward ? ListView.Beginning : ListView.End)
        onFolderChanged: pathField.text = listing.folder
    }

    header: DialogTitle {
        text: dialog.title
        padding: Responsive.mediumPadding
        bottomPadding: Responsive.tinyPadding
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Responsive.tinyPadding

        RowLayout {
            Layout.fillWidth: true
            spacing: Responsive.tinyPadding
            IconButton {
                id: upButton
                objectName: "filePickerUp"
                glyph: Icons.arrowUpward
                enabled: listing.canGoUp
                Accessible.name: "Up one folder"
                onClicked: listing.goUp()
            }
            LegibleTextField {
                id: pathField
                objectName: "filePickerPath"
                Layout.fillWidth: true
                // The room beside the up button, however long the path: a long one scrolls inside.
                Layout.preferredWidth: 0
                clip: true
                text: listing.folder
                placeholderText: "Type a folder or a file and press Enter"
                Accessible.name: "Path"
                selectByMouse: true
                onAccepted: listing.openPath(pathField.text)
            }
        }

        Label {
            objectName: "filePickerProblem"
            Layout.fillWidth: true
            visible: listing.problem.length > 0
            textFormat: Text.PlainText
            text: listing.problem
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            color: Colors.deepRed
            font.pixelSize: Responsive.smallTextSize
        }

        ListView {
            id: list
            objectName: "filePickerList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: listing
            activeFocusOnTab: true
            keyNavigationEnabled: false
            boundsBehavior: Flickable.StopAtBounds
            currentIndex: listing.currentIndex
            highlightFollowsCurrentItem: false
            Accessible.name: "Files"
            Accessible.role: Accessible.List
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            onCurrentIndexChanged: list.positionViewAtIndex(list.currentIndex, ListView.Contain)
            Keys.onPressed: event => event.accepted = listing.pressKey(event.key, event.modifiers)

            delegate: Rectangle {
                id: row
                required property int index
                required property string name
                required property string detail
                required property bool isFolder
                required property bool selected

                objectName: "fileRow_" + row.name
                width: ListView.view.width
                implicitHeight: Math.max(Responsive.buttonHeight, rowText.implicitHeight + 2 * Responsive.tinyPadding)
                color: row.selected ? Colors.infoLight : Colors.white

                RowLayout {
                    id: rowText
                    anchors.fill: parent
                    anchors.leftMargin: Responsive.smallPadding
                    anchors.rightMargin: Responsive.smallPadding
                    spacing: Responsive.smallPadding
                    MaterialIcon {
                        name: row.isFolder ? Icons.folderOpen : (row.selected ? Icons.checkBox : Icons.description)
                        size: Responsive.smallIconSize
                        color: row.selected ? Colors.deepBlue : Colors.slate
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Label {
                            Layout.fillWidth: true
                            textFormat: Text.PlainText
                            text: row.name
                            wrapMode: Text.WrapAnywhere
                            color: Colors.textDark
                            font.pixelSize: Responsive.bodySize
                            font.bold: row.selected
                        }
                        Label {
                            Layout.fillWidth: true
                            textFormat: Text.PlainText
                            text: row.detail
                            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                            color: Colors.captionGrey
                            font.pixelSize: Responsive.smallTextSize
                        }
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: mouse => {
                        list.forceActiveFocus(Qt.MouseFocusReason) // qmllint disable unqualified
                        listing.click(row.index, mouse.modifiers) // qmllint disable unqualified
                    }
                    onDoubleClicked: listing.activate(row.index) // qmllint disable unqualified
                }
                FocusRing { shown: list.activeFocus && list.currentIndex === row.index; inside: true } // qmllint disable unqualified
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Responsive.smallPadding
            Label {
                objectName: "filePickerStatus"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: listing.statusText
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                color: Colors.captionGrey
                font.pixelSize: Responsive.smallTextSize
            }
            LegibleComboBox {
                id: filterBox
                objectName: "filePickerFilter"
                visible: listing.nameFilters.length > 1
                model: listing.nameFilters
                currentIndex: listing.filterIndex
                Accessible.name: "File types"
                onActivated: index => listing.filterIndex = index
            }
        }
    }

    footer: RowLayout {
        spacing: Responsive.tinyPadding
        Item { Layout.fillWidth: true }
        DialogButton {
            id: cancelButton
            objectName: "filePickerCancel"
            Layout.bottomMargin: Responsive.tinyPadding
            text: "Cancel"
            onClicked: dialog.answer(false)
            Keys.onReturnPressed: dialog.answer(false)
            Keys.onEnterPressed: dialog.answer(false)
        }
        DialogButton {
            id: acceptButton
            objectName: "filePickerAccept"
            Layout.rightMargin: Responsive.smallPadding
            Layout.bottomMargin: Responsive.tinyPadding
            text: listing.acceptText
            enabled: listing.canAccept
            font.bold: true
            onClicked: dialog.answer(true)
            Keys.onReturnPressed: dialog.answer(true)
            Keys.onEnterPressed: dialog.answer(true)
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Players
import Tarvex.Ui

// The player list's export and import dialogs: the progress of an import, the written file of a
// single export, and the per-player or per-file results of a batch.
Item {
    id: dialogs

    required property PlayerExchangeState exchange

    Connections {
        target: dialogs.exchange
        function onExportedPathChanged() {
            if (dialogs.exchange.exportedPath !== "")
                successDialog.open()
            else
                successDialog.close()
        }
        function onResultsTitleChanged() {
            if (dialogs.exchange.resultsTitle !== "")
                resultsDialog.open()
            else
                resultsDialog.close()
        }
    }

    // Covers the list while files are imported; a click outside does not close it.
    Popup {
        objectName: "importProgressDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        closePolicy: Popup.NoAutoClose
        visible: dialogs.exchange.isImporting
        padding: Responsive.largePadding
        background: Rectangle { radius: Responsive.cardRadius; color: Colors.cardDark }
        contentItem: ColumnLayout {
            spacing: Responsive.smallPadding
            BusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                running: true
            }
            Label {
                objectName: "importProgressText"
                Layout.alignment: Qt.AlignHCenter
                visible: text.length > 0
                textFormat: Text.PlainText
                text: dialogs.exchange.progressText
                font.pixelSize: Responsive.smallTextSize
            }
        }
    }

    Dialog {
        id: successDialog
        objectName: "exportSuccessDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : 0, Responsive.buttonWidth * 4)
        modal: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        title: "Export Successful"
        header: DialogTitle { text: successDialog.title }
        onOpened: successOk.forceActiveFocus(Qt.TabFocusReason)
        onClosed: dialogs.exchange.closeExportSuccess()

        contentItem: ColumnLayout { // qmllint disable deferred-property-id
            spacing: Responsive.smallPadding
            Label {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: "Player data exported successfully."
                wrapMode: Text.Wrap
                font.pixelSize: Responsive.bodySize
            }
            Label {
                objectName: "exportedFileText"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: "File: " + dialogs.exchange.exportedPath
                wrapMode: Text.WrapAnywhere
                color: Colors.grey400
                font.pixelSize: Responsive.smallTextSize
            }
        }
        footer: RowLayout {
            spacing: Responsive.tinyPadding
            Item { Layout.fillWidth: true }
            Button {
                id: successOk
                objectName: "exportSuccessOkButton"
                // On one line with Share: the same margin below, the same case.
                Layout.bottomMargin: Responsive.tinyPadding
                text: "OK"
                font.capitalization: Font.MixedCase
                flat: true
                onClicked: dialogs.exchange.closeExportSuccess()
                Keys.onReturnPressed: dialogs.exchange.closeExportSuccess()
                FocusRing { shown: successOk.visualFocus }
            }
            Button {
                id: successShare
                objectName: "exportSuccessShareButton"
                Layout.rightMargin: Responsive.smallPadding
                Layout.bottomMargin: Responsive.tinyPadding
                text: "Share"
                font.capitalization: Font.MixedCase
                flat: true
                onClicked: dialogs.exchange.share(dialogs.exchange.exportedPath)
                Keys.onReturnPressed: dialogs.exchange.share(dialogs.exchange.exportedPath)
                FocusRing { shown: successShare.visualFocus }
            }
        }
    }

    Dialog {
        id: resultsDialog
        objectName: "exchangeResultsDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 2 * Responsive.mediumPadding : 0, Responsive.buttonWidth * 5)
        height: Math.min(parent ? parent.height - 2 * Responsive.mediumPadding : 0, implicitHeight)
        modal: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        title: dialogs.exchange.resultsTitle
        header: DialogTitle { objectName: "exchangeResultsTitle"; text: resultsDialog.title }
        // The default button holds the keyboard: Return closes the dialog, Tab walks the rows.
        onOpened: resultsClose.forceActiveFocus(Qt.TabFocusReason)
        onClosed: dialogs.exchange.closeResults()

        contentItem: ListView { // qmllint disable deferred-property-id
            id: resultRows
            objectName: "exchangeResultRows"
            implicitHeight: contentHeight
            clip: true
            model: dialogs.exchange.results
            spacing: Responsive.smallPadding
            keyNavigationEnabled: true
            focus: true
            ScrollBar.vertical: ScrollBar { }
            delegate: ItemDelegate {
                id: row
                required property int index
                required property string title
                required property string detail
                required property bool failed
                required property string sharePath
                width: ListView.view.width
                focusPolicy: Qt.StrongFocus
                padding: Responsive.tinyPadding
                Accessible.name: row.title + ": " + row.detail
                // Enter on a written file's row shares it, as its share button does.
                Keys.onReturnPressed: if (row.sharePath !== "") dialogs.exchange.share(row.sharePath) // qmllint disable unqualified
                // The ring inside the row: the list clips what stands outside its rows.
                background: Rectangle {
                    color: "transparent"
                    FocusRing { shown: row.visualFocus || row.ListView.isCurrentItem && resultRows.activeFocus; inside: true } // qmllint disable unqualified
                }
                contentItem: RowLayout { // qmllint disable deferred-property-id
                    spacing: Responsive.smallPadding
                    MaterialIcon {
                        name: row.failed ? Icons.error : Icons.checkCircle
                        size: Responsive.smallIconSize
                        color: row.failed ? Colors.exitRed : Colors.successOnDark
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Label {
                            objectName: "resultTitle"
                            Layout.fillWidth: true
                            textFormat: Text.PlainText
                            text: row.title
                            font.bold: true
                            font.pixelSize: Responsive.bodySize
                            // A file's name is read whole: it breaks where a phone's row ends.
                            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                        }
                        Label {
                            objectName: "resultText"
                            Layout.fillWidth: true
                            textFormat: Text.PlainText
                            text: row.detail
                            wrapMode: Text.Wrap
                            color: row.failed ? Colors.exitRed : Colors.successOnDark
                            font.pixelSize: Responsive.smallTextSize
                        }
                    }
                    ToolButton {
                        id: shareButton
                        objectName: "resultShareButton"
                        visible: row.sharePath !== ""
                        focusPolicy: Qt.StrongFocus
                        Accessible.name: "Share"
                        ToolTip.visible: hovered || visualFocus
                        ToolTip.text: "Share"
                        onClicked: dialogs.exchange.share(row.sharePath) // qmllint disable unqualified
                        Keys.onReturnPressed: dialogs.exchange.share(row.sharePath) // qmllint disable unqualified
                        contentItem: MaterialIcon {
                            name: Icons.share
                            size: Responsive.smallIconSize
                            color: Colors.white
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                        FocusRing { shown: shareButton.visualFocus }
                    }
                }
            }
        }
        footer: RowLayout {
            spacing: Responsive.tinyPadding
            Item { Layout.fillWidth: true }
            Button {
                id: resultsClose
                objectName: "exchangeResultsCloseButton"
                Layout.rightMargin: Responsive.smallPadding
                Layout.bottomMargin: Responsive.tinyPadding
                text: "Close"
                font.capitalization: Font.MixedCase
                flat: true
                onClicked: dialogs.exchange.closeResults()
                Keys.onReturnPressed: dialogs.exchange.closeResults()
                FocusRing { shown: resultsClose.visualFocus }
            }
        }
    }
}

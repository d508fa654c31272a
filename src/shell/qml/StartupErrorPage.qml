import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Shell
import Tarvex.Ui

// Shown while start-up has failed (and while a recovery or a retried run is in progress).
Page {
    id: page
    objectName: "startupErrorPage"

    property string message
    signal retry()

    Material.theme: Material.Light
    Material.accent: Colors.lightAccent

    // Shown over a frame that had the focus (or none yet): the page takes it on Retry, with its
    // ring, so that Return or Space retries at once.
    focus: visible
    onVisibleChanged: if (visible) retryButton.forceActiveFocus(Qt.TabFocusReason)
    Component.onCompleted: if (visible) retryButton.forceActiveFocus(Qt.TabFocusReason)

    ColumnLayout {
        anchors.centerIn: parent
        width: page.width - 2 * Responsive.mediumPadding
        spacing: 0

        MaterialIcon {
            Layout.alignment: Qt.AlignHCenter
            name: Icons.errorOutline
            size: Responsive.iconSize * 2
            color: Colors.red
        }
        Item { implicitHeight: Responsive.mediumPadding }
        Label {
            objectName: "databaseErrorTitle"
            Layout.alignment: Qt.AlignHCenter
            text: "Database Error"
            color: Colors.deepRed
            font.pixelSize: Responsive.subtitleSize
        }
        Label {
            objectName: "startupErrorMessage"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            Layout.margins: Responsive.mediumPadding
            text: page.message
            color: Colors.deepRed
            font.pixelSize: Responsive.bodySize
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        FilledButton {
            id: retryButton
            ringInside: false
            objectName: "retryButton"
            focus: true
            Layout.alignment: Qt.AlignHCenter
            text: "Retry"
            font.pixelSize: Responsive.bodySize
            font.capitalization: Font.MixedCase
            contentItem: Text {
                text: "Retry"
                font: retryButton.font
                color: Colors.white
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: page.retry()
        }
    }
}

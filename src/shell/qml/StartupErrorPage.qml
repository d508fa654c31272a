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
            color: Colors.red
            font.pixelSize: Responsive.subtitleSize
        }
        Label {
            objectName: "startupErrorMessage"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            Layout.margins: Responsive.mediumPadding
            text: page.message
            color: Colors.red
            font.pixelSize: Responsive.bodySize
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        Button {
            id: retryButton
            objectName: "retryButton"
            focus: page.visible
            FocusRing { shown: retryButton.visualFocus; inside: true }
            Layout.alignment: Qt.AlignHCenter
            text: "Retry"
            highlighted: true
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

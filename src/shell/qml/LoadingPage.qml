import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Shell
import Tarvex.Ui

// Shown while the start-up sequence runs, on the toolkit's default light theme.
Page {
    id: page
    objectName: "loadingPage"

    Material.theme: Material.Light

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, page.width - 2 * Responsive.mediumPadding)
        spacing: 0

        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            running: page.visible
        }
        Item { implicitHeight: Responsive.mediumPadding }
        Label {
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: page.width - 2 * Responsive.mediumPadding
            text: "Initializing Tarvex..."
            font.pixelSize: Responsive.bodySize
            font.weight: Font.Medium
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        Item { implicitHeight: Responsive.tinyPadding }
        Label {
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: page.width - 2 * Responsive.mediumPadding
            text: "This may take a moment for database upgrades"
            font.pixelSize: Responsive.smallTextSize
            color: Colors.grey600
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
    }
}

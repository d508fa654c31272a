import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Shell
import Tarvex.Ui

// What the error boundary shows in place of the whole application.
Page {
    id: page
    objectName: "boundaryErrorPage"

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Responsive.mediumPadding, implicitWidth)
        spacing: 0

        MaterialIcon {
            Layout.alignment: Qt.AlignHCenter
            name: Icons.errorOutline
            size: Responsive.iconSize * 2
            color: Colors.red
        }
        Item { implicitHeight: Responsive.mediumPadding }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Oops! Something went wrong")
            font.bold: true
            font.pixelSize: Responsive.titleSize
        }
        Item { implicitHeight: Responsive.tinyPadding }
        Label {
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: page.width - 2 * Responsive.mediumPadding
            text: ErrorBoundary.summary
            color: Colors.grey
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Item { implicitHeight: Responsive.largePadding }
        FilledButton {
            id: tryAgainButton
            objectName: "tryAgainButton"
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Try Again")
            focus: page.visible
            onClicked: ErrorBoundary.tryAgain()
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Shell

Page {
    id: page
    objectName: "loadingPage"

    ColumnLayout {
        anchors.centerIn: parent
        spacing: Responsive.mediumPadding

        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            running: page.visible
            implicitWidth: Responsive.iconSize * 1.5
            implicitHeight: implicitWidth
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Loading...")
            font.pixelSize: Responsive.bodySize
        }
    }
}

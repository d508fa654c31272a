import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui

// A section's one message when it has nothing to show.
Label {
    objectName: "noDataMessage"
    Layout.fillWidth: true
    Layout.topMargin: Responsive.mediumPadding
    Layout.bottomMargin: Responsive.mediumPadding
    horizontalAlignment: Text.AlignHCenter
    font.pixelSize: Responsive.bodySize
    color: Colors.shotGrey
    wrapMode: Text.Wrap
}

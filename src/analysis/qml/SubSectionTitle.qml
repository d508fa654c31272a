import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui

// A sub-heading inside a section.
Label {
    Layout.fillWidth: true
    font.pixelSize: Responsive.smallSize
    font.weight: Font.DemiBold
    color: Colors.shotGrey
    wrapMode: Text.Wrap
}

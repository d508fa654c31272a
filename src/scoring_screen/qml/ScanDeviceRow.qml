import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// One target a scan found: its name and its address.
ItemDelegate {
    id: row
    required property var modelData
    required property int index
    objectName: "scanDevice" + index
    contentItem: Column {
        Label {
            width: parent.width
            text: row.modelData.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.weight: Font.DemiBold
            font.pixelSize: Responsive.bodySize
        }
        Label {
            width: parent.width
            text: row.modelData.address + ":" + row.modelData.port
            color: Colors.grey600
            font.pixelSize: Responsive.smallTextSize
        }
    }
}

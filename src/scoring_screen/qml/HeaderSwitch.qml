import QtQuick
import QtQuick.Controls
import Tarvex.Ui

// One switch of the scoring header: its label on the left, the switch in its active colour.
Row {
    id: item
    property string label
    property color labelColor: ThemeService.homeScreenColors.textPrimary
    property bool labelBold: false
    property bool checked: false
    property color accent: Colors.slate

    signal toggled(bool on)

    spacing: 0
    Label {
        objectName: item.objectName + "Label"
        textFormat: Text.PlainText
        anchors.verticalCenter: parent.verticalCenter
        text: item.label
        color: item.labelColor
        font.bold: item.labelBold
        font.pixelSize: Responsive.smallTextSize
    }
    LegibleSwitch {
        id: control
        objectName: item.objectName + "Toggle"
        anchors.verticalCenter: parent.verticalCenter
        checked: item.checked
        checkedColor: item.accent
        Accessible.name: item.label
        FocusRing { shown: control.visualFocus; inside: true; targetRadius: height / 2 }
        // The state decides: the switch follows it again after handing the press on.
        onToggled: {
            item.toggled(control.checked)
            control.checked = Qt.binding(() => item.checked)
        }
    }
}

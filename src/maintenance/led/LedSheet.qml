import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Maintenance

// The LED sheet: the target's brightness in whole percent. The slider sends once when it is let
// go (a key step is a press and a release), a preset at once; "Done" closes without sending.
Drawer {
    id: sheet
    objectName: "ledSheet"
    property LedControlsState sheetState: null
    property OperatorTools tools: null

    // Shows `state`, letting go of the one shown before.
    function show(state) {
        if (sheet.tools)
            sheet.tools.release(sheet.sheetState)
        sheet.sheetState = state
        sheet.open()
    }

    edge: Qt.BottomEdge
    width: parent ? parent.width : 0
    height: Math.min(card.implicitHeight + 2 * Responsive.smallPadding, parent ? parent.height * 0.9 : 600)
    modal: true
    background: Item {}
    onOpened: slider.forceActiveFocus(Qt.TabFocusReason)
    // A preset's button is made anew as the choice changes, and the controls stand disabled
    // while the link is down: the focus goes on to the slider, else to Done.
    readonly property var focusSuccessor: [slider, done]

    Rectangle {
        id: card
        anchors.fill: parent
        anchors.margins: Responsive.smallPadding
        implicitHeight: column.implicitHeight + 2 * Responsive.mediumPadding
        radius: Responsive.cardRadius
        color: Colors.white
        // A light card over the application's dark theme: its controls take the light one.
        Material.theme: Material.Light
        Material.accent: Colors.lightAccent

        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: Responsive.mediumPadding
            spacing: Responsive.smallPadding
            RowLayout {
                spacing: Responsive.smallPadding
                MaterialIcon { name: Icons.wbSunny; size: Responsive.iconSize; color: Colors.textDark }
                Label {
                    text: "LED Brightness"
                    font.bold: true
                    font.pixelSize: Responsive.titleSize
                    color: Colors.textDark
                }
            }
            Label {
                objectName: "ledBrightnessText"
                Layout.alignment: Qt.AlignHCenter
                textFormat: Text.PlainText
                text: sheet.sheetState ? sheet.sheetState.brightnessText : ""
                font.bold: true
                font.pixelSize: Responsive.titleSize * 1.6
                color: Colors.textDark
            }
            Slider {
                id: slider
                objectName: "ledSlider"
                Layout.fillWidth: true
                from: 0
                to: 99
                stepSize: 1
                snapMode: Slider.SnapAlways
                enabled: sheet.sheetState !== null && sheet.sheetState.isConnected
                value: sheet.sheetState ? sheet.sheetState.brightness : 0
                onMoved: if (sheet.sheetState) sheet.sheetState.brightness = slider.value
                // A drag's end, and a key step's release (the slider presses itself for a key).
                onPressedChanged: if (!slider.pressed && sheet.sheetState) sheet.sheetState.release()
                FocusRing { shown: slider.visualFocus }
                ToolTip.visible: slider.pressed
                ToolTip.text: sheet.sheetState ? sheet.sheetState.brightnessText : ""
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Responsive.smallPadding
                Repeater {
                    model: sheet.sheetState ? sheet.sheetState.presets : []
                    delegate: FilledButton {
                        id: preset
                        required property var modelData
                        objectName: "ledPreset_" + preset.modelData.name
                        Layout.fillWidth: true
                        enabled: sheet.sheetState !== null && sheet.sheetState.isConnected // qmllint disable unqualified
                        text: preset.modelData.name + "\n" + preset.modelData.value + "%"
                        highlighted: preset.modelData.selected
                        onClicked: if (sheet.sheetState) sheet.sheetState.setPreset(preset.modelData.value) // qmllint disable unqualified
                    }
                }
            }
            Button {
                id: done
                objectName: "ledDone"
                Layout.alignment: Qt.AlignRight
                text: "Done"
                onClicked: sheet.close()
                FocusRing { shown: done.visualFocus; inside: true }
            }
        }
    }
}

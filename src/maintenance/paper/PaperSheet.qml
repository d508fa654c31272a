import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Maintenance

// The paper sheet: four step presets (V2), a step time (V2) and a paper time (V1). Any command
// closes the sheet; "Cancel" closes it without sending.
Drawer {
    id: sheet
    objectName: "paperSheet"
    property PaperControlsState sheetState: null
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
    height: Math.min(card.implicitHeight + 2 * Responsive.smallPadding,
                     Math.max(300, Math.min(700, parent ? parent.height * 0.75 : 700)))
    modal: true
    background: Item {}
    // Opens on its first control as it reads: the first preset, or the step time while the
    // presets wait for a target.
    onOpened: KeyboardNavigation.focusInto(column, false)
    // A preset disabled with the focus (the target went) leaves it on the step time.
    readonly property var focusSuccessor: stepSlider

    Connections {
        target: sheet.sheetState
        function onDone() { sheet.close() }
    }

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

        Flickable {
            anchors.fill: parent
            anchors.margins: Responsive.mediumPadding
            contentHeight: column.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            // Clear of the view's sides by the reach of a focus ring drawn outside its control
            // (the sliders'), which the view would cut.
            ColumnLayout {
                id: column
                x: 2 * Responsive.focusRingWidth
                width: parent.width - 4 * Responsive.focusRingWidth
                spacing: Responsive.smallPadding
                Label {
                    text: "Paper Controls"
                    font.bold: true
                    font.pixelSize: Responsive.titleSize
                    color: Colors.textDark
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: Responsive.smallPadding
                    Repeater {
                        model: sheet.sheetState ? sheet.sheetState.presets : []
                        delegate: Button {
                            id: preset
                            required property var modelData
                            required property int index
                            objectName: "paperPreset" + preset.index
                            enabled: sheet.sheetState !== null && sheet.sheetState.isConnected // qmllint disable unqualified
                            text: preset.modelData.name
                            // Below: the sheet opens on the first preset, and a tip above it
                            // would cover the sheet's heading.
                            PlacedToolTip { text: preset.modelData.description }
                            onClicked: if (sheet.sheetState) sheet.sheetState.applyPreset(preset.index) // qmllint disable unqualified
                            FocusRing { shown: preset.visualFocus; inside: true }
                        }
                    }
                }
                Label { text: "Step Time (V2)"; font.bold: true; color: Colors.textDark }
                RowLayout {
                    Layout.fillWidth: true
                    Slider {
                        id: stepSlider
                        objectName: "stepSlider"
                        Layout.fillWidth: true
                        from: 1
                        to: 200
                        stepSize: 1
                        snapMode: Slider.SnapAlways
                        value: sheet.sheetState ? sheet.sheetState.stepTime : 15
                        onMoved: if (sheet.sheetState) sheet.sheetState.stepTime = Math.round(stepSlider.value)
                        FocusRing { shown: stepSlider.visualFocus }
                    }
                    Label {
                        objectName: "stepTimeText"
                        textFormat: Text.PlainText
                        text: (sheet.sheetState ? sheet.sheetState.stepTime : 0) + " step"
                        color: Colors.textDark
                    }
                }
                Label { text: "Paper Time (V1)"; font.bold: true; color: Colors.textDark }
                RowLayout {
                    Layout.fillWidth: true
                    Slider {
                        id: paperSlider
                        objectName: "paperSlider"
                        Layout.fillWidth: true
                        from: 100
                        to: 1000
                        stepSize: 50
                        snapMode: Slider.SnapAlways
                        value: sheet.sheetState ? sheet.sheetState.paperTime : 250
                        onMoved: if (sheet.sheetState) sheet.sheetState.paperTime = Math.round(paperSlider.value)
                        FocusRing { shown: paperSlider.visualFocus }
                    }
                    Label {
                        objectName: "paperTimeText"
                        textFormat: Text.PlainText
                        text: (sheet.sheetState ? sheet.sheetState.paperTime : 0) + " ms"
                        color: Colors.textDark
                    }
                }
                RowLayout {
                    Layout.alignment: Qt.AlignRight
                    spacing: Responsive.smallPadding
                    Button {
                        id: cancel
                        objectName: "paperCancel"
                        text: "Cancel"
                        flat: true
                        onClicked: sheet.close()
                        FocusRing { shown: cancel.visualFocus; inside: true }
                    }
                    Button {
                        id: applyV1
                        objectName: "applyV1"
                        text: "Apply V1"
                        enabled: sheet.sheetState !== null && sheet.sheetState.isConnected
                        onClicked: if (sheet.sheetState) sheet.sheetState.applyPaperTime()
                        FocusRing { shown: applyV1.visualFocus; inside: true }
                    }
                    FilledButton {
                        id: applyV2
                        objectName: "applyV2"
                        text: "Apply V2"
                        enabled: sheet.sheetState !== null && sheet.sheetState.isConnected
                        onClicked: if (sheet.sheetState) sheet.sheetState.applyStepTime()
                    }
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Maintenance

// The console's admin panel: diagnostics and configuration commands (each sent at once, then the
// panel closes), the sensor angle and per-sensor corrections, and the target's name.
Drawer {
    id: panel
    objectName: "adminPanel"
    property CommandConsoleState consoleState: null

    edge: Qt.BottomEdge
    width: parent ? parent.width : 0
    height: parent ? parent.height * (parent.width > parent.height ? 0.8 : 0.7) : 600
    modal: true
    readonly property real fieldWidth: parent ? (parent.width > parent.height ? (parent.width > 900 ? 150 : parent.width * 0.22)
                                                                               : (parent.width > 600 ? 150 : parent.width * 0.45))
                                              : 150
    // The rows the repeaters lay out, taken as the panel opens and kept while it is closed. The
    // console lets its state go when it closes, often after this panel closed: rows taken from a
    // layout outside the window are never laid out again (Qt 6.4), and the next resize of the
    // window, which resizes the closed panel too, would lay out rows already destroyed.
    property var sections: []
    property var sensorKeys: []
    onAboutToShow: {
        sections = consoleState ? consoleState.adminSections : []
        sensorKeys = consoleState ? consoleState.sensorKeys : []
    }
    onOpened: closeButton.forceActiveFocus(Qt.TabFocusReason)
    // A light panel, as the console it belongs to, over the application's dark theme.
    background: Rectangle { color: Colors.white }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        Material.theme: Material.Light
        Material.accent: Colors.lightAccent
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: Responsive.buttonHeight * 1.2
            color: Colors.slate
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: Responsive.mediumPadding
                Label { Layout.fillWidth: true; text: "Admin Panel"; color: Colors.white; font.bold: true }
                ToolButton {
                    id: closeButton
                    objectName: "adminPanelClose"
                    Accessible.name: "Close"
                    // Beside it: a tip above or below would cover the heading.
                    PlacedToolTip { side: Qt.AlignLeft; text: closeButton.Accessible.name }
                    contentItem: MaterialIcon { name: Icons.close; size: Responsive.iconSize; color: Colors.white }
                    onClicked: panel.close()
                    FocusRing { shown: closeButton.visualFocus; inside: true }
                }
            }
        }
        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: body.implicitHeight + 2 * Responsive.mediumPadding
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ColumnLayout {
                id: body
                x: Responsive.mediumPadding
                y: Responsive.mediumPadding
                width: parent.width - 2 * Responsive.mediumPadding
                spacing: Responsive.smallPadding

                Repeater {
                    model: panel.sections
                    delegate: ColumnLayout {
                        id: section
                        required property var modelData
                        Layout.fillWidth: true
                        Label { textFormat: Text.PlainText; text: section.modelData.title; font.bold: true; color: Colors.textDark }
                        Flow {
                            Layout.fillWidth: true
                            spacing: Responsive.smallPadding
                            Repeater {
                                model: section.modelData.buttons
                                delegate: Button {
                                    id: adminButton
                                    required property var modelData
                                    objectName: "admin_" + adminButton.modelData.label
                                    text: adminButton.modelData.label
                                    enabled: adminButton.modelData.command.length > 0
                                             || (panel.consoleState !== null && panel.consoleState.canCalibrate)
                                    onClicked: {
                                        panel.close() // qmllint disable unqualified
                                        if (adminButton.modelData.command.length > 0)
                                            panel.consoleState.sendAdminCommand(adminButton.modelData.command)
                                        else
                                            panel.consoleState.calibrate()
                                    }
                                    FocusRing { shown: adminButton.visualFocus; inside: true }
                                }
                            }
                        }
                        Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Colors.divider }
                    }
                }

                Label { text: "Calibration Settings"; font.bold: true; color: Colors.textDark }
                RowLayout {
                    LegibleTextField {
                        id: angleField
                        objectName: "angleField"
                        Layout.preferredWidth: panel.fieldWidth * 1.5
                        placeholderText: "Sensor Angle (degrees)"
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                    }
                    Button {
                        id: setAngle
                        objectName: "setAngle"
                        text: "Set Angle"
                        onClicked: if (panel.consoleState.setAngle(angleField.text)) angleField.text = ""
                        FocusRing { shown: setAngle.visualFocus; inside: true }
                    }
                }
                Label { text: "XY Axis Calibration"; color: Colors.textDark }
                Flow {
                    Layout.fillWidth: true
                    spacing: Responsive.smallPadding
                    Repeater {
                        model: panel.sensorKeys
                        delegate: RowLayout {
                            id: sensor
                            required property string modelData
                            width: panel.fieldWidth // qmllint disable unqualified
                            LegibleTextField {
                                id: sensorField
                                objectName: "sensor_" + sensor.modelData
                                Layout.fillWidth: true
                                placeholderText: sensor.modelData
                                inputMethodHints: Qt.ImhFormattedNumbersOnly
                            }
                            ToolButton {
                                id: sendSensor
                                objectName: "sendSensor_" + sensor.modelData
                                Accessible.name: "Send " + sensor.modelData
                                ToolTip.visible: sendSensor.visualFocus || sendSensor.hovered
                                ToolTip.text: sendSensor.Accessible.name
                                contentItem: MaterialIcon { name: Icons.send; size: Responsive.smallIconSize; color: Colors.textDark }
                                onClicked: panel.consoleState.sendSensorValue(sensor.modelData, sensorField.text) // qmllint disable unqualified
                                FocusRing { shown: sendSensor.visualFocus; inside: true }
                            }
                        }
                    }
                }
                Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Colors.divider }

                Label { text: "Target Name Configuration"; font.bold: true; color: Colors.textDark }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: nameColumn.implicitHeight + 2 * Responsive.smallPadding
                    radius: Responsive.cardRadius / 2
                    color: Colors.fieldFill
                    ColumnLayout {
                        id: nameColumn
                        anchors.fill: parent
                        anchors.margins: Responsive.smallPadding
                        Label { text: "Select a name for this target:"; color: Colors.textDark }
                        LegibleComboBox {
                            id: targetName
                            objectName: "consoleTargetName"
                            Layout.fillWidth: true
                            model: panel.consoleState ? panel.consoleState.targetNames : []
                            currentIndex: panel.consoleState ? panel.consoleState.selectedNameId : 0
                            onActivated: index => { panel.consoleState.selectedNameId = index }
                            ringInside: true
                        }
                        Button {
                            id: setTargetName
                            objectName: "consoleSetTargetName"
                            text: "Set Target Name"
                            enabled: panel.consoleState !== null && panel.consoleState.isConnected
                            onClicked: panel.consoleState.setTargetName()
                            FocusRing { shown: setTargetName.visualFocus; inside: true }
                        }
                        Label {
                            Layout.fillWidth: true
                            text: "Note: This setting will persist in the target device memory."
                            color: Colors.deepRed
                            font.italic: true
                            wrapMode: Text.Wrap
                        }
                        Label { text: "• ID 0: TARVEX (Default)\n• ID 1-30: LANE01 through LANE30"; color: Colors.textDark }
                    }
                }
            }
        }
    }
}

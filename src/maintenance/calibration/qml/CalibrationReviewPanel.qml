import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Maintenance
import Tarvex.Ui

// Step 4 of 4, beside the picture: each shot's error, the corrections, the doppler estimate and
// the warnings, then apply, redo or cancel.
ScrollView {
    id: panel
    objectName: "reviewPanel"

    required property CalibrationWizardState wizard

    contentWidth: availableWidth
    clip: true

    component Heading: Label {
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        font.pixelSize: Responsive.subtitleSize
        font.bold: true
    }
    component Line: Label {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: Responsive.smallTextSize
    }
    component ValueRow: RowLayout {
        id: valueRow
        property string key
        property string value
        property bool faint: false
        Layout.fillWidth: true
        Label { text: valueRow.key; textFormat: Text.PlainText; font.family: "monospace"; font.pixelSize: Responsive.smallTextSize; Layout.preferredWidth: Responsive.buttonWidth * 0.9 }
        Label {
            Layout.fillWidth: true
            text: valueRow.value
            textFormat: Text.PlainText
            color: valueRow.faint ? Colors.grey500 : Colors.textDark
            font.family: "monospace"
            font.pixelSize: Responsive.smallTextSize
            font.bold: true
        }
    }

    ColumnLayout {
        width: panel.availableWidth
        spacing: Responsive.smallPadding

        Heading { text: "Calibration Results" }
        Label { text: "Sensor Offset"; font.pixelSize: Responsive.bodySize; font.bold: true }
        Repeater {
            model: panel.wizard.sensorErrorRows
            delegate: Line { required property string modelData; text: modelData }
        }
        CalibrationStatusBox {
            objectName: "resultMessage"
            Layout.fillWidth: true
            icon: panel.wizard.sensorSpecific ? Icons.warning : Icons.checkCircle
            tone: panel.wizard.sensorSpecific ? Colors.warningOrange : Colors.successGreen
            text: panel.wizard.resultMessage
        }
        Label { text: "Sensor Corrections"; font.pixelSize: Responsive.bodySize; font.bold: true }
        Repeater {
            model: panel.wizard.correctionRows
            delegate: ColumnLayout {
                id: correction
                required property var modelData
                Layout.fillWidth: true
                spacing: 0
                Rectangle { visible: correction.modelData.separatorBefore; Layout.fillWidth: true; implicitHeight: 1; color: Colors.divider }
                ValueRow {
                    objectName: "correction_" + correction.modelData.key
                    key: correction.modelData.key
                    value: correction.modelData.value
                    faint: correction.modelData.isZero
                }
            }
        }
        CalibrationStatusBox {
            objectName: "correctionWarning"
            Layout.fillWidth: true
            visible: panel.wizard.correctionWarningLevel !== ""
            icon: Icons.warning
            tone: panel.wizard.correctionWarningLevel === "excessive" ? Colors.danger : Colors.warningOrange
            text: panel.wizard.correctionWarningText
        }

        ColumnLayout {
            objectName: "dopplerSection"
            visible: panel.wizard.hasDoppler
            Layout.fillWidth: true
            spacing: Responsive.smallPadding
            Rectangle { Layout.fillWidth: true; implicitHeight: 3; color: Colors.grey400 }
            Heading { text: "Doppler Calibration" }
            Repeater {
                model: panel.wizard.dopplerErrorRows
                delegate: Line { required property string modelData; text: modelData }
            }
            CalibrationStatusBox {
                Layout.fillWidth: true
                icon: panel.wizard.dopplerAdjusted ? Icons.tune : Icons.checkCircle
                tone: panel.wizard.dopplerAdjusted ? Colors.focusPurple : Colors.successGreen
                text: panel.wizard.dopplerMessage
            }
            ValueRow { key: "Current"; value: panel.wizard.dopplerCurrentText }
            ValueRow { key: "New"; value: panel.wizard.dopplerNewText }
            ValueRow { key: "Delta"; value: panel.wizard.dopplerDeltaText; faint: !panel.wizard.dopplerAdjusted }
            CalibrationStatusBox {
                Layout.fillWidth: true
                visible: panel.wizard.dopplerWarningLevel !== ""
                icon: Icons.warning
                tone: panel.wizard.dopplerWarningLevel === "excessive" ? Colors.danger : Colors.warningOrange
                text: panel.wizard.dopplerWarningText
            }
        }

        CalibrationStatusBox {
            objectName: "applyError"
            Layout.fillWidth: true
            visible: panel.wizard.applyError !== ""
            icon: Icons.error
            tone: Colors.danger
            text: panel.wizard.applyError
        }
        Button {
            id: apply
            objectName: "applyCalibrationButton"
            Layout.fillWidth: true
            highlighted: true
            Material.accent: Colors.successGreen
            text: "Apply Calibration"
            FocusRing { shown: apply.visualFocus }
            onClicked: panel.wizard.applyCalibration()
        }
        GridLayout {
            Layout.fillWidth: true
            columns: panel.availableWidth < 300 ? 1 : 2
            columnSpacing: Responsive.smallPadding
            Button {
                id: redo
                objectName: "redoMarkingButton"
                Layout.fillWidth: true
                flat: true
                text: "Redo Marking"
                FocusRing { shown: redo.visualFocus }
                onClicked: panel.wizard.redoMarking()
            }
            Button {
                id: cancel
                objectName: "cancelCalibrationButton"
                Layout.fillWidth: true
                flat: true
                palette.buttonText: Colors.danger
                text: "Cancel"
                FocusRing { shown: cancel.visualFocus }
                onClicked: panel.wizard.cancel()
            }
        }
    }
}

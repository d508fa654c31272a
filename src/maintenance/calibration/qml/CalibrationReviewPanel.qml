import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Maintenance
import Tarvex.Ui

// Step 4 of 4, beside the picture: each shot's error, the corrections, the doppler estimate and
// the warnings, then apply, redo or cancel. It scrolls where its room is short, by the keys too;
// the keyboard's focus brings each button into view (the first with the panel's start).
KeyScrollFlickable {
    id: panel
    objectName: "reviewPanel"

    required property CalibrationReviewState review
    signal cancelRequested()
    // The width the content takes, clear of the sides by a focus ring's reach.
    readonly property real availableWidth: panel.width - 4 * Responsive.focusRingWidth

    contentHeight: content.implicitHeight + 4 * Responsive.focusRingWidth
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
            // A zero in the panel's grey for small text (the lighter greys read under AA on its light ground).
            color: valueRow.faint ? Colors.captionGrey : Colors.textDark
            font.family: "monospace"
            font.pixelSize: Responsive.smallTextSize
            font.bold: true
        }
    }

    ColumnLayout {
        id: content
        x: 2 * Responsive.focusRingWidth
        y: 2 * Responsive.focusRingWidth
        width: panel.availableWidth
        spacing: Responsive.smallPadding

        Heading { text: "Calibration Results" }
        Label { text: "Sensor Offset"; font.pixelSize: Responsive.bodySize; font.bold: true }
        Repeater {
            model: panel.review.sensorErrorRows
            delegate: Line { required property string modelData; text: modelData }
        }
        CalibrationStatusBox {
            objectName: "resultMessage"
            Layout.fillWidth: true
            icon: panel.review.sensorSpecific ? Icons.warning : Icons.checkCircle
            tone: panel.review.sensorSpecific ? Colors.warningOrange : Colors.successGreen
            text: panel.review.resultMessage
        }
        Label { text: "Sensor Corrections"; font.pixelSize: Responsive.bodySize; font.bold: true }
        Repeater {
            model: panel.review.correctionRows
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
            visible: panel.review.correctionWarning !== CalibrationReviewState.None
            icon: Icons.warning
            tone: panel.review.correctionWarning === CalibrationReviewState.Excessive ? Colors.danger : Colors.warningOrange
            text: panel.review.correctionWarningText
        }

        ColumnLayout {
            objectName: "dopplerSection"
            visible: panel.review.hasDoppler
            Layout.fillWidth: true
            spacing: Responsive.smallPadding
            Rectangle { Layout.fillWidth: true; implicitHeight: 3; color: Colors.grey400 }
            Heading { text: "Doppler Calibration" }
            Repeater {
                model: panel.review.dopplerErrorRows
                delegate: Line { required property string modelData; text: modelData }
            }
            CalibrationStatusBox {
                Layout.fillWidth: true
                icon: panel.review.dopplerAdjusted ? Icons.tune : Icons.checkCircle
                tone: panel.review.dopplerAdjusted ? Colors.focusPurple : Colors.successGreen
                text: panel.review.dopplerMessage
            }
            ValueRow { key: "Current"; value: panel.review.dopplerCurrentText }
            ValueRow { key: "New"; value: panel.review.dopplerNewText }
            ValueRow { key: "Delta"; value: panel.review.dopplerDeltaText; faint: !panel.review.dopplerAdjusted }
            CalibrationStatusBox {
                Layout.fillWidth: true
                visible: panel.review.dopplerWarning !== CalibrationReviewState.None
                icon: Icons.warning
                tone: panel.review.dopplerWarning === CalibrationReviewState.Excessive ? Colors.danger : Colors.warningOrange
                text: panel.review.dopplerWarningText
            }
        }

        CalibrationStatusBox {
            objectName: "applyError"
            Layout.fillWidth: true
            visible: panel.review.applyError !== ""
            icon: Icons.error
            tone: Colors.danger
            text: panel.review.applyError
        }
        FilledButton {
            id: apply
            ringInside: false
            objectName: "applyCalibrationButton"
            Layout.fillWidth: true
            fill: Colors.successGreen
            text: "Apply Calibration"
            onClicked: panel.review.applyCalibration()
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
                onClicked: panel.review.redoMarking()
            }
            Button {
                id: cancel
                objectName: "cancelCalibrationButton"
                Layout.fillWidth: true
                flat: true
                palette.buttonText: Colors.danger
                text: "Cancel"
                FocusRing { shown: cancel.visualFocus }
                onClicked: panel.cancelRequested()
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Maintenance
import Tarvex.Ui

// Step 1 of 4: what the operator needs, the choice of doppler, how it works, and the start.
ScrollView {
    id: step
    objectName: "preparationStep"

    required property CalibrationPreparationState preparation
    signal resetRequested()

    contentWidth: availableWidth
    clip: true

    component Card: Frame {
        Layout.fillWidth: true
        padding: Responsive.mediumPadding
        background: Rectangle { radius: Responsive.cardRadius; color: Colors.white; border.color: Colors.grey300 }
    }
    component CheckItem: RowLayout {
        id: item
        property string text
        property bool done: false
        spacing: Responsive.smallPadding
        MaterialIcon {
            name: item.done ? Icons.checkCircle : Icons.radioButtonUnchecked
            color: item.done ? Colors.checkGreen : Colors.grey500
            size: Responsive.smallIconSize
        }
        Label { Layout.fillWidth: true; text: item.text; textFormat: Text.PlainText; wrapMode: Text.Wrap; font.pixelSize: Responsive.bodySize }
    }

    ColumnLayout {
        width: Math.min(step.availableWidth - 2 * Responsive.mediumPadding, Responsive.buttonWidth * 6)
        x: (step.availableWidth - width) / 2
        spacing: Responsive.mediumPadding

        Item { implicitHeight: Responsive.smallPadding }
        MaterialIcon {
            Layout.alignment: Qt.AlignHCenter
            name: Icons.tune
            size: Responsive.iconSize * 2
            color: Colors.slate
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "Target Calibration Wizard"
            wrapMode: Text.Wrap
            font.pixelSize: Responsive.titleSize
            font.bold: true
        }

        Card {
            ColumnLayout {
                anchors.fill: parent
                spacing: Responsive.smallPadding
                Label { text: "Requirements"; font.pixelSize: Responsive.subtitleSize; font.bold: true }
                CheckItem { objectName: "targetConnectedItem"; Layout.fillWidth: true; text: "Target connected"; done: step.preparation.isConnected }
                CheckItem { Layout.fillWidth: true; text: "Place a paper target on the frame" }
                CheckItem { Layout.fillWidth: true; text: "Paper center aligned with frame center" }
            }
        }

        Card {
            ColumnLayout {
                anchors.fill: parent
                spacing: Responsive.smallPadding
                Label { text: "Calibration Mode"; font.pixelSize: Responsive.subtitleSize; font.bold: true }
                RowLayout {
                    Layout.fillWidth: true
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Label { Layout.fillWidth: true; text: "Include Doppler calibration"; wrapMode: Text.Wrap; font.pixelSize: Responsive.bodySize }
                        Label {
                            objectName: "modeSubtitle"
                            Layout.fillWidth: true
                            text: step.preparation.modeSubtitle
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Colors.grey600
                            font.pixelSize: Responsive.smallTextSize
                        }
                    }
                    LegibleSwitch {
                        id: dopplerSwitch
                        objectName: "dopplerSwitch"
                        checked: step.preparation.includeDoppler
                        onToggled: step.preparation.includeDoppler = dopplerSwitch.checked
                        FocusRing { shown: dopplerSwitch.visualFocus }
                    }
                }
                RowLayout {
                    visible: step.preparation.includeDoppler
                    spacing: Responsive.smallPadding
                    MaterialIcon { name: Icons.speed; size: Responsive.smallIconSize; color: Colors.focusPurple }
                    Label {
                        objectName: "currentDopplerText"
                        text: step.preparation.currentDopplerText
                        textFormat: Text.PlainText
                        font.family: "monospace"
                        font.pixelSize: Responsive.bodySize
                    }
                }
            }
        }

        Card {
            ColumnLayout {
                anchors.fill: parent
                spacing: Responsive.tinyPadding
                Label { text: "How it works"; font.pixelSize: Responsive.subtitleSize; font.bold: true }
                Repeater {
                    model: step.preparation.howItWorks
                    delegate: Label {
                        required property string modelData
                        Layout.fillWidth: true
                        text: modelData
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: Responsive.bodySize
                    }
                }
            }
        }

        GridLayout {
            Layout.fillWidth: true
            columns: step.width < 500 ? 1 : 2
            columnSpacing: Responsive.smallPadding
            rowSpacing: Responsive.smallPadding
            FilledButton {
                id: startButton
                ringInside: false
                objectName: "startCalibrationButton"
                Layout.fillWidth: true
                enabled: step.preparation.isConnected
                text: "Start Calibration"
                onClicked: step.preparation.startCalibration()
            }
            Button {
                id: resetButton
                objectName: "resetFactoryButton"
                Layout.fillWidth: true
                enabled: step.preparation.isConnected
                flat: true
                text: "Reset to Factory"
                palette.buttonText: Colors.danger
                // Inside: the button is as wide as the scrolling step, which would cut a ring outside.
                FocusRing { shown: resetButton.visualFocus; inside: true }
                onClicked: step.resetRequested()
            }
        }
        Item { implicitHeight: Responsive.mediumPadding }
    }
}

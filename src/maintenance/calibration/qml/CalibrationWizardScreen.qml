import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Maintenance
import Tarvex.Ui

// "Target Calibration": the wizard's four steps under one title bar, each view bound to its step's
// state. Steps 2 to 4 put the target picture beside a side panel (above it on a narrow window).
// The back control and Escape close the wizard without sending anything; whoever opened it shows
// the notice it closes with.
Page {
    id: page
    objectName: "calibrationWizardScreen"

    required property CalibrationWizardState wizard
    signal closed(string notice)

    readonly property bool narrow: width < 600

    // A light page whatever the application's theme: the picture and the panels are drawn light,
    // with the light theme's accent under the white text of the highlighted buttons.
    Material.theme: Material.Light
    Material.accent: Colors.lightAccent
    background: Rectangle { color: Colors.white }
    Keys.onEscapePressed: page.wizard.cancel()
    // The keyboard starts on Back, marked: the page's root shows no focus.
    Component.onCompleted: backButton.forceActiveFocus(Qt.TabFocusReason)

    Connections {
        target: page.wizard
        function onCloseRequested(notice: string) { page.closed(notice) }
        function onNotice(text: string, durationMs: int, isError: bool) { notice.show(text, isError, durationMs) }
        function onStepChanged() { stepArrival.restart() }
    }
    // A new step hides the controls of the one before: the keyboard goes on, marked, to the first
    // control of the step shown, once its views stand (also back to the preparation, from a
    // question that gave the focus back to a control of the step it ended).
    Timer {
        id: stepArrival
        // Set when the control that had the keyboard went with the step it ended (the question
        // that ends a step has no opener to give the keyboard back to).
        property bool openerGone: false
        interval: 0
        onTriggered: {
            const holder = page.Window.activeFocusItem
            if (stepArrival.openerGone || !holder || !holder.visible)
                KeyboardNavigation.focusInto(page.wizard.step === 0 ? preparationStep : stepViews, false)
            stepArrival.openerGone = false
        }
    }

    header: ToolBar {
        Material.background: Colors.slate
        Material.foreground: Colors.white
        RowLayout {
            anchors.fill: parent
            ToolButton {
                id: backButton
                objectName: "calibrationBackButton"
                Accessible.name: "Back"
                PlacedToolTip { text: backButton.Accessible.name }
                FocusRing { shown: backButton.visualFocus; inside: true }
                contentItem: MaterialIcon {
                    name: Icons.arrowBack
                    size: Responsive.smallIconSize
                    color: Colors.white
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: page.wizard.cancel()
            }
            Label {
                Layout.fillWidth: true
                text: "Target Calibration"
                color: Colors.white
                font.pixelSize: Responsive.subtitleSize
                font.bold: true
                elide: Text.ElideRight
            }
            Label {
                objectName: "stepText"
                Layout.rightMargin: Responsive.mediumPadding
                text: page.wizard.stepText
                textFormat: Text.PlainText
                color: Colors.white
                font.pixelSize: Responsive.bodySize
            }
        }
    }

    CalibrationPreparationStep {
        id: preparationStep
        anchors.fill: parent
        visible: page.wizard.step === 0
        preparation: page.wizard.preparation
        onResetRequested: page.openDialog(resetLoader)
    }

    // Steps 2 to 4: the picture and the side panel.
    GridLayout {
        id: stepViews
        anchors.fill: parent
        visible: page.wizard.step > 0
        columns: page.narrow ? 1 : 2
        columnSpacing: 0
        rowSpacing: 0

        CalibrationTargetView {
            id: targetView
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: page.narrow ? page.width : page.width * 3 / 5
            Layout.preferredHeight: page.narrow ? page.height * 0.55 : page.height
            Layout.margins: Responsive.smallPadding
            wizard: page.wizard
            marking: page.wizard.step === 2
            showZoneHighlight: page.wizard.step === 1 && !page.wizard.shooting.allShotsReceived
            highlightZoneIndex: page.wizard.step === 1 && !page.wizard.shooting.allShotsReceived ? page.wizard.shooting.nextShotIndex : -1
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredWidth: page.narrow ? page.width : page.width * 2 / 5
            Layout.preferredHeight: page.narrow ? page.height * 0.45 : page.height
            color: Colors.disclaimerTop

            Loader {
                anchors.fill: parent
                anchors.margins: Responsive.mediumPadding
                sourceComponent: page.wizard.step === 1 ? shooting : page.wizard.step === 2 ? marking
                                 : page.wizard.step === 3 ? review : null
            }
        }
    }

    Component {
        id: shooting
        CalibrationShootingPanel { shooting: page.wizard.shooting } // qmllint disable unqualified
    }
    Component {
        id: marking
        CalibrationMarkingPanel { marking: page.wizard.marking; onConfirmRequested: page.openDialog(confirmLoader) } // qmllint disable unqualified
    }
    Component {
        id: review
        CalibrationReviewPanel { review: page.wizard.review; onCancelRequested: page.wizard.cancel() } // qmllint disable unqualified
    }

    // The text wraps inside the width the dialog gives it; its natural width never feeds back
    // into the dialog's size (a binding loop in narrow windows).
    component WizardDialog: Dialog {
        id: dialog
        property alias text: body.text
        parent: Overlay.overlay
        // The overlay carries the application's theme, the page does not.
        Material.theme: Material.Light
        Material.accent: Colors.lightAccent
        header: DialogTitle { text: dialog.title }
        x: parent ? Math.round((parent.width - width) / 2) : 0
        y: parent ? Math.round((parent.height - height) / 2) : 0
        width: Math.min(Responsive.windowWidth - 2 * Responsive.mediumPadding, Responsive.buttonWidth * 4)
        modal: true
        contentItem: Item { // qmllint disable deferred-property-id
            implicitHeight: body.implicitHeight
            Label {
                id: body
                width: parent.width
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: Responsive.bodySize
            }
        }
    }
    component DialogButton: Button {
        id: button
        property color tone: Colors.textDark
        flat: true
        font.capitalization: Font.MixedCase
        FocusRing { shown: button.visualFocus; inside: true }
        contentItem: Label {
            text: button.text
            textFormat: Text.PlainText
            font: button.font
            color: button.tone
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
    component DialogRow: Row {
        layoutDirection: Qt.RightToLeft
        padding: Responsive.tinyPadding
        spacing: Responsive.tinyPadding
    }

    // The dialogs are made when they open: none is laid out while the window changes size.
    // What held the keyboard when one opened gets it back, marked, once it is closed and gone
    // (with it goes its own focus return).
    property Item dialogOpener: null
    function openDialog(loader: Loader) {
        page.dialogOpener = page.Window.activeFocusItem;
        loader.active = true;
        (loader.item as Dialog).open();
    }
    function unloadDialog(loader) {
        loader.active = false;
        const opener = page.dialogOpener;
        page.dialogOpener = null;
        if (opener && opener.visible && opener.enabled) {
            opener.focus = false;
            opener.forceActiveFocus(Qt.TabFocusReason);
        } else {
            stepArrival.openerGone = true;
            stepArrival.restart();
        }
    }
    Loader {
        id: resetLoader
        active: false
        sourceComponent: WizardDialog {
            id: resetDialog
            objectName: "resetCalibrationDialog"
            title: "Reset Calibration"
            closePolicy: Popup.CloseOnEscape
            text: "This will reset all calibration offsets to zero and Doppler to default.\nAre you sure?"
            // Opens on Cancel: the offsets are gone once reset.
            footer: ConfirmationButtons {
                question: resetDialog
                cancelName: "cancelResetButton"
                confirmName: "confirmResetButton"
                confirmText: "Reset"
                onConfirmed: page.wizard.preparation.resetToFactory() // qmllint disable unqualified
            }
            onClosed: page.unloadDialog(resetLoader) // qmllint disable unqualified
        }
    }

    Loader {
        id: confirmLoader
        active: false
        sourceComponent: WizardDialog {
            id: confirmDialog
            objectName: "confirmMarkingsDialog"
            title: "Confirm Markings"
            closePolicy: Popup.CloseOnEscape
            text: "Are you sure all holes are marked correctly?\nThis will calculate the calibration corrections."
            onOpened: calculate.forceActiveFocus(Qt.TabFocusReason)
            footer: DialogRow {
                DialogButton {
                    id: calculate
                    objectName: "calculateButton"
                    text: "Calculate"
                    onClicked: {
                        page.wizard.marking.calculateAndShowResults() // qmllint disable unqualified
                        confirmDialog.close()
                    }
                }
                DialogButton { text: "Review Again"; onClicked: confirmDialog.close() }
            }
            onClosed: page.unloadDialog(confirmLoader) // qmllint disable unqualified
        }
    }

    Loader {
        active: page.wizard.disconnectDialogOpen
        sourceComponent: WizardDialog {
                objectName: "calibrationDisconnectDialog"
            title: "Target Disconnected"
            // Escape goes back to the preparation, as the dialog's default does.
            closePolicy: Popup.CloseOnEscape
            visible: true
            onClosed: page.wizard.backToPreparation() // qmllint disable unqualified
            text: "The target has lost connection during calibration.\n\nReconnect the target and restart calibration, or exit."
            onOpened: backToPreparation.forceActiveFocus(Qt.TabFocusReason)
            footer: DialogRow {
                DialogButton {
                    objectName: "exitCalibrationButton"
                    text: "Exit"
                    // The red deepened to read on the button's pressed and hovered tint too.
                    tone: Colors.readableOn(Colors.danger, false)
                    onClicked: page.wizard.exitAfterDisconnect() // qmllint disable unqualified
                }
                DialogButton {
                    id: backToPreparation
                    objectName: "backToPreparationButton"
                    text: "Back to Preparation"
                    onClicked: page.wizard.backToPreparation() // qmllint disable unqualified
                }
            }
        }
    }

    // Beside the side panel, the notice stands above the picture's zoom row, which it would cover
    // (and take the presses of) at the window's foot.
    Notice {
        id: notice
        bottomClearance: stepViews.visible && !page.narrow ? Math.max(0, page.height - targetView.y - targetView.side) : 0
    }
}

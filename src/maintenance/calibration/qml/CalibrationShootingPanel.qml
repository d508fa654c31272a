import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Maintenance
import Tarvex.Ui

// Step 2 of 4, beside the picture: which zone to fire at, and the shots received so far.
ColumnLayout {
    id: panel
    objectName: "shootingPanel"

    required property CalibrationShootingState shooting
    readonly property color phaseColor: panel.shooting.nextIsDoppler ? Colors.focusPurple : Colors.warningOrange
    // The phase's tone as text on the panel's light ground (the orange itself reads at 2:1 there).
    readonly property color phaseTextColor: Colors.readableOn(panel.phaseColor, false)

    spacing: Responsive.smallPadding

    Rectangle {
        objectName: "phaseTag"
        visible: panel.shooting.phaseTag !== ""
        implicitWidth: phaseLabel.implicitWidth + 2 * Responsive.smallPadding
        implicitHeight: phaseLabel.implicitHeight + Responsive.smallPadding
        radius: height / 2
        color: panel.phaseColor
        Label {
            id: phaseLabel
            anchors.centerIn: parent
            text: panel.shooting.phaseTag
            textFormat: Text.PlainText
            color: Colors.white
            font.pixelSize: Responsive.smallTextSize
            font.bold: true
        }
    }
    Label {
        objectName: "shootingHeading"
        Layout.fillWidth: true
        text: panel.shooting.shootingHeading
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: Responsive.subtitleSize
        font.bold: true
    }
    Label {
        objectName: "aimText"
        Layout.fillWidth: true
        visible: text !== ""
        text: panel.shooting.aimText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: panel.phaseTextColor
        font.pixelSize: Responsive.bodySize
        font.bold: true
    }
    Label {
        Layout.fillWidth: true
        text: panel.shooting.aimHint
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: Responsive.smallTextSize
    }
    Label { text: "Shots received:"; font.pixelSize: Responsive.bodySize; font.bold: true }
    // Scrolled by the keys where the panel is short (a phone's window).
    KeyScrollList {
        id: rows
        objectName: "shotRows"
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumHeight: Responsive.buttonHeight * 2
        model: panel.shooting.shotRows
        delegate: RowLayout {
            id: row
            required property var modelData
            width: ListView.view ? ListView.view.width : 0
            spacing: Responsive.tinyPadding
            MaterialIcon {
                name: row.modelData.received ? Icons.checkCircle : Icons.radioButtonUnchecked
                color: !row.modelData.received ? Colors.grey600 : row.modelData.isDoppler ? Colors.focusPurple : Colors.checkGreen
                size: Responsive.smallIconSize
            }
            Label {
                Layout.fillWidth: true
                text: row.modelData.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                // Still awaited: a grey that reads at AA on the panel's ground, lighter than a shot's.
                color: row.modelData.received ? Colors.textDark : Colors.captionGrey
                font.pixelSize: Responsive.smallTextSize
            }
        }
    }
    GridLayout {
        Layout.fillWidth: true
        columns: panel.width < 300 ? 1 : 2
        columnSpacing: Responsive.smallPadding
        Button {
            id: resetAll
            objectName: "resetAllButton"
            Layout.fillWidth: true
            flat: true
            text: "Reset All"
            FocusRing { shown: resetAll.visualFocus }
            onClicked: panel.shooting.resetAllShots()
        }
        FilledButton {
            id: toMarking
            ringInside: false
            objectName: "nextMarkHolesButton"
            Layout.fillWidth: true
            enabled: panel.shooting.allShotsReceived
            text: "Next: Mark Holes"
            onClicked: panel.shooting.goToMarking()
        }
    }
}

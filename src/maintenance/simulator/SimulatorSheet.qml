import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Maintenance

// "Virtual Shot Injector": Manual (shots and a score band) or Target Score (a total over the
// match's shots with the rings it may use), a delay, and "Fire". It closes when a run starts and
// names what is wrong otherwise.
Drawer {
    id: sheet
    objectName: "simulatorSheet"
    property DevToolSheetState sheetState: null

    edge: Qt.BottomEdge
    width: parent ? parent.width : 0
    height: Math.min(card.implicitHeight + 2 * Responsive.smallPadding, parent ? parent.height * 0.9 : 600)
    modal: true
    background: Item {}
    onOpened: modes.forceActiveFocus(Qt.TabFocusReason)

    // A field's name above it: its placeholder goes as soon as it holds a value.
    component FieldName: Label {
        color: Colors.textDark
        font.pixelSize: Responsive.captionSize
    }

    Connections {
        target: sheet.sheetState
        function onStarted() { sheet.close() }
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

        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: Responsive.mediumPadding
            spacing: Responsive.smallPadding
            Label {
                text: "Virtual Shot Injector"
                font.bold: true
                font.pixelSize: Responsive.titleSize
                color: Colors.textDark
            }
            TabBar {
                id: modes
                objectName: "simulatorMode"
                Layout.fillWidth: true
                currentIndex: sheet.sheetState ? sheet.sheetState.mode : 0
                onCurrentIndexChanged: if (sheet.sheetState) sheet.sheetState.mode = modes.currentIndex
                TabButton {
                    id: manualTab
                    text: "Manual"
                    FocusRing { shown: manualTab.visualFocus; inside: true }
                }
                TabButton {
                    id: targetTab
                    text: "Target Score"
                    FocusRing { shown: targetTab.visualFocus; inside: true }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                visible: modes.currentIndex === 0
                spacing: Responsive.smallPadding
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: 0
                    FieldName { text: "Shots" }
                    LegibleTextField {
                        objectName: "simulatorShots"
                        Layout.fillWidth: true
                        Accessible.name: "Shots"
                        placeholderText: "Shots"
                        inputMethodHints: Qt.ImhDigitsOnly
                        text: sheet.sheetState ? sheet.sheetState.shotsText : ""
                        onTextEdited: if (sheet.sheetState) sheet.sheetState.shotsText = text
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: 0
                    FieldName { text: "Min Score" }
                    LegibleTextField {
                        objectName: "simulatorMin"
                        Layout.fillWidth: true
                        Accessible.name: "Min Score"
                        placeholderText: "Min Score"
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        text: sheet.sheetState ? sheet.sheetState.minText : ""
                        onTextEdited: if (sheet.sheetState) sheet.sheetState.minText = text
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: 0
                    FieldName { text: "Max Score" }
                    LegibleTextField {
                        objectName: "simulatorMax"
                        Layout.fillWidth: true
                        Accessible.name: "Max Score"
                        placeholderText: "Max Score"
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        text: sheet.sheetState ? sheet.sheetState.maxText : ""
                        onTextEdited: if (sheet.sheetState) sheet.sheetState.maxText = text
                    }
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                visible: modes.currentIndex === 1
                Label {
                    textFormat: Text.PlainText
                    text: "Target Score (" + (sheet.sheetState ? sheet.sheetState.targetShotCount : 0) + " shots)"
                    color: Colors.textDark
                }
                LegibleTextField {
                    objectName: "simulatorTarget"
                    Layout.fillWidth: true
                    placeholderText: "e.g. 587"
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    text: sheet.sheetState ? sheet.sheetState.targetText : ""
                    onTextEdited: if (sheet.sheetState) sheet.sheetState.targetText = text
                }
                RowLayout {
                    spacing: Responsive.smallPadding
                    Repeater {
                        model: sheet.sheetState ? sheet.sheetState.rings : []
                        delegate: Button {
                            id: ring
                            required property var modelData
                            objectName: "ring" + ring.modelData.value
                            checkable: true
                            checked: ring.modelData.on
                            text: String(ring.modelData.value)
                            onClicked: if (sheet.sheetState) sheet.sheetState.toggleRing(ring.modelData.value) // qmllint disable unqualified
                            FocusRing { shown: ring.visualFocus; inside: true }
                        }
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Responsive.smallPadding
                Label { text: "Delay: "; color: Colors.textDark }
                LegibleComboBox {
                    id: delay
                    objectName: "simulatorDelay"
                    model: sheet.sheetState ? sheet.sheetState.delayLabels : []
                    currentIndex: sheet.sheetState ? sheet.sheetState.delayIndex : 1
                    onActivated: index => { if (sheet.sheetState) sheet.sheetState.delayIndex = index }
                    ringInside: true
                }
                Item { Layout.fillWidth: true }
                Button {
                    id: fire
                    objectName: "simulatorFire"
                    text: "Fire"
                    contentItem: RowLayout {
                        MaterialIcon { name: Icons.playArrow; size: Responsive.smallIconSize; color: Colors.white }
                        Label { text: "Fire"; color: Colors.white; font.bold: true }
                    }
                    background: Rectangle {
                        radius: Responsive.cardRadius / 2
                        color: fire.down ? Colors.stopRed : Colors.danger
                        FocusRing { shown: fire.visualFocus; inside: true }
                    }
                    onClicked: if (sheet.sheetState) sheet.sheetState.fire()
                }
            }
            Label {
                objectName: "simulatorError"
                Layout.fillWidth: true
                visible: text.length > 0
                textFormat: Text.PlainText
                text: sheet.sheetState ? sheet.sheetState.errorText : ""
                color: Colors.danger
                wrapMode: Text.Wrap
            }
        }
    }
}

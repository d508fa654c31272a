import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvex.Ui
import Tarvex.Programmes

// A TX Trainer result: title, a column of lines and tinted boxes, an italic closing line and one
// button. Modal; a tap outside does not close it. Enter and Escape both take its one way out.
Dialog {
    id: dialog
    required property TXTrainerResultDialogState outcome

    objectName: "txTrainerResultDialog"
    parent: Overlay.overlay
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    width: Math.min(Responsive.windowWidth - 2 * Responsive.mediumPadding, 30 * Responsive.bodySize)
    height: Math.min(implicitHeight, Responsive.windowHeight - 2 * Responsive.mediumPadding)
    modal: true
    closePolicy: Popup.NoAutoClose
    visible: outcome.shown
    padding: Responsive.mediumPadding
    onOpened: actionButton.forceActiveFocus(Qt.TabFocusReason)

    readonly property var colours: ThemeService.homeScreenColors

    // Each tone as text on the dialog's ground: the bright tones on the dark theme, their deep
    // shades on the light one (amber, green and blue are too pale on white).
    function toneColor(tone) {
        const dark = ThemeService.isDarkMode
        switch (tone) {
        case TXTrainerResultDialogState.Secondary: return colours.textSecondary
        case TXTrainerResultDialogState.Failed: return dark ? Colors.stopRed : Colors.deepRed
        case TXTrainerResultDialogState.Met: return dark ? Colors.startGreen : Colors.successGreen
        case TXTrainerResultDialogState.Reset: return dark ? Colors.warningOrange : Colors.deepOrange
        case TXTrainerResultDialogState.Progress: return dark ? Colors.infoBlue : Colors.deepBlue
        case TXTrainerResultDialogState.Unlocked: return dark ? Colors.trophyAmber : Colors.deepAmber
        case TXTrainerResultDialogState.Champion: return dark ? Colors.lightPurple : Colors.focusPurple
        default: return colours.textPrimary
        }
    }

    background: Rectangle {
        color: dialog.colours.background
        radius: Responsive.cardRadius
    }

    header: Row {
        leftPadding: Responsive.mediumPadding
        topPadding: Responsive.mediumPadding
        spacing: Responsive.smallPadding
        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: Icons[dialog.outcome.titleIcon] ?? ""
            size: Responsive.iconSize
            color: dialog.toneColor(dialog.outcome.titleIconTone)
        }
        Label {
            objectName: "txTrainerResultTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: dialog.outcome.title
            textFormat: Text.PlainText
            color: dialog.toneColor(dialog.outcome.titleTone)
            font.bold: true
            font.pixelSize: Responsive.titleSize
        }
    }

    contentItem: Flickable { // qmllint disable deferred-property-id
        implicitHeight: column.implicitHeight
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: column
            width: parent.width
            spacing: Responsive.smallPadding
            Repeater {
                model: dialog.outcome.rows
                delegate: Item {
                    id: row
                    required property var modelData
                    readonly property color tone: dialog.toneColor(modelData.tone) // qmllint disable unqualified
                    // The tone as text on the box's tint of it.
                    readonly property color boxText: Colors.readableOn(tone, ThemeService.isDarkMode)
                    width: column.width // qmllint disable unqualified
                    implicitHeight: modelData.box ? box.implicitHeight : line.implicitHeight
                    Label {
                        id: line
                        visible: !row.modelData.box
                        width: parent.width
                        text: row.modelData.text
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: row.tone
                        font.bold: row.modelData.bold
                        font.pixelSize: Responsive.bodySize
                    }
                    Rectangle {
                        id: box
                        visible: row.modelData.box
                        width: parent.width
                        implicitHeight: boxContent.implicitHeight + 2 * Responsive.smallPadding
                        radius: 0.5 * Responsive.cardRadius
                        color: Qt.rgba(row.tone.r, row.tone.g, row.tone.b, 0.1)
                        border.width: 1
                        border.color: Qt.rgba(row.tone.r, row.tone.g, row.tone.b, 0.3)
                        Row {
                            id: boxContent
                            x: Responsive.smallPadding
                            width: parent.width - 2 * Responsive.smallPadding
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: Responsive.smallPadding
                            MaterialIcon {
                                id: boxIcon
                                visible: row.modelData.icon !== ""
                                anchors.verticalCenter: parent.verticalCenter
                                name: Icons[row.modelData.icon] ?? ""
                                size: Responsive.smallIconSize
                                color: row.tone
                            }
                            Label {
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - (figure.visible ? figure.width + parent.spacing : 0)
                                       - (boxIcon.visible ? boxIcon.width + parent.spacing : 0)
                                text: row.modelData.text
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: row.boxText
                                font.bold: row.modelData.icon !== ""
                                font.pixelSize: Responsive.bodySize
                            }
                            Label {
                                id: figure
                                visible: text !== ""
                                anchors.verticalCenter: parent.verticalCenter
                                text: row.modelData.figure
                                textFormat: Text.PlainText
                                color: row.boxText
                                font.bold: true
                                font.pixelSize: Responsive.subtitleSize
                            }
                        }
                    }
                }
            }
            Label {
                objectName: "txTrainerResultClosing"
                width: column.width
                text: dialog.outcome.closing
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font.italic: true
                font.pixelSize: dialog.outcome.smallClosing ? Responsive.smallTextSize : Responsive.bodySize
                color: dialog.colours.textSecondary
            }
        }
    }

    footer: Item {
        implicitHeight: actionButton.implicitHeight + 2 * Responsive.mediumPadding
        FilledButton {
            id: actionButton
            objectName: "txTrainerResultButton"
            anchors.centerIn: parent
            width: parent.width - 2 * Responsive.mediumPadding
            text: dialog.outcome.button
            font.capitalization: Font.MixedCase
            font.bold: true
            highlighted: !dialog.outcome.darkButton
            Material.background: dialog.outcome.darkButton ? dialog.colours.accent : undefined
            Material.foreground: dialog.outcome.darkButton ? Colors.white : undefined
            contentItem: Item { // qmllint disable deferred-property-id
                implicitWidth: buttonContent.implicitWidth
                implicitHeight: buttonContent.implicitHeight
                Row {
                id: buttonContent
                anchors.centerIn: parent
                spacing: Responsive.tinyPadding
                MaterialIcon {
                    visible: dialog.outcome.buttonIcon !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    name: Icons[dialog.outcome.buttonIcon] ?? ""
                    size: Responsive.smallIconSize
                    color: Colors.white
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: actionButton.text
                    textFormat: Text.PlainText
                    font: actionButton.font
                    // White on either fill: the deep blue, or the programme's dark accent.
                    color: Colors.white
                }
                }
            }
            onClicked: dialog.outcome.acknowledge()
            Keys.onReturnPressed: dialog.outcome.acknowledge()
            Keys.onEnterPressed: dialog.outcome.acknowledge()
            Keys.onEscapePressed: dialog.outcome.acknowledge()
        }
    }
}

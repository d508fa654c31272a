import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Announce

// The toolbar's audio button: its icon shows whether announcements are on and the engine ready;
// its menu holds the switches, volume, speed, voice choice, a test announcement and the last error.
// The menu takes the keyboard focus when it opens: Up/Down or Tab move through it, Escape closes it.
ToolButton {
    id: root
    objectName: "announcementControls"

    required property AnnouncementControlsState controls
    // The icon's size: the owner's, unless the view that places the button sizes it itself.
    property real iconSize: controls.iconSize
    readonly property real entryHeight: 48

    implicitWidth: Math.max(Responsive.buttonHeight * 0.7, iconSize + 8)
    implicitHeight: Math.max(Responsive.buttonHeight * 0.7, iconSize + 8)
    // An icon alone: its name shows in a tip on focus too.
    ToolTip.visible: hovered || visualFocus
    ToolTip.text: "Announcement Settings"

    FocusRing { shown: root.visualFocus; inside: true }

    contentItem: MaterialIcon {
        objectName: "announcementIcon"
        name: root.controls.voiceActive ? Icons.volumeUp : Icons.volumeOff
        size: root.iconSize
        color: root.controls.iconColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    onClicked: {
        controls.menuOpened()
        menu.open()
    }

    Connections {
        target: root.controls
        function onCloseMenuRequested() { menu.close() }
    }

    LegibleMenu {
        id: menu
        objectName: "announcementMenu"
        y: root.height
        width: 320

        readonly property bool live: root.controls.menuLive

        // 1
        SwitchDelegate {
            id: enableSwitch
            objectName: "enableSwitch"
            focusPolicy: Qt.StrongFocus
            FocusRing { shown: enableSwitch.visualFocus; inside: true }
            width: menu.width
            height: root.entryHeight
            text: "Enable Announcements"
            checked: root.controls.isEnabled
            onToggled: root.controls.toggleEnabled(checked)
        }
        // 2
        SwitchDelegate {
            id: scoresSwitch
            objectName: "scoresSwitch"
            focusPolicy: Qt.StrongFocus
            FocusRing { shown: scoresSwitch.visualFocus; inside: true }
            width: menu.width
            height: root.entryHeight
            enabled: menu.live
            text: "Announce Scores"
            checked: root.controls.service.announceScores
            onToggled: root.controls.changeAnnounceScores(checked)
            contentItem: Column {
                Label { text: "Announce Scores"; font.pixelSize: Responsive.bodySize }
                Label { text: "With clock position"; font.pixelSize: Responsive.captionSize; opacity: 0.8 }
            }
        }
        // 3
        SwitchDelegate {
            id: stagesSwitch
            objectName: "stagesSwitch"
            focusPolicy: Qt.StrongFocus
            FocusRing { shown: stagesSwitch.visualFocus; inside: true }
            width: menu.width
            height: root.entryHeight
            enabled: menu.live
            text: "Announce Stages"
            checked: root.controls.service.announceStages
            onToggled: root.controls.changeAnnounceStages(checked)
            contentItem: Column {
                Label { text: "Announce Stages"; font.pixelSize: Responsive.bodySize }
                Label { text: "Finals, preparation, etc."; font.pixelSize: Responsive.captionSize; opacity: 0.8 }
            }
        }
        // 4
        Item {
            width: menu.width
            height: root.entryHeight
            enabled: menu.live
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                Label { text: "Volume"; font.pixelSize: Responsive.bodySize }
                Slider {
                    id: volumeSlider
                    objectName: "volumeSlider"
                    FocusRing { shown: volumeSlider.visualFocus; inside: true }
                    Layout.fillWidth: true
                    from: 0.0
                    to: 1.0
                    stepSize: 0.1
                    snapMode: Slider.SnapAlways
                    value: root.controls.sliderVolume
                    onMoved: root.controls.changeVolume(Math.round(value * 10) / 10)
                }
                Label { textFormat: Text.PlainText; text: root.controls.volumeLabel; font.pixelSize: Responsive.smallTextSize }
            }
        }
        // 5
        Item {
            width: menu.width
            height: root.entryHeight
            enabled: menu.live
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                Label { text: "Speed"; font.pixelSize: Responsive.bodySize }
                Slider {
                    id: rateSlider
                    objectName: "rateSlider"
                    FocusRing { shown: rateSlider.visualFocus; inside: true }
                    Layout.fillWidth: true
                    from: 0.1
                    to: 1.0
                    stepSize: 0.1
                    snapMode: Slider.SnapAlways
                    value: root.controls.sliderRate
                    onMoved: root.controls.changeRate(Math.round(value * 10) / 10)
                }
                Label { textFormat: Text.PlainText; text: root.controls.rateLabel; font.pixelSize: Responsive.smallTextSize }
            }
        }
        // 6
        Item {
            width: menu.width
            height: root.entryHeight
            Label {
                anchors.verticalCenter: parent.verticalCenter
                x: 16
                text: "Voice Settings"
                font.bold: true
                font.pixelSize: Responsive.bodySize
            }
        }
        // 7
        Item {
            width: menu.width
            height: root.entryHeight
            enabled: menu.live
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                Label { text: "Voice Gender"; font.pixelSize: Responsive.bodySize }
                LegibleComboBox {
                    id: genderBox
                    objectName: "genderBox"
                    ringInside: true
                    Layout.fillWidth: true
                    flat: true
                    model: root.controls.genderOptions
                    textRole: "text"
                    valueRole: "value"
                    currentIndex: root.controls.selectedGenderIndex
                    onActivated: index => root.controls.chooseGender(valueAt(index))
                }
            }
        }
        // 8
        Item {
            width: menu.width
            height: root.entryHeight
            enabled: menu.live
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                Label { text: "Voice Accent"; font.pixelSize: Responsive.bodySize }
                LegibleComboBox {
                    id: accentBox
                    objectName: "accentBox"
                    ringInside: true
                    Layout.fillWidth: true
                    flat: true
                    model: root.controls.accentOptions
                    textRole: "text"
                    valueRole: "value"
                    currentIndex: root.controls.selectedAccentIndex
                    onActivated: index => root.controls.chooseAccent(valueAt(index))
                }
            }
        }
        // 9
        ItemDelegate {
            id: testVoice
            objectName: "testVoice"
            focusPolicy: Qt.StrongFocus
            FocusRing { shown: testVoice.visualFocus; inside: true }
            width: menu.width
            height: root.entryHeight
            enabled: menu.live
            onClicked: root.controls.testVoice()
            contentItem: RowLayout {
                MaterialIcon { name: Icons.playArrow; size: Responsive.iconSize * 0.8 }
                Column {
                    Layout.fillWidth: true
                    Label { text: "Test Voice"; font.pixelSize: Responsive.bodySize }
                    Label { text: "Hear a sample announcement"; font.pixelSize: Responsive.captionSize; opacity: 0.8 }
                }
            }
        }
        // 10: the whole error, on as many lines as it takes, in a red that reads on the menu's paper.
        Item {
            width: menu.width
            height: Math.max(root.entryHeight, errorLine.implicitHeight + 2 * Responsive.tinyPadding)
            Label {
                id: errorLine
                objectName: "errorLine"
                textFormat: Text.PlainText
                x: 16
                width: parent.width - 32
                anchors.verticalCenter: parent.verticalCenter
                wrapMode: Text.Wrap
                text: root.controls.errorLine
                color: menu.Material.theme === Material.Dark ? Colors.exitRed : Colors.deepRed
                font.pixelSize: Responsive.captionSize
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Connection

// The target status box of the toolbar: blue "CONNECTING...", amber "AUTHENTICATING...", green
// with the target's name, deep orange "WRONG TARGET" (with a line under the box naming the target
// at the address and saying that the screen waits for the right one), or red "NOT CONNECTED"; the
// network-mode tag while connected, a data dot and a pulse while data arrives. A tap asks for the
// quick menu (`tapped`, with the box as anchor); a press of ten seconds or more asks, on release,
// for the connection settings' access code. Space or Return on the focused box press it as the
// mouse does, held as long. Under the box, on windows whose shorter side is 600 or more, the
// caption "Target Status".
// The box asks for the room its text needs at the caption's size (`leastWidth`), with the tag under
// the text; given the room for both side by side, the tag stands beside the text. A name scales
// down to fit and is cut only when even that is too narrow (ten body letters' room or more), whole
// then in the tip while the box has the focus.
ColumnLayout {
    id: control
    required property ConnectionControls controls
    readonly property Item box: statusBox
    readonly property real leastWidth: statusBox.Layout.minimumWidth
    signal tapped(Item anchor)

    spacing: Responsive.tinyPadding

    // The ordinary family, for every state but "NOT CONNECTED".
    Label { id: plainText; visible: false }

    Rectangle {
        id: statusBox
        objectName: "targetStatusBox"
        readonly property color fill: control.controls.boxState === ConnectionControls.Connecting ? Colors.modeDirect
                                    : control.controls.boxState === ConnectionControls.Authenticating ? Colors.defaultAmber
                                    : control.controls.boxState === ConnectionControls.Named ? Colors.successGreen
                                    : control.controls.boxState === ConnectionControls.WrongTarget ? Colors.deepOrange : Colors.danger
        readonly property color ink: control.controls.boxState === ConnectionControls.Authenticating ? Colors.textDark : Colors.white
        property real pulse: 1.0
        readonly property bool linkDown: control.controls.boxState === ConnectionControls.NotConnected
                                         || control.controls.boxState === ConnectionControls.WrongTarget
        readonly property bool pulseRunning: control.controls.pulsing && !statusBox.linkDown
        onPulseRunningChanged: if (!pulseRunning) statusBox.pulse = 1.0

        Layout.fillWidth: true
        Layout.minimumWidth: Math.max(Responsive.buttonWidth, statusRow.leastUnder + 2 * Responsive.smallPadding)
        implicitWidth: statusRow.implicitWidth + 2 * Responsive.smallPadding
        implicitHeight: Math.max(Responsive.buttonHeight * 0.8, statusRow.implicitHeight + Responsive.smallPadding)
        radius: Responsive.cardRadius / 2
        color: statusBox.fill
        border.width: control.controls.pulsing ? 2 : 1
        border.color: Qt.darker(statusBox.fill, 1.3)
        opacity: statusBox.pulse
        scale: 0.95 + 0.05 * statusBox.pulse

        // The pulse, `ms` after it started: from 1.0 down to 0.7 in 400 ms and back in 400,
        // eased in and out.
        function pulseAt(ms: real): real {
            const cycle = ms % 800
            const t = cycle < 400 ? cycle / 400 : (800 - cycle) / 400
            const eased = t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t)
            return 1.0 - 0.3 * eased
        }
        // The pulse runs after every message from the target. An animation would draw it at the
        // display's rate, a whole frame each time; stepped thirty times a second it looks the
        // same and a shot's frames are halved.
        Timer {
            property double startedAt: 0
            interval: 33
            repeat: true
            running: statusBox.pulseRunning
            onRunningChanged: if (running) startedAt = Date.now()
            onTriggered: statusBox.pulse = statusBox.pulseAt(Date.now() - startedAt)
        }

        // The network-mode tag follows the text, or stands under it where the box has no room for
        // both side by side (on a phone-sized window always: beside it the box ran past the
        // window's edge).
        GridLayout {
            id: statusRow
            // The text's least room: its width at the caption's size, up to ten body letters'.
            readonly property real textLeast: Math.min(statusText.implicitWidth * Responsive.captionSize / Responsive.bodySize,
                                                       10 * Responsive.bodySize)
            // The spinner or the data dot (its room kept while data comes and goes) and the text at
            // its least; the tag's width.
            readonly property real leadAndText: {
                const lead = control.controls.boxState === ConnectionControls.Connecting ? Responsive.smallIconSize
                           : statusBox.linkDown ? -statusRow.columnSpacing : dataDot.Layout.preferredWidth
                return lead + statusRow.columnSpacing + statusRow.textLeast
            }
            readonly property real tagWidth: control.controls.showModeTag ? modeTag.implicitWidth : 0
            // The row's least width with the tag under the text, and beside it.
            readonly property real leastUnder: Math.max(statusRow.leadAndText, statusRow.tagWidth)
            readonly property real leastBeside: statusRow.leadAndText + (statusRow.tagWidth > 0 ? statusRow.columnSpacing + statusRow.tagWidth : 0)
            readonly property bool tagUnder: Responsive.isPhone || statusBox.width < statusRow.leastBeside + 2 * Responsive.smallPadding
            anchors.centerIn: parent
            width: Math.min(implicitWidth, statusBox.width - 2 * Responsive.smallPadding)
            columnSpacing: Responsive.tinyPadding
            rowSpacing: 0
            BusyIndicator {
                Layout.row: 0
                Layout.column: 0
                visible: control.controls.boxState === ConnectionControls.Connecting && !control.controls.receiving
                running: visible
                Layout.preferredWidth: Responsive.smallIconSize
                Layout.preferredHeight: Responsive.smallIconSize
            }
            Rectangle {
                id: dataDot
                objectName: "targetDataDot"
                Layout.row: 0
                Layout.column: 1
                visible: control.controls.receiving && !statusBox.linkDown
                Layout.preferredWidth: Responsive.tinyPadding * 1.5
                Layout.preferredHeight: Responsive.tinyPadding * 1.5
                radius: width / 2
                color: Colors.white
            }
            Label {
                id: statusText
                objectName: "targetStatusText"
                Layout.row: 0
                Layout.column: 2
                Layout.fillWidth: true
                Layout.maximumWidth: implicitWidth
                // Scaled down to the caption's size in a narrow box; a name too long for that
                // keeps its first letters, whole in the tip while the box has the focus.
                Layout.minimumWidth: statusRow.textLeast
                text: control.controls.boxText
                textFormat: Text.PlainText
                color: statusBox.ink
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: Responsive.captionSize
                elide: Text.ElideRight
                font.pixelSize: Responsive.bodySize
                font.weight: Font.Bold
                font.family: control.controls.boxState === ConnectionControls.NotConnected ? "ArmyBuster" : plainText.font.family
            }
            Rectangle {
                id: modeTag
                objectName: "targetModeTag"
                Layout.row: statusRow.tagUnder ? 1 : 0
                Layout.column: statusRow.tagUnder ? 0 : 3
                Layout.columnSpan: statusRow.tagUnder ? 3 : 1
                Layout.alignment: Qt.AlignHCenter
                visible: control.controls.showModeTag
                implicitWidth: tagRow.implicitWidth + Responsive.tinyPadding * 2
                implicitHeight: tagRow.implicitHeight + Responsive.tinyPadding / 2
                radius: Responsive.tinyPadding
                color: tagIcon.modeColor
                Row {
                    id: tagRow
                    anchors.centerIn: parent
                    spacing: Responsive.tinyPadding / 2
                    NetworkModeIcon {
                        id: tagIcon
                        mode: control.controls.liveModeKey
                        color: Colors.white
                        size: Responsive.smallIconSize * 0.7
                    }
                    Label {
                        textFormat: Text.PlainText
                        text: control.controls.liveModeLabel
                        color: Colors.white
                        font.pixelSize: Responsive.captionSize
                        font.weight: Font.Bold
                    }
                }
            }
        }

        activeFocusOnTab: true
        property bool keyHeld: false
        function isPressKey(event) {
            return event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter
        }
        Keys.onPressed: event => {
            if (!statusBox.isPressKey(event))
                return
            event.accepted = true
            if (!event.isAutoRepeat && !statusBox.keyHeld) {
                statusBox.keyHeld = true
                control.controls.pressStarted()
            }
        }
        Keys.onReleased: event => {
            if (!statusBox.isPressKey(event))
                return
            event.accepted = true
            if (event.isAutoRepeat || !statusBox.keyHeld)
                return
            statusBox.keyHeld = false
            if (!control.controls.pressEnded())
                control.tapped(statusBox)
        }
        onActiveFocusChanged: if (!activeFocus && keyHeld) { keyHeld = false; control.controls.pressEnded() }
        FocusRing { shown: statusBox.activeFocus; targetRadius: statusBox.radius }
        // The target's whole name (and its mode) while the box shows less of them. Its own tip:
        // the shared one reads its text as markup, and the name comes from the target.
        ToolTip {
            id: nameTip
            objectName: "targetNameTip"
            visible: statusBox.activeFocus && (statusText.truncated || (control.controls.showModeTag && Responsive.isPhone))
            text: control.controls.showModeTag ? control.controls.boxText + " (" + control.controls.liveModeLabel + ")"
                                               : control.controls.boxText
            contentItem: Label {
                text: nameTip.text
                textFormat: Text.PlainText
                color: Colors.white
                font.pixelSize: Responsive.bodySize
            }
        }

        MouseArea {
            objectName: "targetStatusArea"
            anchors.fill: parent
            property bool held: false
            onPressed: { held = false; control.controls.pressStarted() }
            onReleased: held = control.controls.pressEnded()
            onCanceled: control.controls.pressEnded()
            onClicked: if (!held) control.tapped(statusBox)
        }
    }

    Label {
        objectName: "targetStatusCaption"
        visible: Math.min(Responsive.windowWidth, Responsive.windowHeight) >= 600
        Layout.alignment: Qt.AlignHCenter
        text: "Target Status"
        color: Colors.grey300
        font.pixelSize: Responsive.captionSize
    }

    Label {
        objectName: "targetStatusDetail"
        textFormat: Text.PlainText
        visible: text !== ""
        // As wide as the box, never widening it: the text wraps instead.
        Layout.fillWidth: true
        Layout.preferredWidth: 0
        text: control.controls.boxDetail
        color: Colors.white
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: Responsive.smallTextSize
        background: Rectangle { color: Colors.deepOrange; radius: Responsive.tinyPadding }
        padding: Responsive.tinyPadding
    }

    Label {
        objectName: "targetAccessMessage"
        textFormat: Text.PlainText
        visible: text !== ""
        Layout.fillWidth: true
        text: control.controls.accessMessage
        color: Colors.white
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: Responsive.smallTextSize
        background: Rectangle { color: Colors.danger; radius: Responsive.tinyPadding }
        padding: Responsive.tinyPadding
    }
}

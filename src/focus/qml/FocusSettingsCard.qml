import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui

// The focus-alert settings: the switch, and while it is on the threshold (20-80 % in steps of 5),
// the alert type (voice, tone, vibrate) and the cooldown (2-15 s in steps of one second). Every
// change, at every movement of a slider, is reported at once with all four values.
Rectangle {
    id: card
    objectName: "focusSettingsCard"
    property bool alertEnabled: false
    property real threshold: 40
    property int mode: 0
    property int cooldownMs: 5000

    signal settingsChanged(bool alertOn, real threshold, int mode, int cooldownMs)

    // The card's own values, taken from the settings once when it is first shown.
    property bool on_: false
    property real threshold_: 40
    property int mode_: 0
    property int cooldown_: 5000
    Component.onCompleted: {
        card.on_ = card.alertEnabled
        card.threshold_ = card.threshold
        card.mode_ = card.mode >= 0 && card.mode <= 2 ? card.mode : 0
        card.cooldown_ = card.cooldownMs
    }
    function notify() {
        card.settingsChanged(card.on_, card.threshold_, card.mode_, card.cooldown_)
    }

    implicitHeight: column.implicitHeight + 2 * Responsive.mediumPadding
    radius: 12
    color: "#1E1E2E"
    border.width: 1
    border.color: card.on_ ? Colors.focusIndigo : Qt.alpha(Colors.grey500, 0.3)

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: Responsive.mediumPadding
        spacing: Responsive.smallPadding

        RowLayout {
            Layout.fillWidth: true
            spacing: Responsive.smallPadding
            MaterialIcon { name: Icons.psychology; color: "#7986CB"; size: Responsive.smallIconSize }
            Label {
                Layout.fillWidth: true
                text: "Focus Threshold Alert"
                color: Colors.white
                font.weight: Font.Bold
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
            LegibleSwitch {
                id: alertSwitch
                objectName: "focusAlertSwitch"
                focus: true
                Accessible.name: "Focus Threshold Alert"
                checked: card.on_
                onToggled: {
                    card.on_ = alertSwitch.checked
                    card.notify()
                }
                FocusRing { shown: alertSwitch.visualFocus }
            }
        }

        ColumnLayout {
            objectName: "focusAlertDetails"
            visible: card.on_
            Layout.fillWidth: true
            spacing: Responsive.tinyPadding

            Label { text: "Alert when focus drops below:"; color: Colors.grey300; font.pixelSize: Responsive.smallTextSize }
            RowLayout {
                Layout.fillWidth: true
                Label { text: "20%"; color: Colors.grey400; font.pixelSize: Responsive.captionSize }
                Slider {
                    id: thresholdSlider
                    objectName: "focusThresholdSlider"
                    Layout.fillWidth: true
                    Accessible.name: "Alert threshold " + Math.round(value) + "%"
                    from: 20
                    to: 80
                    stepSize: 5
                    snapMode: Slider.SnapAlways
                    value: card.threshold_
                    onMoved: {
                        card.threshold_ = thresholdSlider.value
                        card.notify()
                    }
                    FocusRing { shown: thresholdSlider.visualFocus }
                    ToolTip {
                        parent: thresholdSlider.handle
                        visible: thresholdSlider.pressed
                        text: Math.round(thresholdSlider.value) + "%"
                    }
                }
                Label { text: "80%"; color: Colors.grey400; font.pixelSize: Responsive.captionSize }
            }
            Label {
                textFormat: Text.PlainText
                objectName: "focusThresholdText"
                Layout.alignment: Qt.AlignHCenter
                text: Math.round(card.threshold_) + "%"
                color: Colors.white
                font.weight: Font.Bold
                font.pixelSize: 16
            }

            Label { text: "Alert type:"; color: Colors.grey300; font.pixelSize: Responsive.smallTextSize }
            RowLayout {
                Layout.fillWidth: true
                spacing: Responsive.tinyPadding
                Repeater {
                    model: [
                        { label: "Voice", icon: Icons.recordVoiceOver },
                        { label: "Tone", icon: Icons.musicNote },
                        { label: "Vibrate", icon: Icons.vibration }
                    ]
                    delegate: AbstractButton {
                        id: chip
                        required property var modelData
                        required property int index
                        readonly property bool selected: card.mode_ === chip.index // qmllint disable unqualified
                        objectName: "focusModeChip" + chip.modelData.label
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        implicitHeight: implicitContentHeight + Responsive.smallPadding
                        Accessible.name: chip.modelData.label
                        Accessible.checked: chip.selected
                        onClicked: {
                            card.mode_ = chip.index // qmllint disable unqualified
                            card.notify()
                        }
                        background: Rectangle {
                            radius: 8
                            color: chip.selected ? Qt.alpha(Colors.focusIndigo, 0.3) : "transparent"
                            border.width: 1
                            border.color: chip.selected ? Colors.focusIndigo : Qt.alpha(Colors.grey500, 0.3)
                            FocusRing { shown: chip.visualFocus }
                        }
                        contentItem: RowLayout {
                                spacing: 2
                                MaterialIcon {
                                    name: chip.modelData.icon
                                    color: chip.selected ? "#7986CB" : Colors.grey500
                                    size: Responsive.smallIconSize
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    text: chip.modelData.label
                                    color: chip.selected ? Colors.white : Colors.grey500
                                    font.weight: chip.selected ? Font.Bold : Font.Normal
                                    font.pixelSize: Responsive.captionSize
                                }
                        }
                    }
                }
            }

            Label {
                textFormat: Text.PlainText
                objectName: "focusCooldownText"
                text: "Cooldown: " + Math.round(card.cooldown_ / 1000) + " seconds"
                color: Colors.grey300
                font.pixelSize: Responsive.smallTextSize
            }
            RowLayout {
                Layout.fillWidth: true
                Label { text: "2s"; color: Colors.grey400; font.pixelSize: Responsive.captionSize }
                Slider {
                    id: cooldownSlider
                    objectName: "focusCooldownSlider"
                    Layout.fillWidth: true
                    Accessible.name: "Cooldown " + Math.round(value / 1000) + " seconds"
                    from: 2000
                    to: 15000
                    stepSize: 1000
                    snapMode: Slider.SnapAlways
                    value: card.cooldown_
                    onMoved: {
                        card.cooldown_ = Math.round(cooldownSlider.value)
                        card.notify()
                    }
                    FocusRing { shown: cooldownSlider.visualFocus }
                    ToolTip {
                        parent: cooldownSlider.handle
                        visible: cooldownSlider.pressed
                        text: Math.round(cooldownSlider.value / 1000) + "s"
                    }
                }
                Label { text: "15s"; color: Colors.grey400; font.pixelSize: Responsive.captionSize }
            }
        }
    }
}

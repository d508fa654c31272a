import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Shell
import Tarvex.Ui

// The range-safety rules the user must read (scroll nearly to the end) and accept before the first
// use; a line under the rules says what unlocks the box. Fixed colours: it does not follow
// the light/dark choice. From the keyboard: the rules have the focus at first and scroll with the
// usual keys; Tab goes on to the box and CONTINUE.
Page {
    id: page
    objectName: "safetyGuidelinesScreen"

    required property SafetyGuidelinesState safety

    signal continued()
    // The acceptance could not be stored: `text` says so (shown over the player list that follows).
    signal storeFailed(string text)

    readonly property bool phone: Responsive.isPhone
    readonly property real outer: phone ? Responsive.tinyPadding : Responsive.mediumPadding
    readonly property real gap: phone ? Responsive.tinyPadding : Responsive.smallPadding

    // The rules: sections of rules, each rule a heading and its bullet lines.
    readonly property var sections: [
        { heading: "Mandatory Safety Rules", rules: [
            { heading: "1. Always treat every gun as if it were loaded", bullets: [
                "Keep the muzzle pointed in a safe direction at all times",
                "Never point your air pistol or rifle at another person" ] },
            { heading: "2. Trigger discipline", bullets: [
                "Keep your finger off the trigger until ready to shoot",
                "Only place your finger on the trigger when in position and ready to fire" ] },
            { heading: "3. Equipment safety", bullets: [
                "Ensure your air pistol/rifle is in proper working condition",
                "Use only appropriate ammunition for your specific air gun",
                "Guns must be unloaded and have actions open when not on firing line" ] } ] },
        { heading: "Equipment Safety", rules: [
            { heading: "Proper Equipment Care", bullets: [
                "Ensure adequate backstop behind your Tarvex target system",
                "Store air guns and ammunition separately when not in use",
                "Install proper backstops that can fully stop pellets/BBs" ] } ] },
        { heading: "Range Safety", rules: [
            { heading: "Range Conduct", bullets: [
                "Always follow Range Officer commands immediately",
                "Stop shooting immediately upon the \"STOP\" or \"CEASE FIRE\" command",
                "Keep spectators behind the firing line at all times",
                "Be aware of your target and what lies beyond it" ] } ] }
    ]

    Connections {
        target: page.safety
        function onStoreFailed(text) { page.storeFailed(text) }
        function onReplaceWithPlayerList() { page.continued() }
    }

    background: Rectangle { color: Colors.slate }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: page.outer
        spacing: page.gap

        Label {
            objectName: "safetyHeading"
            Layout.fillWidth: true
            text: "SAFETY GUIDELINES"
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Colors.white
            font.family: "Courier"
            font.pixelSize: Math.floor(page.phone ? Responsive.titleSize : Responsive.titleSize * 1.3)
            font.weight: Font.Black
            font.letterSpacing: 2
        }

        Rectangle {
            id: card
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: Qt.rgba(1, 1, 1, 240 / 255)
            radius: Responsive.cardRadius
            clip: true

            KeyScrollFlickable {
                id: rules
                objectName: "safetyRules"
                anchors.fill: parent
                anchors.margins: Responsive.smallPadding
                contentHeight: rulesColumn.implicitHeight
                focus: true
                // The rules end inside the card's padding, clear of its rounded corners; the ring
                // stands in that padding, off the first line.
                clip: true
                ringInside: false

                function report() {
                    if (height > 0 && contentHeight > height)
                        page.safety.onScroll(contentY, contentHeight - height)
                }
                onContentYChanged: report()
                // Rules that fit without scrolling count as read once the layout has settled.
                onHeightChanged: fitCheck.restart()
                onContentHeightChanged: fitCheck.restart()
                Timer {
                    id: fitCheck
                    interval: 250
                    onTriggered: {
                        if (rules.height > 0 && rules.contentHeight > 0 && rules.contentHeight <= rules.height)
                            page.safety.onScroll(0, 0)
                    }
                }

                Column {
                    id: rulesColumn
                    width: rules.width
                    spacing: Responsive.tinyPadding

                    Repeater {
                        model: page.sections
                        delegate: Column {
                            id: section
                            required property var modelData
                            required property int index
                            width: rulesColumn.width // qmllint disable unqualified
                            spacing: Responsive.tinyPadding

                            Rectangle {
                                visible: section.index > 0
                                width: parent.width
                                height: 1
                                color: Colors.divider
                            }
                            Text {
                                textFormat: Text.PlainText
                                width: parent.width
                                text: section.modelData.heading
                                wrapMode: Text.Wrap
                                color: Colors.slate
                                font.pixelSize: Responsive.subtitleSize
                                font.weight: Font.ExtraBold
                                font.letterSpacing: 0.5
                            }
                            Repeater {
                                model: section.modelData.rules
                                delegate: Column {
                                    id: rule
                                    required property var modelData
                                    width: section.width // qmllint disable unqualified
                                    spacing: Responsive.tinyPadding / 2

                                    Text {
                                        textFormat: Text.PlainText
                                        width: parent.width
                                        text: rule.modelData.heading
                                        wrapMode: Text.Wrap
                                        color: Colors.slate
                                        font.pixelSize: Responsive.bodySize
                                        font.weight: Font.Bold
                                    }
                                    Repeater {
                                        model: rule.modelData.bullets
                                        delegate: Row {
                                            id: bullet
                                            required property string modelData
                                            width: rule.width // qmllint disable unqualified
                                            Text {
                                                id: mark
                                                text: "• "
                                                color: Colors.slate
                                                font.pixelSize: Responsive.smallSize
                                                font.weight: Font.Bold
                                            }
                                            Text {
                                                textFormat: Text.PlainText
                                                width: bullet.width - mark.width
                                                text: bullet.modelData
                                                wrapMode: Text.Wrap
                                                color: Qt.rgba(0, 0, 0, 0.87)
                                                font.pixelSize: Responsive.smallSize
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }

                    Item { width: 1; height: Responsive.tinyPadding }

                    // The disclaimer box: a light grey gradient with a soft shadow.
                    Item {
                        width: rulesColumn.width
                        height: disclaimer.implicitHeight + 4
                        Rectangle {
                            x: 2; y: 3
                            width: parent.width - 2
                            height: parent.height - 3
                            radius: Responsive.cardRadius * 0.75
                            color: Qt.rgba(0, 0, 0, 0.12)
                        }
                        Rectangle {
                            id: disclaimer
                            width: parent.width - 2
                            implicitHeight: disclaimerColumn.implicitHeight + 2 * Responsive.smallPadding
                            radius: Responsive.cardRadius * 0.75
                            gradient: Gradient {
                                GradientStop { position: 0; color: Colors.disclaimerTop }
                                GradientStop { position: 1; color: Colors.disclaimerBottom }
                            }
                            Column {
                                id: disclaimerColumn
                                anchors.fill: parent
                                anchors.margins: Responsive.smallPadding
                                spacing: Responsive.tinyPadding
                                Text {
                                    width: parent.width
                                    text: "LIABILITY DISCLAIMER"
                                    wrapMode: Text.Wrap
                                    horizontalAlignment: Text.AlignHCenter
                                    color: Colors.slate
                                    font.family: "Times New Roman"
                                    font.pixelSize: Math.floor(Responsive.subtitleSize * 1.3)
                                    font.weight: Font.Black
                                    font.letterSpacing: 1
                                }
                                Text {
                                    width: parent.width
                                    text: "By proceeding, you acknowledge that you have read, understood, and will comply with these safety guidelines."
                                    wrapMode: Text.Wrap
                                    horizontalAlignment: Text.AlignHCenter
                                    color: Colors.slate
                                    font.family: "Arial"
                                    font.pixelSize: Responsive.smallSize
                                    font.italic: true
                                    lineHeight: 1.4
                                }
                            }
                        }
                    }
                }
            }
        }

        // What unlocks the box: nothing else on the page tells why it is grey. Shown throughout, so
        // that the rules' card keeps its height when the box unlocks.
        Label {
            objectName: "safetyScrollHint"
            Layout.fillWidth: true
            text: "The box below unlocks once the rules are scrolled to their end."
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Colors.white
            font.pixelSize: Responsive.smallSize
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: acceptBox.implicitHeight + Responsive.tinyPadding
            color: Colors.white
            radius: Responsive.cardRadius
            Material.theme: Material.Light
            Material.accent: Colors.slate

            CheckBox {
                id: acceptBox
                objectName: "acceptGuidelinesBox"
                anchors.fill: parent
                anchors.leftMargin: Responsive.tinyPadding
                // The ring belongs to the box, so that it is the box's mark of the focus.
                FocusRing {
                    shown: acceptBox.visualFocus
                    targetRadius: Responsive.cardRadius
                }
                text: "I have read and accept the safety guidelines"
                enabled: page.safety.hasScrolledToEnd
                checked: page.safety.accepted
                onToggled: page.safety.setAccepted(checked)
                contentItem: Text {
                    textFormat: Text.PlainText
                    leftPadding: acceptBox.indicator.width + acceptBox.spacing
                    verticalAlignment: Text.AlignVCenter
                    text: acceptBox.text
                    wrapMode: Text.Wrap
                    // Still legible while locked: it says what unlocks it.
                    color: acceptBox.enabled ? Colors.slate : Colors.grey600
                    font.family: "Verdana"
                    font.pixelSize: Math.floor(Responsive.bodySize * 1.1)
                    font.weight: Font.ExtraBold
                }
            }
        }

        Button {
            id: continueButton
            objectName: "continueButton"
            Layout.fillWidth: true
            Layout.preferredHeight: Responsive.buttonHeight
            enabled: page.safety.accepted
            onClicked: page.safety.continuePressed()
            FocusRing {
                shown: continueButton.visualFocus
                targetRadius: Responsive.cardRadius / 2
            }
            // Locked, it is an outline on the page with light text: plainly not ready, still legible.
            background: Rectangle {
                radius: Responsive.cardRadius / 2
                color: continueButton.enabled ? Colors.white : Qt.rgba(1, 1, 1, 0.12)
                border.width: continueButton.enabled ? 0 : 1
                border.color: Qt.rgba(1, 1, 1, 0.35)
            }
            contentItem: Text {
                text: "CONTINUE"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: continueButton.enabled ? Colors.slate : Colors.grey300
                font.family: "Impact"
                font.pixelSize: Math.floor(Responsive.bodySize * 1.2)
                font.weight: Font.Black
                font.letterSpacing: 1.5
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui

// The card that opens when a new position's sighting begins: the running-timer banner, the
// position just finished, the position to change to, and Skip Sighting / Start Sighting. It holds
// no state: it shows what it is given and reports the two presses. Tab and Shift+Tab go between
// its two buttons and never leave the card; `defaultControl` is Start Sighting, which the
// ScreenPrompt round the card gives the keyboard as it shows.
Rectangle {
    id: prompt
    required property string positionName
    required property color positionColor
    // Empty for the first position.
    property string previousPositionName
    property int shotsCompleted

    signal startSighting()
    signal skipSighting()

    readonly property Item defaultControl: startButton

    readonly property string displayFont: "Iceland"

    implicitWidth: Math.min(Responsive.buttonWidth * 4, Responsive.windowWidth - 2 * Responsive.mediumPadding)
    implicitHeight: column.implicitHeight
    color: Colors.white
    radius: Responsive.cardRadius
    border.width: 3
    border.color: prompt.positionColor

    Rectangle {
        // The soft shadow.
        z: -1
        anchors.fill: parent
        anchors.margins: -Responsive.tinyPadding
        radius: prompt.radius + Responsive.tinyPadding
        color: Colors.darkPanel
        opacity: 0.25
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 3
        spacing: Responsive.smallPadding

        Rectangle {
            objectName: "timerBanner"
            Layout.fillWidth: true
            implicitHeight: bannerRow.implicitHeight + 2 * Responsive.smallPadding
            // Deep enough under the banner's white text.
            color: Colors.deepOrange
            // Rounded at the top with the card, square where the card's content begins.
            radius: prompt.radius - 3
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: parent.radius
                color: parent.color
            }
            Row {
                id: bannerRow
                anchors.centerIn: parent
                spacing: Responsive.tinyPadding
                MaterialIcon { name: Icons.timer; size: Responsive.smallIconSize; color: Colors.white }
                Label {
                    text: "Timer is running!"
                    color: Colors.white
                    font.family: prompt.displayFont
                    font.bold: true
                    font.pixelSize: Responsive.bodySize
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }

        Rectangle {
            objectName: "completedBox"
            visible: prompt.previousPositionName.length > 0
            Layout.fillWidth: true
            Layout.leftMargin: Responsive.mediumPadding
            Layout.rightMargin: Responsive.mediumPadding
            implicitHeight: completedRow.implicitHeight + 2 * Responsive.smallPadding
            radius: 0.5 * Responsive.cardRadius
            color: Colors.successLight
            Row {
                id: completedRow
                anchors.centerIn: parent
                spacing: Responsive.tinyPadding
                MaterialIcon { name: Icons.checkCircle; size: Responsive.smallIconSize; color: Colors.successGreen }
                Label {
                    objectName: "completedText"
                    textFormat: Text.PlainText
                    text: prompt.previousPositionName + ": " + prompt.shotsCompleted + " shots completed"
                    color: Colors.successGreen
                    font.family: prompt.displayFont
                    font.pixelSize: Responsive.bodySize
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }

        Row {
            Layout.alignment: Qt.AlignHCenter
            spacing: Responsive.smallPadding
            MaterialIcon {
                name: Icons.swapHoriz
                size: Responsive.iconSize
                color: prompt.positionColor
                anchors.verticalCenter: parent.verticalCenter
            }
            Label {
                objectName: "changeText"
                textFormat: Text.PlainText
                text: "Change to " + prompt.positionName
                color: prompt.positionColor
                font.family: prompt.displayFont
                font.bold: true
                font.pixelSize: Responsive.titleSize
                anchors.verticalCenter: parent.verticalCenter
            }
        }

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Sighting Phase"
            color: Colors.grey600
            font.family: prompt.displayFont
            font.pixelSize: Responsive.subtitleSize
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: Responsive.mediumPadding
            Layout.rightMargin: Responsive.mediumPadding
            spacing: Responsive.smallPadding

            Button {
                id: skipButton
                objectName: "skipSightingButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                flat: true
                font.capitalization: Font.MixedCase
                KeyNavigation.tab: startButton
                KeyNavigation.backtab: startButton
                FocusRing { shown: skipButton.visualFocus; inside: true }
                contentItem: Row {
                    spacing: Responsive.tinyPadding
                    MaterialIcon { name: Icons.skipNext; size: Responsive.smallIconSize; color: Colors.grey600 }
                    Label { text: "Skip Sighting"; color: Colors.grey600; font.pixelSize: Responsive.bodySize }
                }
                background: Rectangle {
                    radius: 0.5 * Responsive.cardRadius
                    color: "transparent"
                    border.color: Colors.grey500
                    border.width: 1
                }
                onClicked: prompt.skipSighting()
            }
            Button {
                id: startButton
                objectName: "startSightingButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                font.capitalization: Font.MixedCase
                KeyNavigation.tab: skipButton
                KeyNavigation.backtab: skipButton
                FocusRing { shown: startButton.visualFocus; inside: true }
                contentItem: Row {
                    spacing: Responsive.tinyPadding
                    MaterialIcon { name: Icons.visibility; size: Responsive.smallIconSize; color: Colors.white }
                    Label { text: "Start Sighting"; color: Colors.white; font.pixelSize: Responsive.bodySize }
                }
                background: Rectangle {
                    radius: 0.5 * Responsive.cardRadius
                    color: prompt.positionColor
                }
                onClicked: prompt.startSighting()
            }
        }

        Label {
            Layout.fillWidth: true
            Layout.leftMargin: Responsive.mediumPadding
            Layout.rightMargin: Responsive.mediumPadding
            Layout.bottomMargin: Responsive.mediumPadding
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Shoot sighting shots to adjust, then tap \"Start Match\" when ready"
            color: Colors.grey600
            font.family: prompt.displayFont
            font.pixelSize: Responsive.captionSize
        }
    }
}

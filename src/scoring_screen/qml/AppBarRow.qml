import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.ScoringScreen

// The top row of the scoring screen's bars: Mode, the swelling logo, the parts' controls (the
// connection wing's badge), the theme, Help, the clock, the host battery and Exit, on a slate strip. Each action takes the
// keyboard's focus and Space or Return as it takes a tap.
Rectangle {
    id: bar
    objectName: "appBarRow"
    required property AppBar appBar
    property bool competitionActive: false
    // The app bar's controls of the parts that joined the screen ({ panel, state } each), and the
    // screen they are given.
    property var partControls: []
    property var screen: null
    readonly property bool phone: Responsive.isPhone

    signal modeRequested()
    signal contactRequested()
    signal helpRequested()
    signal exitRequested()

    // The logo's scale `ms` into its 12 s swell.
    function swellScale(ms: real): real {
        const eased = t => t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t)
        if (ms < 4000)
            return 1 + 0.05 * eased(ms / 4000)
        if (ms < 5000)
            return 1.05
        if (ms < 11000)
            return 1.05 - 0.05 * eased((ms - 5000) / 6000)
        return 1
    }

    implicitHeight: phone ? 42 : 1.2 * Responsive.buttonHeight
    color: Colors.slate

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Responsive.tinyPadding
        anchors.rightMargin: Responsive.tinyPadding
        spacing: 0.7 * Responsive.tinyPadding

        AppBarAction {
            id: modeAction
            objectName: "modeButton"
            actionable: !bar.competitionActive
            onActivated: bar.modeRequested()
            readonly property color tint: bar.competitionActive ? Qt.rgba(1, 1, 1, 80 / 255) : Colors.white
            Column {
                MaterialIcon { name: Icons.swapHoriz; size: Responsive.smallIconSize * 0.8; color: modeAction.tint; anchors.horizontalCenter: parent.horizontalCenter }
                Text { text: "Mode"; color: modeAction.tint; font.pixelSize: Responsive.captionSize * 0.8 }
            }
        }

        // The room between the bar's actions, with the logo in its middle.
        Item {
            id: logoSlot
            Layout.fillWidth: true
            Layout.fillHeight: true
            // The wordmark goes when the logo at its largest would not keep a small padding
            // from its neighbours.
            readonly property bool roomForWordmark:
                width >= 1.05 * (wordmark.implicitWidth + logo.spacing + mark.width) + 2 * Responsive.smallPadding
            // The logo, which opens the contact dialog: a Tab stop of the logo's size, so that its
            // ring goes round what it marks.
            Item {
                id: logoArea
                objectName: "appBarLogoArea"
                anchors.centerIn: parent
                width: logo.width * logo.scale
                height: logo.height * logo.scale
                activeFocusOnTab: true
                // The logo says whose it is, not what it does: that shows in a tip.
                Accessible.name: "Contact Information"
                ToolTip.visible: logoArea.activeFocus
                ToolTip.text: logoArea.Accessible.name
                Keys.onPressed: event => {
                    if (event.key !== Qt.Key_Space && event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
                        return
                    event.accepted = true
                    if (!event.isAutoRepeat)
                        bar.contactRequested()
                }
                FocusRing { shown: logoArea.activeFocus; targetRadius: 0.5 * Responsive.cardRadius }
                Row {
                    id: logo
                    objectName: "appBarLogo"
                    anchors.centerIn: parent
                    spacing: 0.5 * Responsive.smallPadding
                    // Swells to 105 % and back once every 12 s: up over 4 s, held 1 s, down over 6 s,
                    // held 1 s, eased in and out. Not animated frame by frame: every frame the window
                    // draws costs a whole render, and a frame on its way when a shot arrives holds the
                    // shot's own frame back. The scale is looked at ten times a second (the app bar's
                    // swell, on the screen's clock) and moves in levels of one pixel of the logo's
                    // width (half a pixel at each edge), so the window draws a frame only when the
                    // logo's size visibly changes: about 20 in the 12 s.
                    readonly property int swellLevels: Math.max(1, Math.round(0.05 * implicitWidth))
                    scale: 1 + Math.round((bar.swellScale(bar.appBar.swellMs) - 1) / 0.05 * swellLevels)
                               * 0.05 / swellLevels
                    Text {
                        id: wordmark
                        objectName: "appBarWordmark"
                        text: "TARVEX"
                        visible: logoSlot.roomForWordmark
                        color: Colors.white
                        font.family: "ArmyBuster"
                        font.bold: true
                        font.letterSpacing: 0.8
                        font.pixelSize: 1.2 * Responsive.subtitleSize
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    // The logo image is an asset still to come; the target mark stands for it.
                    MaterialIcon {
                        id: mark
                        name: Icons.gpsFixed
                        size: Responsive.iconSize
                        color: Colors.white
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                TapHandler { onTapped: bar.contactRequested() }
            }
        }

        // The controls of the parts that joined the screen, each behind its own guard.
        Repeater {
            model: bar.partControls
            delegate: GuardedLoader {
                required property var modelData
                source: modelData.panel
                properties: ({ part: modelData.state, screen: bar.screen })
            }
        }

        AppBarAction {
            objectName: "themeToggleFrame"
            padding: 0
            actionable: true
            takesTaps: false
            onActivated: ThemeService.pressToggleButton()
            tip: ThemeService.toggleTooltip
            ThemeToggleButton { iconSize: 0.9 * Responsive.smallIconSize; iconColor: Colors.white }
        }

        AppBarAction {
            objectName: "helpButton"
            actionable: true
            onActivated: bar.helpRequested()
            Accessible.name: "Help"
            tip: bar.phone ? "Help" : ""
            Row {
                spacing: Responsive.tinyPadding
                MaterialIcon { name: Icons.menuBook; size: Responsive.smallIconSize * 0.8; color: Colors.white }
                Text { visible: !bar.phone; text: "Help"; color: Colors.white; font.pixelSize: Responsive.captionSize; anchors.verticalCenter: parent.verticalCenter }
            }
        }

        Rectangle {
            objectName: "appBarClock"
            visible: !bar.phone
            radius: 0.5 * Responsive.cardRadius
            color: Colors.white
            implicitWidth: clockText.implicitWidth + 2 * Responsive.smallPadding
            implicitHeight: clockText.implicitHeight + Responsive.tinyPadding
            Text {
                id: clockText
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: bar.appBar.clockText
                color: Colors.slate
                font.bold: true
                font.pixelSize: Responsive.captionSize
            }
        }

        AppBarAction {
            visible: bar.appBar.battery.present
            BatteryIndicator { battery: bar.appBar.battery }
        }

        AppBarAction {
            objectName: "exitButton"
            Accessible.name: "Exit App"
            actionable: true
            onActivated: bar.exitRequested()
            tip: "Exit App"
            MaterialIcon { name: Icons.close; size: Responsive.smallIconSize * 0.8; color: Colors.white }
        }
    }
}

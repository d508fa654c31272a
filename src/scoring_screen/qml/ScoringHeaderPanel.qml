import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tarvex.Ui
import Tarvex.ScoringScreen

// The scoring header at the top of the score column: the display switches, who shoots (with the
// programme's badge) and how far the match has come, and the match's key figure (the total, or
// the programme's own). A programme's live panel comes just below, with its panel. A thin border
// closes it.
Rectangle {
    id: panel
    required property ScoringHeader header
    required property ScreenLayout layout
    readonly property var colours: ThemeService.homeScreenColors
    readonly property bool phone: Responsive.isPhone

    implicitHeight: column.implicitHeight + Responsive.tinyPadding
    // Its own ground: the theme's surface behind its texts.
    color: panel.colours.surface

    function toneColor(tone, fallback) {
        switch (tone) {
        case ScoringHeader.Good: return Colors.stageGreen
        case ScoringHeader.Bad: return Colors.danger
        case ScoringHeader.Warning: return Colors.competitionOrange
        default: return fallback
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: panel.colours.border
    }

    Column {
        id: column
        width: parent.width
        spacing: 0

        // The switch row: right-aligned, shrunk as a whole only where the width asks it.
        Item {
            id: switchBand
            width: parent.width
            readonly property real fit: Math.min(1.0, width / Math.max(1, switchRow.implicitWidth))
            height: switchRow.implicitHeight * fit
            Row {
                id: switchRow
                objectName: "headerSwitchRow"
                anchors.right: parent.right
                anchors.top: parent.top
                transformOrigin: Item.TopRight
                scale: switchBand.fit
                spacing: Responsive.tinyPadding

                HeaderSwitch {
                    objectName: "decimalSwitch"
                    visible: panel.header.showScoreSwitches
                    label: panel.header.decimalLabel
                    checked: panel.header.useDecimal
                    accent: Colors.slate
                    onToggled: (on) => panel.header.setUseDecimal(on)
                }
                HeaderSwitch {
                    objectName: "totalsSwitch"
                    visible: panel.header.showScoreSwitches
                    label: "Totals"
                    checked: panel.layout.showTotals
                    accent: Colors.slate
                    onToggled: (on) => panel.layout.setShowTotals(on)
                }
                HeaderSwitch {
                    objectName: "analysisSwitch"
                    label: "Analysis"
                    checked: panel.layout.showAnalysis
                    accent: Colors.freeGreen
                    onToggled: (on) => panel.layout.setShowAnalysis(on)
                }
                HeaderSwitch {
                    objectName: "followThroughSwitch"
                    visible: panel.header.followThroughVisible
                    label: panel.header.followThroughLabel
                    labelColor: panel.header.followThroughOn ? Colors.followThroughOrange : panel.colours.textPrimary
                    labelBold: panel.header.followThroughOn
                    checked: panel.header.followThroughOn
                    accent: Colors.followThroughOrange
                    onToggled: (on) => panel.header.setFollowThrough(on)
                }
            }
        }

        // Who shoots and how far the match has come, beside the key figure.
        Item {
            width: parent.width
            height: Math.max(identity.implicitHeight, scoreBlock.implicitHeight)

            Row {
                id: identity
                anchors.left: parent.left
                anchors.right: scoreBlock.left
                anchors.rightMargin: Responsive.tinyPadding
                anchors.verticalCenter: parent.verticalCenter
                spacing: Responsive.tinyPadding

                Rectangle {
                    id: avatar
                    objectName: "headerAvatar"
                    visible: panel.header.hasPlayer
                    anchors.verticalCenter: parent.verticalCenter
                    width: (panel.phone ? 1.5 : 3) * Responsive.iconSize
                    height: width
                    radius: width / 2
                    color: Colors.accent
                    MaterialIcon {
                        anchors.centerIn: parent
                        name: Icons.person
                        size: 0.7 * avatar.width
                        color: Colors.white
                    }
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: identity.width - (avatar.visible ? avatar.width + identity.spacing : 0)
                    Label {
                        objectName: "headerName"
                        textFormat: Text.PlainText
                        width: parent.width
                        elide: Text.ElideRight
                        text: panel.header.nameText
                        color: panel.colours.textPrimary
                        font.family: "Redemption"
                        font.italic: true
                        font.bold: true
                        font.pixelSize: 0.9 * Responsive.subtitleSize
                    }
                    // The programme's badge, while it shows one.
                    GuardedLoader {
                        objectName: "headerBadgeSlot"
                        readonly property bool shown: panel.header.badgeVisible
                        visible: shown
                        width: parent.width
                        height: shown ? implicitHeight : 0
                        source: panel.header.programme.headerBadge
                        properties: ({ programme: panel.header.programme.state })
                    }
                    Label {
                        objectName: "headerShots"
                        textFormat: Text.PlainText
                        visible: panel.header.shotsVisible
                        width: parent.width
                        elide: Text.ElideRight
                        text: panel.header.shotsText
                        color: panel.colours.textSecondary
                        font.pixelSize: Responsive.captionSize
                    }
                }
            }

            Column {
                id: scoreBlock
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                Label {
                    objectName: "totalText"
                    textFormat: Text.PlainText
                    anchors.right: parent.right
                    text: panel.header.scoreLine
                    color: panel.toneColor(panel.header.scoreTone, panel.colours.textPrimary)
                    font.bold: true
                    font.pixelSize: (panel.header.compactScoreLine ? 0.85 : 1)
                                    * (panel.phone ? 0.9 * Responsive.subtitleSize : 1.2 * Responsive.titleSize)
                }
                Label {
                    objectName: "scoreCaption"
                    textFormat: Text.PlainText
                    anchors.right: parent.right
                    text: panel.header.scoreCaption
                    color: panel.toneColor(panel.header.captionTone, panel.colours.textSecondary)
                    font.weight: panel.header.captionBold ? Font.Bold : Font.DemiBold
                    font.pixelSize: Responsive.captionSize
                }
            }
        }
    }
}

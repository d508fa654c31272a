import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.ScoringScreen

// The finals panel under the scoring header: where the final stands ("Sighting", "Series 2",
// the elimination's series and shot), and in a three-positions final the position chip beside
// the final's phase line.
Rectangle {
    id: panel
    required property FinalsDisplay finals
    required property PositionsDisplay positions

    visible: finals.finalsPanelVisible
    implicitHeight: visible ? Math.max(line.implicitHeight, chip.visible ? chip.implicitHeight : 0) + Responsive.smallPadding : 0
    radius: 0.6 * Responsive.cardRadius
    color: ThemeService.homeScreenColors.surfaceVariant
    border.width: 1
    border.color: ThemeService.homeScreenColors.border

    Row {
        anchors.fill: parent
        anchors.leftMargin: Responsive.smallPadding
        anchors.rightMargin: Responsive.smallPadding
        spacing: Responsive.smallPadding

        PositionIndicator3PCompact {
            id: chip
            objectName: "finalsPositionChip"
            anchors.verticalCenter: parent.verticalCenter
            visible: panel.finals.finalsPanelShowsChip
            label: panel.positions.chipLabel
            chipColor: panel.positions.chipColor
            showsCount: panel.positions.chipShowsCount
            countText: panel.positions.chipCountText
        }
        Label {
            id: line
            objectName: "finalsLine"
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - (chip.visible ? chip.width + parent.spacing : 0)
            elide: Text.ElideRight
            text: panel.finals.finalsLine
            // The palette's text: slate would vanish on the dark palette.
            color: ThemeService.homeScreenColors.textPrimary
            font.weight: Font.DemiBold
            font.pixelSize: Responsive.bodySize
        }
    }
}

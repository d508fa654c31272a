import QtQuick
import Tarvex.Ui
import Tarvex.ScoringScreen

// The three-positions qualification's row of the score column: the progress bar, then the chip.
Row {
    id: row
    objectName: "threePositionsRow"

    required property PositionsDisplay positions

    visible: row.positions.progressVisible
    spacing: Responsive.tinyPadding
    PositionProgressBar {
        anchors.verticalCenter: parent.verticalCenter
        width: row.width - (chip.visible ? chip.width + row.spacing : 0)
        segments: row.positions.progressSegments
        progressText: row.positions.progressText
    }
    PositionIndicator3PCompact {
        id: chip
        anchors.verticalCenter: parent.verticalCenter
        visible: row.positions.chipVisible
        label: row.positions.chipLabel
        chipColor: row.positions.chipColor
        showsCount: row.positions.chipShowsCount
        countText: row.positions.chipCountText
    }
}

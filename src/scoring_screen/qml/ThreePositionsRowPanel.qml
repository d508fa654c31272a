import QtQuick
import Tarvex.Ui
import Tarvex.ScoringScreen

// The three-positions qualification's row of the score column: the progress bar, then the chip.
Row {
    id: row
    objectName: "threePositionsRow"

    required property FinalsAndThreePositions finals

    visible: row.finals.progressVisible
    spacing: Responsive.tinyPadding
    PositionProgressBar {
        anchors.verticalCenter: parent.verticalCenter
        width: row.width - (chip.visible ? chip.width + row.spacing : 0)
        segments: row.finals.progressSegments
        progressText: row.finals.progressText
    }
    PositionIndicator3PCompact {
        id: chip
        anchors.verticalCenter: parent.verticalCenter
        visible: row.finals.chipVisible
        label: row.finals.chipLabel
        chipColor: row.finals.chipColor
        showsCount: row.finals.chipShowsCount
        countText: row.finals.chipCountText
    }
}

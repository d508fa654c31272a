import QtQuick
import Tarvex.Ui
import Tarvex.Target

// The score panel: the sighting card and a card per series, laid out for the width it is given.
// Every text, colour and count comes from the grid's model. While the cards run past its foot it is
// a stop of the Tab chain that scrolls by the keyboard (KeyScrollList).
KeyScrollList {
    id: root
    objectName: "seriesGrid"

    required property SeriesGridModel grid
    readonly property real textScale: width < 300 ? 0.8 : (width < 400 ? 0.9 : 1.0)
    readonly property var sizes: grid.geometry(width, Responsive.mediumPadding, Responsive.tinyPadding, textScale)
    readonly property var colours: grid.palette

    model: grid
    spacing: Responsive.tinyPadding
    topMargin: Responsive.tinyPadding
    bottomMargin: Responsive.tinyPadding
    leftMargin: Responsive.mediumPadding - 0.5 * Responsive.tinyPadding
    rightMargin: leftMargin
    reuseItems: true

    delegate: Rectangle {
        id: card
        required property int kind
        required property string label
        required property bool isCurrent
        required property var cells
        required property string totalText
        required property int index
        readonly property bool sighting: kind === SeriesGridModel.SightingCard
        // Waiting in the list's pool of unused cards (its cells' layer is not inside it).
        property bool pooled: false
        ListView.onPooled: pooled = true
        ListView.onReused: pooled = false

        objectName: sighting ? "sightingCard" : "seriesCard" + index
        width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
        height: (sighting ? sightingColumn.implicitHeight : seriesRow.implicitHeight) + Responsive.tinyPadding
        radius: 0.25 * Responsive.cardRadius
        color: isCurrent || sighting ? root.colours.surfaceVariant : root.colours.surface // qmllint disable unqualified
        border.color: isCurrent ? root.colours.accent : root.colours.border // qmllint disable unqualified
        border.width: isCurrent || sighting ? 1.0 : 0.5

        // A series: label, cells, total.
        Row {
            id: seriesRow
            visible: !card.sighting
            x: 0.5 * Responsive.tinyPadding
            anchors.verticalCenter: parent.verticalCenter
            Text {
                objectName: "seriesLabel"
                textFormat: Text.PlainText
                width: root.sizes.labelWidth // qmllint disable unqualified
                height: seriesCells.height
                text: card.label
                color: root.colours.textPrimary // qmllint disable unqualified
                font.pixelSize: Math.max(1, root.sizes.labelFontSize) // qmllint disable unqualified
                font.weight: Font.DemiBold
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 4
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            // A series has a fixed number of cells: a new shot changes what they show, and the
            // cells stay (a list as the model would make every cell anew at each change).
            Grid {
                id: seriesCells
                columns: root.sizes.columns // qmllint disable unqualified
                Repeater {
                    model: card.sighting ? 0 : card.cells.length
                    delegate: GridCell {
                        required property int index
                        modelData: card.cells[index] ?? {} // qmllint disable unqualified
                    }
                }
            }
            Rectangle {
                objectName: "seriesTotal"
                visible: card.totalText !== ""
                width: root.sizes.totalWidth // qmllint disable unqualified
                height: seriesCells.height
                radius: 0.1875 * Responsive.cardRadius
                color: card.isCurrent ? Colors.shotGrey : Colors.slate
                border.color: Colors.white
                border.width: 0.5
                Text {
                    textFormat: Text.PlainText
                    anchors.fill: parent
                    text: card.totalText
                    color: Colors.white
                    font.pixelSize: Math.max(1, 0.9 * root.sizes.cellFontSize) // qmllint disable unqualified
                    font.weight: Font.Bold
                    fontSizeMode: Text.Fit
                    minimumPixelSize: 4
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }

        // The sighting card: a steel-blue band with the sum, then every sighting shot.
        Column {
            id: sightingColumn
            visible: card.sighting
            width: parent.width
            Rectangle {
                width: parent.width
                height: sightingTitle.implicitHeight + Responsive.tinyPadding
                color: Colors.steelBlue
                radius: 0.1875 * Responsive.cardRadius
                Text {
                    id: sightingTitle
                    textFormat: Text.PlainText
                    x: 0.5 * Responsive.tinyPadding
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.label
                    color: Colors.white
                    font.weight: Font.DemiBold
                    font.pixelSize: Math.max(1, root.sizes.labelFontSize) // qmllint disable unqualified
                }
                Rectangle {
                    anchors.right: parent.right
                    anchors.rightMargin: 0.5 * Responsive.tinyPadding
                    anchors.verticalCenter: parent.verticalCenter
                    width: sightingSum.implicitWidth + 2 * Responsive.tinyPadding
                    height: sightingSum.implicitHeight + 0.5 * Responsive.tinyPadding
                    radius: 0.25 * Responsive.cardRadius
                    color: Colors.white
                    Text {
                        id: sightingSum
                        objectName: "sightingTotal"
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        // A series card keeps this band hidden: its total is laid out only where
                        // it shows.
                        text: card.sighting ? card.totalText : ""
                        color: Colors.steelBlue
                        font.weight: Font.Bold
                        font.pixelSize: Math.max(1, root.sizes.labelFontSize) // qmllint disable unqualified
                    }
                }
            }
            Row {
                id: sightingCellsRow
                x: 0.5 * Responsive.tinyPadding
                topPadding: 0.5 * Responsive.tinyPadding
                MaterialIcon {
                    width: root.sizes.labelWidth // qmllint disable unqualified
                    name: Icons.visibility
                    size: Responsive.smallIconSize
                    color: Colors.steelBlue
                    horizontalAlignment: Text.AlignHCenter
                }
                // The room of the cells, in rows as a Flow lays them out.
                Item {
                    id: sightingCells
                    readonly property real gap: 0.25 * Responsive.tinyPadding
                    readonly property real cellWidth: root.sizes.cellWidth // qmllint disable unqualified
                    readonly property real cellHeight: root.sizes.cellHeight // qmllint disable unqualified
                    readonly property int perRow: Math.max(1, Math.floor((width + gap) / (cellWidth + gap)))
                    readonly property int rows: card.sighting ? Math.ceil(root.grid.sightingCells.count / perRow) : 0 // qmllint disable unqualified
                    width: card.width - root.sizes.labelWidth - Responsive.tinyPadding // qmllint disable unqualified
                    height: rows > 0 ? rows * (cellHeight + gap) - gap : 0
                }
            }
        }

        // One cell per sighting shot, from a list that appends the next one: the cells shown stay
        // as a shot comes. They stand over their room on the list itself, not inside the card:
        // every growth of an item walks all the items inside it, so the card growing row by row
        // and the list's content with it made each sighting shot cost as much as all before it.
        // Each cell takes its place from its number. The cells come in blocks, and a block makes
        // its cells only while it stands within a list's height of the list's sight, and shows
        // them only while in sight: thousands of sighting shots (a target replaying its buffer, a
        // resumed session) make the cells in reach, not thousands of them, which every frame's
        // renderer would walk, the memory keep and the end of the sighting tear down at once.
        // The layer and the blocks keep no height of their own, which would walk every cell
        // inside them at each new row. It comes before the list's content in the Tab chain, as
        // the card's cells came before the series cards', and is drawn over it.
        SightingCellLayer {
            id: sightingCellLayer
            parent: root // qmllint disable unqualified
            before: root.contentItem // qmllint disable unqualified
            z: 1
            visible: card.sighting && card.visible && !card.pooled
            x: root.contentItem.x + card.x + sightingColumn.x + sightingCellsRow.x + sightingCells.x // qmllint disable unqualified
            y: root.contentItem.y + card.y + sightingColumn.y + sightingCellsRow.y + sightingCells.y // qmllint disable unqualified
            width: sightingCells.width
            Repeater {
                model: card.sighting && !card.pooled ? root.grid.sightingCells.blocks : null // qmllint disable unqualified
                delegate: Item {
                    id: cellBlock
                    required property SightingCellBlock block
                    readonly property real rowStep: sightingCells.cellHeight + sightingCells.gap // qmllint disable unqualified
                    // A block taken away is gone before its delegate.
                    readonly property int first: cellBlock.block ? cellBlock.block.first : 0
                    readonly property int firstRow: Math.floor(first / sightingCells.perRow) // qmllint disable unqualified
                    readonly property int lastRow: Math.floor((first + root.grid.sightingCells.blockSize - 1) // qmllint disable unqualified
                                                           / sightingCells.perRow)
                    // Where its first row begins and its last ends, in the list.
                    readonly property real upper: sightingCellLayer.y + firstRow * rowStep // qmllint disable unqualified
                    readonly property real lower: sightingCellLayer.y + lastRow * rowStep + sightingCells.cellHeight // qmllint disable unqualified
                    // A page of scrolling either way finds its cells made.
                    readonly property bool inReach: lower > -root.height && upper < 2 * root.height // qmllint disable unqualified
                    visible: lower > 0 && upper < root.height // qmllint disable unqualified
                    Repeater {
                        model: cellBlock.inReach ? cellBlock.block : null
                        delegate: GridCell {
                            required property var cell
                            required property int number
                            modelData: cell
                            x: (number % sightingCells.perRow) * (sightingCells.cellWidth + sightingCells.gap) // qmllint disable unqualified
                            y: Math.floor(number / sightingCells.perRow) * cellBlock.rowStep // qmllint disable unqualified
                        }
                    }
                }
            }
        }
    }

    // One cell, as the grid's model describes it.
    component GridCell: Item {
        id: cell
        property var modelData: ({})
        readonly property bool disc: modelData.kind === SeriesGridModel.Disc

        objectName: "cell_" + modelData.key
        width: root.sizes.cellWidth // qmllint disable unqualified
        height: root.sizes.cellHeight // qmllint disable unqualified

        // A disc's shadow: black at 20 %, one pixel down, its edge softened by a pixel.
        Rectangle {
            objectName: "discShadow"
            visible: cell.disc
            anchors.centerIn: parent
            anchors.verticalCenterOffset: 1
            width: Math.min(parent.width, parent.height) * 0.8 + 1
            height: width
            radius: width / 2
            color: Colors.discShadow
            antialiasing: true
        }
        Rectangle {
            anchors.centerIn: parent
            width: cell.disc ? Math.min(parent.width, parent.height) * 0.8 : parent.width
            height: cell.disc ? width : parent.height
            radius: cell.disc ? width / 2 : (cell.modelData.radius >= 0 ? cell.modelData.radius : 0)
            color: cell.modelData.background
            border.color: cell.modelData.border
            border.width: cell.modelData.borderWidth

            Rectangle {
                visible: cell.disc && cell.modelData.highTen
                anchors.centerIn: parent
                width: 0.6 * root.sizes.cellFontSize // qmllint disable unqualified
                height: width
                radius: width / 2
                color: Colors.white
            }
            Column {
                visible: !cell.disc
                anchors.centerIn: parent
                width: parent.width - 0.5 * Responsive.tinyPadding
                Text {
                    objectName: "cellText"
                    textFormat: Text.PlainText
                    width: parent.width
                    height: cell.modelData.timeText !== "" ? cell.height * 0.6 : cell.height
                    text: cell.modelData.text
                    color: cell.modelData.textColor
                    font.pixelSize: Math.max(1, root.sizes.cellFontSize // qmllint disable unqualified
                                              * (cell.modelData.kind === SeriesGridModel.Empty ? 0.8
                                                 : cell.modelData.timeText !== "" ? 0.85 : 1.0))
                    font.weight: Font.DemiBold
                    fontSizeMode: Text.Fit
                    minimumPixelSize: 4
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                Text {
                    textFormat: Text.PlainText
                    visible: cell.modelData.timeText !== ""
                    width: parent.width
                    text: cell.modelData.timeText
                    color: cell.modelData.timeColor ?? Colors.grey
                    font.pixelSize: Math.max(1, 0.55 * root.sizes.cellFontSize) // qmllint disable unqualified
                    horizontalAlignment: Text.AlignHCenter
                }
            }
        }
        MouseArea {
            anchors.fill: parent
            enabled: cell.modelData.tappable
            onClicked: root.grid.toggleReveal(cell.modelData.key) // qmllint disable unqualified
        }
        // A disc that reveals on a tap reveals on Space, Enter or Return too.
        activeFocusOnTab: cell.modelData.tappable === true
        Keys.onPressed: event => {
            if (!cell.modelData.tappable || (event.key !== Qt.Key_Space && event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter))
                return
            event.accepted = true
            if (!event.isAutoRepeat)
                root.grid.toggleReveal(cell.modelData.key) // qmllint disable unqualified
        }
        FocusRing { shown: cell.activeFocus; inside: true; targetRadius: cell.disc ? Math.min(cell.width, cell.height) / 2 : 0 }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Review
import Tarvex.Ui

// One series on a series page: the header band with its number, total and mean focus, the series'
// target on the left three sevenths and its shot table on the rest. The table's heading stays in
// place while its rows scroll (by the keyboard too).
Rectangle {
    id: card

    required property SessionReviewState review
    required property int position

    readonly property var data_: card.review.seriesCard(card.position)
    readonly property bool showFocus: card.review.showFocusColumn
    readonly property bool showShotTime: card.review.showShotTimeColumn
    readonly property real rowHeight: Responsive.bodySize * 1.8

    objectName: "seriesCard_" + (card.position + 1)
    radius: Responsive.cardRadius
    color: Colors.white
    border.width: 1
    border.color: Colors.divider
    clip: true

    // The columns' shares of the table's width: #, Score, Pos, [Fo], [Shot T], Time.
    function columnWidth(name, tableWidth) {
        const shares = { number: 1, score: 2, pos: 1.6, focus: 1.2, shotTime: 1.6, time: 2.4 }
        let total = shares.number + shares.score + shares.pos + shares.time
        if (card.showFocus) total += shares.focus
        if (card.showShotTime) total += shares.shotTime
        return tableWidth * shares[name] / total
    }

    Rectangle {
        id: band
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: Responsive.buttonHeight * 0.8
        color: Colors.slate
        radius: Responsive.cardRadius

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: Responsive.smallPadding
            anchors.rightMargin: Responsive.smallPadding
            spacing: Responsive.tinyPadding
            Label {
                objectName: "seriesTitle"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: card.data_.title
                color: Colors.white
                font.bold: true
                font.pixelSize: Responsive.bodySize
                elide: Text.ElideRight
            }
            Rectangle {
                implicitWidth: totalText.implicitWidth + 2 * Responsive.smallPadding
                implicitHeight: totalText.implicitHeight + Responsive.tinyPadding
                radius: height / 2
                color: Colors.white
                Label {
                    id: totalText
                    objectName: "seriesTotal"
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: card.data_.total
                    color: Colors.slate
                    font.bold: true
                    font.pixelSize: Responsive.bodySize
                }
            }
            Rectangle {
                visible: card.data_.focusChip !== ""
                implicitWidth: focusText.implicitWidth + 2 * Responsive.smallPadding
                implicitHeight: focusText.implicitHeight + Responsive.tinyPadding
                radius: height / 2
                color: card.data_.focusChipColor ?? Colors.grey500
                Label {
                    id: focusText
                    objectName: "seriesFocus"
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: card.data_.focusChip
                    color: Colors.white
                    font.pixelSize: Responsive.smallTextSize
                }
            }
        }
    }

    Item {
        id: body
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: band.bottom
        anchors.bottom: parent.bottom
        anchors.margins: Responsive.tinyPadding

        Item {
            id: targetArea
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: parent.width * 3 / 7
            clip: true
            ReviewTargetItem {
                objectName: "seriesTarget"
                anchors.centerIn: parent
                width: Math.min(parent.width, parent.height)
                height: width
                review: card.review
                seriesPosition: card.position
            }
        }

        Item {
            id: table
            anchors.left: targetArea.right
            anchors.leftMargin: Responsive.tinyPadding
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom

            Row {
                id: heading
                width: table.width
                height: card.rowHeight
                Repeater {
                    model: card.review.tableColumns
                    delegate: Label {
                        textFormat: Text.PlainText
                        required property var modelData
                        width: card.columnWidth(modelData.key, table.width) // qmllint disable unqualified
                        height: heading.height // qmllint disable unqualified
                        verticalAlignment: Text.AlignVCenter
                        horizontalAlignment: Text.AlignHCenter
                        text: modelData.heading
                        color: Colors.slate
                        font.bold: true
                        font.pixelSize: Responsive.smallTextSize
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: Responsive.captionSize / 2
                    }
                }
            }

            // A stop of the Tab chain while its rows run past its foot, scrolled by the keyboard.
            KeyScrollList {
                objectName: "shotTable"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: heading.bottom
                anchors.bottom: parent.bottom
                model: card.data_.rows
                delegate: Rectangle {
                    id: row
                    required property var modelData
                    required property int index
                    objectName: "shotRow_" + (row.index + 1)
                    width: ListView.view.width
                    height: card.rowHeight // qmllint disable unqualified
                    color: row.modelData.empty ? Colors.disclaimerBottom
                         : (row.index % 2 === 0 ? Colors.white : Colors.disclaimerTop)
                    opacity: row.modelData.empty ? 0.6 : 1

                    Row {
                        anchors.fill: parent
                        Label {
                            textFormat: Text.PlainText
                            width: card.columnWidth("number", table.width) // qmllint disable unqualified
                            height: row.height
                            verticalAlignment: Text.AlignVCenter
                            horizontalAlignment: Text.AlignHCenter
                            text: row.modelData.number
                            color: Colors.captionGrey
                            font.pixelSize: Responsive.smallTextSize
                        }
                        Label {
                            objectName: "shotScore"
                            textFormat: Text.PlainText
                            width: card.columnWidth("score", table.width) // qmllint disable unqualified
                            height: row.height
                            verticalAlignment: Text.AlignVCenter
                            horizontalAlignment: Text.AlignHCenter
                            text: row.modelData.score
                            color: Colors.slate
                            font.bold: !row.modelData.empty
                            font.pixelSize: Responsive.smallTextSize
                        }
                        Item {
                            width: card.columnWidth("pos", table.width) // qmllint disable unqualified
                            height: row.height
                            Row {
                                anchors.centerIn: parent
                                spacing: 2
                                Label {
                                    textFormat: Text.PlainText
                                    text: row.modelData.pos
                                    color: Colors.slate
                                    font.pixelSize: Responsive.smallTextSize
                                }
                                MaterialIcon {
                                    visible: !row.modelData.empty
                                    name: Icons.arrowForward
                                    size: Responsive.smallTextSize
                                    color: Colors.directionArrow
                                    rotation: row.modelData.arrowAngle ?? 0
                                }
                            }
                        }
                        Label {
                            textFormat: Text.PlainText
                            visible: card.showFocus // qmllint disable unqualified
                            width: visible ? card.columnWidth("focus", table.width) : 0 // qmllint disable unqualified
                            height: row.height
                            verticalAlignment: Text.AlignVCenter
                            horizontalAlignment: Text.AlignHCenter
                            text: row.modelData.focus
                            color: row.modelData.focusColor ?? Colors.slate
                            font.pixelSize: Responsive.smallTextSize
                        }
                        Label {
                            textFormat: Text.PlainText
                            visible: card.showShotTime // qmllint disable unqualified
                            width: visible ? card.columnWidth("shotTime", table.width) : 0 // qmllint disable unqualified
                            height: row.height
                            verticalAlignment: Text.AlignVCenter
                            horizontalAlignment: Text.AlignHCenter
                            text: row.modelData.shotTime
                            color: row.modelData.shotTimeColor ?? Colors.slate
                            font.pixelSize: Responsive.smallTextSize
                        }
                        Label {
                            objectName: "shotTime"
                            textFormat: Text.PlainText
                            width: card.columnWidth("time", table.width) // qmllint disable unqualified
                            height: row.height
                            verticalAlignment: Text.AlignVCenter
                            horizontalAlignment: Text.AlignHCenter
                            text: row.modelData.time
                            color: row.modelData.timeColor ?? Colors.slate
                            font.pixelSize: Responsive.smallTextSize
                            elide: Text.ElideRight
                        }
                    }
                }
            }
        }
    }
}

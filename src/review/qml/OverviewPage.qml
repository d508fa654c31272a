import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Review
import Tarvex.Ui

// The review's first page: who shot (the header band), then the match details, the score summary,
// the match configuration and, for three positions, the positions. Side by side in a landscape
// window that is not phone-sized, each card at least as wide as its texts whole, as long as they
// all fit; stacked otherwise.
Rectangle {
    id: page
    objectName: "overviewPage"

    required property SessionReviewState review

    // The row of cards side by side, each as wide as its texts.
    readonly property real rowWidth: matchDetails.implicitWidth + scoreSummary.implicitWidth + matchConfiguration.implicitWidth
                                     + (page.review.positionBreakdown.length > 0 ? positionBreakdown.implicitWidth + 3 * sections.columnSpacing
                                                                  : 2 * sections.columnSpacing)
    readonly property bool sideBySide: Responsive.isLandscape && !Responsive.isPhone && page.rowWidth <= sections.width
    readonly property real avatarSize: 2 * Responsive.iconSize * (Responsive.isLandscape ? 0.8 : 1)

    radius: Responsive.cardRadius
    color: Colors.disclaimerTop
    clip: true

    Rectangle {
        id: band
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: bandRow.implicitHeight + 2 * Responsive.smallPadding
        color: Colors.slate

        RowLayout {
            id: bandRow
            anchors.fill: parent
            anchors.margins: Responsive.smallPadding
            spacing: Responsive.smallPadding

            Rectangle {
                Layout.preferredWidth: page.avatarSize
                Layout.preferredHeight: page.avatarSize
                radius: width / 2
                color: Colors.white
                clip: true
                MaterialIcon {
                    anchors.centerIn: parent
                    visible: photo.status !== Image.Ready
                    name: Icons.person
                    size: page.avatarSize * 0.6
                    color: Colors.slate
                }
                Image {
                    id: photo
                    anchors.fill: parent
                    source: page.review.player.photo
                    sourceSize.width: Math.ceil(page.avatarSize)
                    sourceSize.height: Math.ceil(page.avatarSize)
                    asynchronous: true
                    fillMode: Image.PreserveAspectCrop
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Label {
                    objectName: "overviewPlayerName"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: page.review.player.name
                    color: Colors.white
                    font.family: "Iceland"
                    font.pixelSize: Responsive.titleSize
                    elide: Text.ElideRight
                }
                Label {
                    objectName: "overviewPlayerLine"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: page.review.player.line
                    color: Colors.grey300
                    font.pixelSize: Responsive.smallTextSize
                    elide: Text.ElideRight
                }
            }
        }
    }

    KeyScrollFlickable {
        id: body
        objectName: "overviewBody"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: band.bottom
        anchors.bottom: parent.bottom
        contentHeight: sections.implicitHeight + 2 * Responsive.smallPadding
        clip: true

        GridLayout {
            id: sections
            x: Responsive.smallPadding
            y: Responsive.smallPadding
            width: body.width - 2 * Responsive.smallPadding
            columns: page.sideBySide ? (page.review.positionBreakdown.length > 0 ? 4 : 3) : 1
            columnSpacing: Responsive.smallPadding
            rowSpacing: Responsive.smallPadding

            ReviewSection {
                id: matchDetails
                objectName: "matchDetails"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.minimumWidth: page.sideBySide ? matchDetails.implicitWidth : 0
                Layout.alignment: Qt.AlignTop
                title: "Match Details"
                tiles: page.review.matchDetails
            }
            ReviewSection {
                id: scoreSummary
                objectName: "scoreSummary"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.minimumWidth: page.sideBySide ? scoreSummary.implicitWidth : 0
                Layout.alignment: Qt.AlignTop
                title: "Score Summary"
                tiles: page.review.scoreSummary
                scoreTiles: true
            }
            ReviewSection {
                id: matchConfiguration
                objectName: "matchConfiguration"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.minimumWidth: page.sideBySide ? matchConfiguration.implicitWidth : 0
                Layout.alignment: Qt.AlignTop
                title: "Match Configuration"
                tiles: page.review.matchConfiguration
            }
            Rectangle {
                id: positionBreakdown
                objectName: "positionBreakdown"
                visible: page.review.positionBreakdown.length > 0
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.minimumWidth: page.sideBySide ? positionBreakdown.implicitWidth : 0
                Layout.alignment: Qt.AlignTop
                implicitWidth: positions.implicitWidth + 2 * Responsive.smallPadding
                implicitHeight: positions.implicitHeight + 2 * Responsive.smallPadding
                radius: Responsive.cardRadius
                color: Colors.white
                border.width: 1
                border.color: Colors.divider

                ColumnLayout {
                    id: positions
                    anchors.fill: parent
                    anchors.margins: Responsive.smallPadding
                    spacing: Responsive.tinyPadding
                    Label {
                        Layout.fillWidth: true
                        text: "Position Breakdown"
                        elide: Text.ElideRight
                        color: Colors.slate
                        font.bold: true
                        font.pixelSize: Responsive.subtitleSize
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 1
                        color: Colors.divider
                    }
                    Repeater {
                        model: page.review.positionBreakdown
                        delegate: RowLayout {
                            id: position
                            required property var modelData
                            objectName: "position_" + position.modelData.label
                            Layout.fillWidth: true
                            spacing: Responsive.smallPadding
                            // The widest of the chips' labels.
                            TextMetrics {
                                id: kneelingChip
                                font.pixelSize: Responsive.smallTextSize
                                text: "Kneeling"
                            }
                            TextMetrics {
                                id: standingChip
                                font.pixelSize: Responsive.smallTextSize
                                text: "Standing"
                            }
                            Rectangle {
                                // The chips one width, so that the figures stand in columns.
                                implicitWidth: Math.max(kneelingChip.advanceWidth, standingChip.advanceWidth) + 2 * Responsive.smallPadding
                                implicitHeight: chip.implicitHeight + Responsive.tinyPadding
                                radius: height / 2
                                color: position.modelData.color
                                Label {
                                    id: chip
                                    textFormat: Text.PlainText
                                    anchors.centerIn: parent
                                    text: position.modelData.label
                                    color: Colors.white
                                    font.pixelSize: Responsive.smallTextSize
                                }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 0
                                Label {
                                    textFormat: Text.PlainText
                                    text: position.modelData.total
                                    color: position.modelData.color
                                    font.bold: true
                                    font.pixelSize: Responsive.bodySize
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    text: position.modelData.shots
                                    color: Colors.captionGrey
                                    font.pixelSize: Responsive.captionSize
                                }
                            }
                            ColumnLayout {
                                spacing: 0
                                Label {
                                    textFormat: Text.PlainText
                                    Layout.alignment: Qt.AlignHCenter
                                    text: position.modelData.average
                                    color: Colors.slate
                                    font.pixelSize: Responsive.bodySize
                                }
                                Label {
                                    Layout.alignment: Qt.AlignHCenter
                                    text: "Avg"
                                    color: Colors.captionGrey
                                    font.pixelSize: Responsive.captionSize
                                }
                            }
                            ColumnLayout {
                                spacing: 0
                                Label {
                                    textFormat: Text.PlainText
                                    Layout.alignment: Qt.AlignHCenter
                                    text: position.modelData.innerTens
                                    color: Colors.slate
                                    font.pixelSize: Responsive.bodySize
                                }
                                Label {
                                    Layout.alignment: Qt.AlignHCenter
                                    text: "X"
                                    color: Colors.captionGrey
                                    font.pixelSize: Responsive.captionSize
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}

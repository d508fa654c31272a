import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Review
import Tarvex.Ui

// The review's last page: how the match shots spread over the scores and the clock hours, two
// tables side by side, with the focus card under them. Its button asks for the pie-chart report
// of the two spreads (shown when the review has its exports).
ColumnLayout {
    id: page
    objectName: "analysisPage"

    required property SessionReviewState review

    signal exportPieChartRequested()

    spacing: Responsive.smallPadding

    FilledButton {
        id: pieChartButton
        ringInside: false
        objectName: "analysisPieChartButton"
        Layout.alignment: Qt.AlignRight
        visible: page.review.exports !== null
        focusPolicy: Qt.StrongFocus
        fill: Colors.slate
        text: "Export Pie Chart Analysis"
        font.pixelSize: Responsive.smallTextSize
        icon.source: ""
        leftPadding: Responsive.smallPadding
        rightPadding: Responsive.smallPadding
        contentItem: RowLayout {
            spacing: Responsive.tinyPadding
            MaterialIcon {
                name: Icons.pieChart
                size: Responsive.smallIconSize
                color: Colors.white
            }
            Label {
                textFormat: Text.PlainText
                text: pieChartButton.text
                color: Colors.white
                font: pieChartButton.font
            }
        }
        onClicked: page.exportPieChartRequested()
    }

    Rectangle {
        Layout.fillWidth: true
        Layout.fillHeight: true
        radius: Responsive.cardRadius
        color: Colors.white
        border.width: 1
        border.color: Colors.divider
        clip: true

        // Side by side, or one over the other on a phone, where half the width cuts the labels.
        GridLayout {
            anchors.fill: parent
            anchors.margins: Responsive.smallPadding
            columns: Responsive.isPhone ? 1 : 2
            rowSpacing: Responsive.smallPadding
            columnSpacing: Responsive.smallPadding

            Repeater {
                model: [{ title: "Score Distribution", name: "scoreDistribution", rows: page.review.scoreDistribution },
                        { title: "Group Analysis", name: "clockDistribution", rows: page.review.clockDistribution }]
                delegate: ColumnLayout {
                    id: column
                    required property var modelData
                    objectName: column.modelData.name
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    spacing: 0

                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: Responsive.buttonHeight * 0.7
                        color: Colors.slate
                        radius: Responsive.cardRadius / 2
                        Label {
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            width: parent.width - 2 * Responsive.tinyPadding
                            horizontalAlignment: Text.AlignHCenter
                            text: column.modelData.title
                            color: Colors.white
                            font.bold: true
                            font.pixelSize: Responsive.bodySize
                            elide: Text.ElideRight
                        }
                    }
                    // Its rows scroll by the keyboard too, once they run past its foot.
                    KeyScrollList {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        model: column.modelData.rows
                        delegate: Rectangle {
                            id: line
                            required property var modelData
                            required property int index
                            width: ListView.view.width
                            height: Responsive.bodySize * 2
                            color: line.index % 2 === 0 ? Colors.disclaimerTop : Colors.white
                            RowLayout {
                                anchors.fill: parent
                                anchors.leftMargin: Responsive.smallPadding
                                anchors.rightMargin: Responsive.smallPadding
                                Label {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    Layout.preferredWidth: 2
                                    text: line.modelData.key
                                    color: Colors.slate
                                    font.bold: true
                                    font.pixelSize: Responsive.smallTextSize
                                    elide: Text.ElideRight
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    Layout.preferredWidth: 1
                                    horizontalAlignment: Text.AlignHCenter
                                    text: line.modelData.count
                                    color: Colors.slate
                                    font.pixelSize: Responsive.smallTextSize
                                }
                                Label {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    Layout.preferredWidth: 1
                                    horizontalAlignment: Text.AlignRight
                                    text: line.modelData.share
                                    color: Colors.captionGrey
                                    font.pixelSize: Responsive.smallTextSize
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    FocusCard {
        Layout.fillWidth: true
        review: page.review
    }
}

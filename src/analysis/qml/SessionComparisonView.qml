import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Analysis
import Tarvex.Ui

// The comparison of chosen sessions: quick picks, the list to tick, the table of five metrics,
// the shot overlay with its legend and the comparison report.
ColumnLayout {
    id: view
    objectName: "comparisonView"

    required property SessionComparisonState comparison

    spacing: Responsive.smallPadding

    NoDataMessage {
        visible: !view.comparison.enoughSessions
        text: "Need at least 2 completed sessions to compare"
    }

    Flow {
        Layout.fillWidth: true
        visible: view.comparison.enoughSessions
        spacing: Responsive.tinyPadding
        Repeater {
            model: [
                { label: "Latest vs PB", pick: 0 },
                { label: "Last 3", pick: 3 },
                { label: "Last 5", pick: 5 },
                { label: "All", pick: -1 }
            ]
            delegate: FilterChip {
                required property var modelData
                objectName: "quickPick" + modelData.pick
                text: modelData.label
                onClicked: {
                    if (modelData.pick === 0)
                        view.comparison.selectLatestVsPB() // qmllint disable unqualified
                    else if (modelData.pick < 0)
                        view.comparison.selectAll() // qmllint disable unqualified
                    else
                        view.comparison.selectLastN(modelData.pick) // qmllint disable unqualified
                }
            }
        }
    }

    ListView {
        id: list
        objectName: "comparisonList"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(contentHeight, Responsive.buttonHeight * 6)
        visible: view.comparison.enoughSessions
        clip: true
        model: view.comparison
        activeFocusOnTab: true
        keyNavigationEnabled: true
        highlightFollowsCurrentItem: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        Keys.onSpacePressed: view.comparison.toggle(list.currentIndex)
        Keys.onReturnPressed: view.comparison.toggle(list.currentIndex)
        FocusRing { parent: list; shown: list.activeFocus; inside: true }

        delegate: ItemDelegate {
            id: row
            required property int index
            required property string label
            required property string note
            required property bool selected
            required property bool selectable
            width: ListView.view.width
            focusPolicy: Qt.NoFocus
            enabled: row.selectable
            highlighted: ListView.isCurrentItem && ListView.view.activeFocus
            onClicked: view.comparison.toggle(row.index) // qmllint disable unqualified
            contentItem: RowLayout {
                spacing: Responsive.tinyPadding
                CheckBox {
                    objectName: "compareCheck"
                    checked: row.selected
                    enabled: row.selectable
                    focusPolicy: Qt.NoFocus
                    onToggled: view.comparison.setChecked(row.index, checked) // qmllint disable unqualified
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: row.label
                    font.bold: row.selected
                    font.pixelSize: Responsive.bodySize
                    color: row.selectable ? Colors.textDark : Colors.grey500
                    elide: Text.ElideRight
                }
                Label {
                    textFormat: Text.PlainText
                    visible: row.note.length > 0
                    text: row.note
                    font.pixelSize: Responsive.captionSize
                    color: Colors.grey500
                }
            }
        }
    }

    Label {
        visible: view.comparison.showHint
        Layout.fillWidth: true
        text: "Select at least 2 sessions to compare"
        font.italic: true
        font.pixelSize: Responsive.captionSize
        color: Colors.shotGrey
        wrapMode: Text.Wrap
    }

    // The table: a label column and one column per session, scrolling sideways when wide.
    Flickable {
        id: tableScroll
        objectName: "comparisonTable"
        visible: view.comparison.showComparison
        Layout.fillWidth: true
        Layout.preferredHeight: table.implicitHeight
        contentWidth: Math.max(width, table.implicitWidth)
        contentHeight: table.implicitHeight
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        activeFocusOnTab: contentWidth > width
        Keys.onLeftPressed: tableScroll.contentX = Math.max(0, tableScroll.contentX - Responsive.buttonWidth)
        Keys.onRightPressed: tableScroll.contentX = Math.min(tableScroll.contentWidth - tableScroll.width, tableScroll.contentX + Responsive.buttonWidth)
        ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded }
        FocusRing { parent: tableScroll; shown: tableScroll.activeFocus; inside: true }

        Column {
            id: table
            readonly property real labelWidth: Responsive.responsiveWidth(0.3, 200, 120)
            readonly property real cellWidth: Math.max(Responsive.responsiveWidth(0.16, 120, 70),
                (tableScroll.width - labelWidth) / Math.max(1, view.comparison.tableHeader.length - 1))
            spacing: Responsive.tinyPadding
            Row {
                Repeater {
                    model: view.comparison.tableHeader
                    delegate: Label {
                        textFormat: Text.PlainText
                        required property string modelData
                        required property int index
                        width: index === 0 ? table.labelWidth : table.cellWidth // qmllint disable unqualified
                        horizontalAlignment: index === 0 ? Text.AlignLeft : Text.AlignHCenter
                        text: modelData
                        font.bold: true
                        font.pixelSize: Responsive.captionSize
                        color: Colors.slate
                    }
                }
            }
            Repeater {
                model: view.comparison.tableRows
                delegate: Row {
                    id: metricRow
                    required property var modelData
                    Label {
                        textFormat: Text.PlainText
                        width: table.labelWidth // qmllint disable unqualified
                        text: metricRow.modelData.label
                        font.pixelSize: Responsive.captionSize
                        color: Colors.shotGrey
                        elide: Text.ElideRight
                    }
                    Repeater {
                        model: metricRow.modelData.cells
                        delegate: Label {
                            textFormat: Text.PlainText
                            required property var modelData
                            width: table.cellWidth // qmllint disable unqualified
                            horizontalAlignment: Text.AlignHCenter
                            text: modelData.text
                            color: modelData.color
                            font.family: "Iceland"
                            font.bold: true
                            font.pixelSize: Responsive.bodySize
                        }
                    }
                }
            }
        }
    }

    Item {
        visible: view.comparison.hasOverlay
        Layout.fillWidth: true
        implicitHeight: overlayColumn.implicitHeight
        ColumnLayout {
            id: overlayColumn
            width: parent.width
            SubSectionTitle { text: "Shot Overlay" }
            ChartView {
                objectName: "overlayChart"
                square: true
                source: view.comparison
                kind: AnalysisChart.ComparisonOverlay
            }
            Flow {
                Layout.fillWidth: true
                spacing: Responsive.smallPadding
                Repeater {
                    model: view.comparison.legend
                    delegate: Row {
                        id: entry
                        required property var modelData
                        spacing: Responsive.tinyPadding / 2
                        Rectangle {
                            width: Responsive.captionSize * 0.8
                            height: width
                            radius: width / 2
                            color: entry.modelData.color
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Label {
                            textFormat: Text.PlainText
                            text: entry.modelData.label
                            font.pixelSize: Responsive.captionSize
                            color: Colors.textDark
                        }
                    }
                }
            }
        }
    }

    Button {
        id: exportButton
        objectName: "exportComparison"
        visible: view.comparison.showComparison
        Layout.alignment: Qt.AlignRight
        text: "Export Comparison"
        icon.source: ""
        font.capitalization: Font.MixedCase
        onClicked: view.comparison.exportComparison()
        contentItem: Row {
            spacing: Responsive.tinyPadding
            MaterialIcon { name: Icons.pictureAsPdf; size: Responsive.smallIconSize; color: Colors.slate; anchors.verticalCenter: parent.verticalCenter }
            Label { textFormat: Text.PlainText; text: exportButton.text; font.pixelSize: Responsive.bodySize; color: Colors.slate; anchors.verticalCenter: parent.verticalCenter }
        }
        FocusRing { shown: exportButton.visualFocus }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Analysis
import Tarvex.Ui

// "Cortiva Analysis": a reviewed session's focus series by series, the focus-score scatter, the
// coaching insights and the summary, with the way into the focus history; or, for a session
// without focus data, the headband's presentation. Pushed on the review's StackView.
Page {
    id: screen
    objectName: "focusAnalysisScreen"
    Material.theme: Material.Dark
    background: Rectangle { color: Colors.focusPage }

    required property FocusAnalysisState analysis

    readonly property real shorterSide: Math.min(Responsive.windowWidth, Responsive.windowHeight)
    readonly property real labelSize: screen.shorterSide < 600 ? 9 : 10

    Component.onCompleted: backButton.forceActiveFocus()
    Keys.onEscapePressed: screen.goBack()

    function goBack() {
        if (screen.StackView.view)
            screen.StackView.view.pop()
    }

    function openHistory() {
        const history = screen.analysis.createHistoryState(null)
        if (history && screen.StackView.view)
            screen.StackView.view.push(Qt.resolvedUrl("FocusHistoryScreen.qml"), { history: history })
    }

    header: ToolBar {
        implicitHeight: Responsive.buttonHeight
        Material.background: Colors.focusCard
        Material.foreground: Colors.white
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: Responsive.tinyPadding
            anchors.rightMargin: Responsive.tinyPadding
            spacing: Responsive.tinyPadding
            ToolButton {
                id: backButton
                objectName: "focusBackButton"
                PlacedToolTip { text: backButton.Accessible.name }
                focusPolicy: Qt.StrongFocus
                Accessible.name: "Back"
                onClicked: screen.goBack()
                contentItem: MaterialIcon {
                    name: Icons.arrowBack
                    size: Responsive.smallIconSize
                    color: Colors.white
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                // Inside: the button is as tall as the bar, and a ring outside it lost its top.
                FocusRing { shown: backButton.visualFocus; inside: true }
            }
            Label {
                objectName: "focusAnalysisTitle"
                Layout.fillWidth: true
                text: screen.analysis.hasFocusData ? "Cortiva Analysis" : "Cortiva"
                textFormat: Text.PlainText
                color: Colors.white
                font.family: "Times New Roman"
                font.pixelSize: Responsive.subtitleSize
                font.bold: true
                elide: Text.ElideRight
            }
            Row {
                visible: screen.analysis.hasFocusData
                spacing: 0
                Repeater {
                    model: ["Full", "Trimmed"]
                    delegate: FilledButton {
                        id: segment
                        ringInside: false
                        required property string modelData
                        required property int index
                        objectName: "viewToggle" + segment.modelData
                        readonly property bool selected: (segment.index === 0) === screen.analysis.showFullTimeline // qmllint disable unqualified
                        text: segment.modelData
                        flat: !segment.selected
                        highlighted: segment.selected
                        fill: Colors.focusIndigo
                        font.pixelSize: Responsive.smallTextSize
                        onClicked: screen.analysis.showFullTimeline = (segment.index === 0) // qmllint disable unqualified
                    }
                }
            }
        }
    }

    FocusPromoPage {
        anchors.fill: parent
        visible: !screen.analysis.hasFocusData
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: screen.analysis.hasFocusData && screen.analysis.body === FocusAnalysisState.Loading
        running: visible
    }

    ColumnLayout {
        objectName: "focusLoadError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Responsive.mediumPadding, 520)
        visible: screen.analysis.hasFocusData && screen.analysis.body === FocusAnalysisState.Error
        spacing: Responsive.smallPadding
        Label {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: screen.analysis.errorText
            color: Colors.focusLightRed
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Responsive.bodySize
        }
        Button {
            objectName: "focusRetryButton"
            Layout.alignment: Qt.AlignHCenter
            text: "Retry"
            onClicked: screen.analysis.retry()
        }
    }

    KeyScrollFlickable {
        id: content
        objectName: "focusAnalysisContent"
        anchors.fill: parent
        visible: screen.analysis.hasFocusData && screen.analysis.body === FocusAnalysisState.Loaded
        contentHeight: column.implicitHeight + 2 * Responsive.smallPadding

        ColumnLayout {
            id: column
            x: Responsive.smallPadding
            y: Responsive.smallPadding
            width: content.width - 2 * Responsive.smallPadding
            spacing: Responsive.mediumPadding

            ColumnLayout {
                Layout.fillWidth: true
                spacing: Responsive.smallPadding
                Repeater {
                    model: screen.analysis.seriesCards
                    delegate: FocusSeriesCard {
                        Layout.fillWidth: true
                        analysis: screen.analysis // qmllint disable unqualified
                        columns: screen.shorterSide < 600 ? 1 : screen.shorterSide < 1200 ? 2 : 3 // qmllint disable unqualified
                        labelSize: screen.labelSize // qmllint disable unqualified
                    }
                }
            }

            Rectangle {
                objectName: "correlationCard"
                Layout.fillWidth: true
                visible: screen.analysis.showCorrelation
                color: Colors.focusCard
                radius: Responsive.cardRadius
                implicitHeight: correlation.implicitHeight + 2 * Responsive.smallPadding
                ColumnLayout {
                    id: correlation
                    anchors.fill: parent
                    anchors.margins: Responsive.smallPadding
                    spacing: Responsive.smallPadding
                    RowLayout {
                        spacing: Responsive.tinyPadding
                        MaterialIcon { name: Icons.scatterPlot; size: Responsive.smallIconSize; color: Colors.focusIndigo }
                        Label { text: "Focus-Score Correlation"; color: Colors.white; font.bold: true; font.pixelSize: Responsive.bodySize }
                    }
                    FocusChart {
                        objectName: "focusScatter"
                        Layout.fillWidth: true
                        // The axis title hangs below the chart's 220: room for it.
                        id: scatterChart
                        Layout.preferredHeight: 220 + scatterChart.bottomOverhang
                        bottomOverhang: screen.labelSize + 4
                        source: screen.analysis
                        kind: FocusChart.Scatter
                        labelSize: screen.labelSize
                    }
                    Label {
                        objectName: "correlationVerdict"
                        Layout.fillWidth: true
                        visible: text.length > 0
                        textFormat: Text.PlainText
                        text: screen.analysis.verdict
                        color: Colors.grey300
                        wrapMode: Text.Wrap
                        font.pixelSize: Responsive.smallTextSize
                    }
                }
            }

            Rectangle {
                objectName: "insightsCard"
                Layout.fillWidth: true
                visible: screen.analysis.insights.length > 0
                color: Colors.focusCard
                radius: Responsive.cardRadius
                implicitHeight: insights.implicitHeight + 2 * Responsive.smallPadding
                ColumnLayout {
                    id: insights
                    anchors.fill: parent
                    anchors.margins: Responsive.smallPadding
                    spacing: Responsive.smallPadding
                    RowLayout {
                        spacing: Responsive.tinyPadding
                        MaterialIcon { name: Icons.lightbulb; size: Responsive.smallIconSize; color: Colors.focusAmber }
                        Label { text: "Coaching Insights"; color: Colors.white; font.bold: true; font.pixelSize: Responsive.bodySize }
                    }
                    Repeater {
                        model: screen.analysis.insights
                        delegate: Rectangle {
                            id: tile
                            required property var modelData
                            Layout.fillWidth: true
                            implicitHeight: tileRow.implicitHeight + 2 * Responsive.smallPadding
                            radius: 8
                            color: Qt.rgba(tile.modelData.color.r, tile.modelData.color.g, tile.modelData.color.b, 0.12)
                            border.color: Qt.rgba(tile.modelData.color.r, tile.modelData.color.g, tile.modelData.color.b, 0.5)
                            RowLayout {
                                id: tileRow
                                anchors.fill: parent
                                anchors.margins: Responsive.smallPadding
                                spacing: Responsive.smallPadding
                                Label {
                                    Layout.alignment: Qt.AlignTop
                                    textFormat: Text.PlainText
                                    text: tile.modelData.icon
                                    font.pixelSize: 18
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 2
                                    Label {
                                        Layout.fillWidth: true
                                        textFormat: Text.PlainText
                                        text: tile.modelData.title
                                        color: Colors.white
                                        font.bold: true
                                        font.pixelSize: Responsive.bodySize
                                        wrapMode: Text.Wrap
                                    }
                                    Label {
                                        Layout.fillWidth: true
                                        textFormat: Text.PlainText
                                        text: tile.modelData.message
                                        color: Colors.grey400
                                        font.pixelSize: Responsive.smallTextSize
                                        wrapMode: Text.Wrap
                                    }
                                }
                            }
                        }
                    }
                }
            }

            Rectangle {
                objectName: "summaryCard"
                Layout.fillWidth: true
                color: Colors.focusCard
                radius: Responsive.cardRadius
                implicitHeight: summary.implicitHeight + 2 * Responsive.smallPadding
                ColumnLayout {
                    id: summary
                    anchors.fill: parent
                    anchors.margins: Responsive.smallPadding
                    spacing: Responsive.smallPadding
                    RowLayout {
                        spacing: Responsive.tinyPadding
                        MaterialIcon { name: Icons.insights; size: Responsive.smallIconSize; color: Colors.focusIndigo }
                        Label { text: "Session Summary"; color: Colors.white; font.bold: true; font.pixelSize: Responsive.bodySize }
                    }
                    Flow {
                        id: chips
                        Layout.fillWidth: true
                        spacing: Responsive.smallPadding
                        // Four a row from a shorter side of 600, else two, across the card.
                        readonly property int perRow: screen.shorterSide >= 600 ? 4 : 2
                        readonly property real chipWidth: (chips.width - (chips.perRow - 1) * chips.spacing) / chips.perRow
                        Repeater {
                            model: screen.analysis.summaryChips
                            delegate: Rectangle {
                                id: chip
                                required property var modelData
                                width: chips.chipWidth // qmllint disable unqualified
                                implicitHeight: chipColumn.implicitHeight + 2 * Responsive.tinyPadding
                                radius: 8
                                color: Qt.rgba(chip.modelData.color.r, chip.modelData.color.g, chip.modelData.color.b, 0.1)
                                border.color: chip.modelData.color
                                ColumnLayout {
                                    id: chipColumn
                                    anchors.fill: parent
                                    anchors.margins: Responsive.tinyPadding
                                    spacing: 2
                                    Label {
                                        Layout.fillWidth: true
                                        textFormat: Text.PlainText
                                        text: chip.modelData.label
                                        color: Colors.grey500
                                        font.pixelSize: Responsive.captionSize
                                        elide: Text.ElideRight
                                    }
                                    Label {
                                        Layout.fillWidth: true
                                        textFormat: Text.PlainText
                                        text: chip.modelData.value
                                        color: chip.modelData.color
                                        font.bold: true
                                        font.pixelSize: Responsive.bodySize
                                        elide: Text.ElideRight
                                    }
                                }
                            }
                        }
                    }
                }
            }

            Button {
                id: trendsButton
                objectName: "viewFocusTrendsButton"
                Layout.fillWidth: true
                visible: screen.analysis.showTrendsButton
                text: "View Focus Trends"
                onClicked: screen.openHistory()
                background: Rectangle {
                    radius: Responsive.cardRadius
                    color: "transparent"
                    border.color: Colors.focusIndigo
                    border.width: 1
                    implicitHeight: Responsive.buttonHeight
                    FocusRing { shown: trendsButton.visualFocus }
                }
                contentItem: RowLayout {
                    spacing: Responsive.tinyPadding
                    Item { Layout.fillWidth: true }
                    MaterialIcon { name: Icons.trendingUp; size: Responsive.smallIconSize; color: Colors.focusIndigo }
                    Label { text: "View Focus Trends"; color: Colors.white; font.pixelSize: Responsive.bodySize }
                    Item { Layout.fillWidth: true }
                }
            }
        }
    }
}

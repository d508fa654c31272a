import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Analysis
import Tarvex.Ui

// "Focus History": the trend chart of a player's sessions with the headband, how many sessions it
// rests on, and their tiles, newest first. From three sessions; fewer show how many are missing.
Page {
    id: screen
    objectName: "focusHistoryScreen"
    Material.theme: Material.Dark
    background: Rectangle { color: Colors.focusPage }

    required property FocusHistoryState history

    readonly property real shorterSide: Math.min(Responsive.windowWidth, Responsive.windowHeight)

    Component.onCompleted: backButton.forceActiveFocus()
    Keys.onEscapePressed: screen.goBack()

    function goBack() {
        if (screen.StackView.view)
            screen.StackView.view.pop()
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
                objectName: "historyBackButton"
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
                // Inside: the bar's buttons are as tall as the bar, and a ring outside lost its top.
                FocusRing { shown: backButton.visualFocus; inside: true }
            }
            Label {
                Layout.fillWidth: true
                text: "Focus History"
                color: Colors.white
                font.pixelSize: Responsive.subtitleSize
                font.bold: true
                elide: Text.ElideRight
            }
            ToolButton {
                id: overlayButton
                objectName: "scoreOverlayButton"
                visible: screen.history.overlayAvailable
                focusPolicy: Qt.StrongFocus
                readonly property string tip: screen.history.showScoreOverlay ? "Hide score overlay" : "Show score overlay"
                Accessible.name: overlayButton.tip
                ToolTip.visible: overlayButton.hovered || overlayButton.visualFocus
                ToolTip.text: overlayButton.tip
                onClicked: screen.history.showScoreOverlay = !screen.history.showScoreOverlay
                contentItem: MaterialIcon {
                    name: Icons.score
                    size: Responsive.smallIconSize
                    color: screen.history.showScoreOverlay ? Colors.startGreen : Colors.white
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                FocusRing { shown: overlayButton.visualFocus; inside: true }
            }
        }
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: screen.history.body === FocusHistoryState.Loading
        running: visible
    }

    ColumnLayout {
        objectName: "historyLoadError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Responsive.mediumPadding, 520)
        visible: screen.history.body === FocusHistoryState.Error
        spacing: Responsive.smallPadding
        Label {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: screen.history.errorText
            color: Colors.focusLightRed
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Responsive.bodySize
        }
        Button {
            objectName: "historyRetryButton"
            Layout.alignment: Qt.AlignHCenter
            text: "Retry"
            onClicked: screen.history.retry()
        }
    }

    ColumnLayout {
        objectName: "historyInsufficient"
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Responsive.mediumPadding, 520)
        visible: screen.history.body === FocusHistoryState.Insufficient
        spacing: Responsive.smallPadding
        MaterialIcon {
            Layout.alignment: Qt.AlignHCenter
            name: Icons.trendingUp
            size: 72
            color: Colors.focusIndigo
        }
        Label {
            Layout.fillWidth: true
            text: "Keep training!"
            color: Colors.white
            font.bold: true
            font.pixelSize: Responsive.titleSize
            horizontalAlignment: Text.AlignHCenter
        }
        Label {
            objectName: "insufficientText"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: screen.history.insufficientText
            color: Colors.grey400
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Responsive.bodySize
        }
    }

    KeyScrollFlickable {
        id: content
        objectName: "historyContent"
        anchors.fill: parent
        visible: screen.history.body === FocusHistoryState.Content
        contentHeight: column.implicitHeight + 2 * Responsive.smallPadding

        ColumnLayout {
            id: column
            x: Responsive.smallPadding
            y: Responsive.smallPadding
            width: content.width - 2 * Responsive.smallPadding
            spacing: Responsive.smallPadding

            Label {
                textFormat: Text.PlainText
                text: screen.history.playerName
                color: Colors.grey500
                font.pixelSize: Responsive.smallTextSize
            }
            Rectangle {
                Layout.fillWidth: true
                color: Colors.focusCard
                radius: Responsive.cardRadius
                implicitHeight: chartColumn.implicitHeight + 2 * Responsive.smallPadding
                ColumnLayout {
                    id: chartColumn
                    anchors.fill: parent
                    anchors.margins: Responsive.smallPadding
                    spacing: Responsive.tinyPadding
                    FocusChart {
                        objectName: "trendChart"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 240
                        source: screen.history
                        kind: FocusChart.Trend
                        labelSize: screen.shorterSide < 600 ? 9 : 10
                    }
                    Label {
                        objectName: "basedOnText"
                        textFormat: Text.PlainText
                        text: screen.history.basedOnText
                        color: Colors.grey500
                        font.pixelSize: Responsive.smallTextSize
                    }
                }
            }
            RowLayout {
                spacing: Responsive.tinyPadding
                MaterialIcon { name: Icons.history; size: Responsive.smallIconSize; color: Colors.focusIndigo }
                Label { text: "Session History"; color: Colors.white; font.bold: true; font.pixelSize: Responsive.bodySize }
            }
            Repeater {
                model: screen.history.tiles
                delegate: Rectangle {
                    id: tile
                    required property var modelData
                    objectName: tile.modelData.highlighted ? "highlightedTile" : "sessionTile"
                    Layout.fillWidth: true
                    implicitHeight: tileRow.implicitHeight + 2 * Responsive.smallPadding
                    radius: 8
                    color: tile.modelData.highlighted ? Qt.rgba(Colors.focusIndigo.r, Colors.focusIndigo.g, Colors.focusIndigo.b, 0.2)
                                                      : Colors.focusCard
                    border.color: tile.modelData.highlighted ? Colors.focusIndigo : "transparent"
                    border.width: tile.modelData.highlighted ? 2 : 0
                    RowLayout {
                        id: tileRow
                        anchors.fill: parent
                        anchors.margins: Responsive.smallPadding
                        spacing: Responsive.smallPadding
                        Label {
                            Layout.preferredWidth: 56
                            textFormat: Text.PlainText
                            text: tile.modelData.date
                            color: Colors.grey300
                            font.pixelSize: Responsive.smallTextSize
                        }
                        Rectangle { width: 10; height: 10; radius: 5; color: tile.modelData.dotColor }
                        Label {
                            textFormat: Text.PlainText
                            text: tile.modelData.avgText
                            color: Colors.white
                            font.pixelSize: Responsive.smallTextSize
                        }
                        Item { Layout.fillWidth: true }
                        Label {
                            visible: text.length > 0
                            textFormat: Text.PlainText
                            text: tile.modelData.scoreText
                            color: Colors.grey300
                            font.pixelSize: Responsive.smallTextSize
                        }
                        Label {
                            textFormat: Text.PlainText
                            text: tile.modelData.timeText
                            color: Colors.grey500
                            font.pixelSize: Responsive.smallTextSize
                        }
                    }
                }
            }
        }
    }
}

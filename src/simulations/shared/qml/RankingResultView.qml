import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Simulations

// The result of a ranking simulation: the shooter's total and rank badge, the ranking with six
// series columns (a "FINALS CUT" line where the cut falls), three figure cards, the report and
// "Back to Academy" (or Escape). The list opens with the shooter's row in view; when it is longer
// than its room it is a stop of the Tab chain and scrolls by the keyboard.
Page {
    id: page

    required property RankingResultState result
    signal backRequested()

    Material.theme: Material.Dark
    background: Rectangle { color: "#0F172A" }
    Keys.onEscapePressed: page.backRequested()
    // The scroll keys a button leaves unused scroll the ranking.
    Keys.onPressed: event => event.accepted = KeyboardNavigation.scroll(ranking, event.key, event.modifiers)
    // Pushed in a stack, the screen is shown only once its transition has ended: the focus
    // comes to it then (before, the screen beneath would keep it).
    StackView.onActivated: backButton.forceActiveFocus(Qt.TabFocusReason)
    Component.onCompleted: backButton.forceActiveFocus(Qt.TabFocusReason)

    // Column widths. Where the row has room, rank, NOC, series and total keep their usual widths
    // (in multiples of the scale factor), each widened to its widest text with a little air, so
    // that "106.4" is never cut to "10…" nor a player's country to "Ger…". Where one line would
    // leave the name less than its least width (a phone), each row takes two lines: rank, NOC,
    // name and total, then the six series under the name; the columns take just their widest text
    // and the air.
    component Measured: TextMetrics {
        readonly property real fitted: Math.ceil(Math.max(advanceWidth, boundingRect.width)) + 4 * Responsive.scaleFactor
        font.pixelSize: Responsive.captionSize
        font.bold: true
    }
    Measured { id: rankMetrics; text: page.result.widestRank }
    Measured { id: rankTitleMetrics; text: "Rk" }
    Measured { id: nationTitleMetrics; text: "NOC" }
    Measured { id: nationMetrics; text: page.result.widestNation }
    Measured { id: seriesMetrics; text: page.result.widestSeries; font.family: "Iceland"; font.bold: false }
    Measured { id: totalMetrics; text: page.result.widestTotal; font.family: "Iceland" }
    Measured { id: totalTitleMetrics; text: "Total" }
    readonly property real columnWidth: Math.min(page.width - 2 * Responsive.smallPadding, 1100)
    readonly property real rowWidth: page.columnWidth - 2 * Responsive.tinyPadding
    readonly property real rankFit: Math.max(rankMetrics.fitted, rankTitleMetrics.fitted)
    readonly property real nationFit: Math.max(nationTitleMetrics.fitted, nationMetrics.fitted)
    readonly property real totalFit: Math.max(totalMetrics.fitted, totalTitleMetrics.fitted)
    readonly property real qualifierWidth: page.result.qualifierColumn ? 16 * Responsive.scaleFactor : 0
    readonly property real nameLeastWidth: 160 * Responsive.scaleFactor
    readonly property bool compact: page.rowWidth < Math.max(30 * Responsive.scaleFactor, page.rankFit) + Math.max(34 * Responsive.scaleFactor, page.nationFit)
                                    + 6 * Math.max(28 * Responsive.scaleFactor, seriesMetrics.fitted) + Math.max(70 * Responsive.scaleFactor, page.totalFit)
                                    + page.qualifierWidth + page.nameLeastWidth
    readonly property real rankWidth: page.compact ? page.rankFit : Math.max(30 * Responsive.scaleFactor, page.rankFit)
    readonly property real nationWidth: page.compact ? page.nationFit : Math.max(34 * Responsive.scaleFactor, page.nationFit)
    readonly property real seriesWidth: page.compact ? seriesMetrics.fitted : Math.max(28 * Responsive.scaleFactor, seriesMetrics.fitted)
    readonly property real totalWidth: page.compact ? page.totalFit : Math.max(70 * Responsive.scaleFactor, page.totalFit)

    component Cell: Text {
        textFormat: Text.PlainText
        color: Colors.white
        elide: Text.ElideRight
        font.pixelSize: Responsive.captionSize
    }

    // A series' cell of a table line.
    component SeriesCell: Cell {
        id: seriesCell
        required property int index
        property var texts: []
        text: seriesCell.texts[seriesCell.index] ?? ""
    }

    // One line of the table: rank, NOC, name, six series, total and (with a finals cut) "Q"; on a
    // compact page the series go on a second line, under the name.
    component TableLine: ColumnLayout {
        id: line
        property string rank
        property string nation
        property string name
        property var series: ["1", "2", "3", "4", "5", "6"]
        property string total
        property string qualifier
        property color textColor: Colors.white70
        property color dimColor: line.textColor
        property bool strong: false
        property bool boldName: false
        property bool digits: true
        property bool qualifierShown: false
        readonly property string numberFamily: line.digits ? "Iceland" : c1.font.family
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            spacing: 0
            Cell { id: c1; objectName: line.digits ? "rankCell" : ""; Layout.preferredWidth: page.rankWidth; horizontalAlignment: Text.AlignHCenter; text: line.rank; color: line.textColor; font.bold: line.strong } // qmllint disable unqualified
            Cell { objectName: line.digits ? "nationCell" : ""; Layout.preferredWidth: page.nationWidth; text: line.nation; color: line.dimColor } // qmllint disable unqualified
            Cell { Layout.fillWidth: true; Layout.minimumWidth: 40 * Responsive.scaleFactor; text: line.name; color: line.textColor; font.bold: line.boldName }
            Repeater {
                model: page.compact ? 0 : 6 // qmllint disable unqualified
                delegate: SeriesCell {
                    objectName: line.digits ? "seriesCell" : "" // qmllint disable unqualified
                    Layout.preferredWidth: page.seriesWidth // qmllint disable unqualified
                    horizontalAlignment: Text.AlignHCenter
                    texts: line.series // qmllint disable unqualified
                    color: line.dimColor // qmllint disable unqualified
                    font.family: line.numberFamily // qmllint disable unqualified
                }
            }
            Cell { objectName: line.digits ? "totalCell" : ""; Layout.preferredWidth: page.totalWidth; horizontalAlignment: Text.AlignRight; text: line.total; color: line.textColor; font.bold: line.strong; font.family: line.numberFamily } // qmllint disable unqualified
            Cell { visible: line.qualifierShown; Layout.preferredWidth: page.qualifierWidth; horizontalAlignment: Text.AlignHCenter; text: line.qualifier; color: "#22C55E"; font.bold: true } // qmllint disable unqualified
        }
        RowLayout {
            Layout.fillWidth: true
            visible: page.compact // qmllint disable unqualified
            spacing: 0
            Item { Layout.preferredWidth: page.rankWidth + page.nationWidth } // qmllint disable unqualified
            Repeater {
                model: page.compact ? 6 : 0 // qmllint disable unqualified
                delegate: SeriesCell {
                    objectName: line.digits ? "seriesCell" : "" // qmllint disable unqualified
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    texts: line.series // qmllint disable unqualified
                    color: line.dimColor // qmllint disable unqualified
                    font.family: line.numberFamily // qmllint disable unqualified
                }
            }
            Item { Layout.preferredWidth: page.totalWidth + (line.qualifierShown ? page.qualifierWidth : 0) } // qmllint disable unqualified
        }
    }

    ColumnLayout {
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.margins: Responsive.smallPadding
        width: page.columnWidth
        spacing: Responsive.smallPadding

        // The header: what was shot, the shooter's total and the rank badge.
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: headerColumn.implicitHeight + 2 * Responsive.smallPadding
            radius: Responsive.cardRadius
            gradient: Gradient {
                GradientStop { position: 0; color: page.result.headerTop }
                GradientStop { position: 1; color: page.result.headerBottom }
            }
            ColumnLayout {
                id: headerColumn
                anchors.centerIn: parent
                width: parent.width - 2 * Responsive.smallPadding
                spacing: Responsive.tinyPadding
                Cell {
                    Layout.fillWidth: true
                    visible: text !== ""
                    horizontalAlignment: Text.AlignHCenter
                    text: page.result.caption
                    color: Colors.white70
                }
                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.maximumWidth: headerColumn.width
                    implicitWidth: titleText.implicitWidth + (page.result.titleChip ? 2 * Responsive.smallPadding : 0)
                    implicitHeight: titleText.implicitHeight + (page.result.titleChip ? Responsive.tinyPadding : 0)
                    radius: page.result.titleChip ? height / 2 : 0
                    color: page.result.titleChip ? Colors.whiteGlass : "transparent"
                    Cell {
                        id: titleText
                        objectName: "resultTitle"
                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, headerColumn.width - 2 * Responsive.smallPadding)
                        horizontalAlignment: Text.AlignHCenter
                        text: page.result.title
                        font.bold: true
                        font.pixelSize: page.result.titleChip ? Responsive.captionSize : Responsive.bodySize
                    }
                }
                RowLayout {
                    Layout.alignment: Qt.AlignHCenter
                    spacing: Responsive.mediumPadding
                    ColumnLayout {
                        spacing: 0
                        Cell { objectName: "resultUserTotal"; Layout.alignment: Qt.AlignHCenter; text: page.result.userTotal; font.family: "Iceland"; font.bold: true; font.pixelSize: 1.5 * Responsive.subtitleSize }
                        Cell { Layout.alignment: Qt.AlignHCenter; Layout.maximumWidth: page.width / 2; text: page.result.userName; color: Colors.white70; font.pixelSize: Responsive.bodySize }
                    }
                    Rectangle {
                        implicitWidth: badge.implicitWidth + 2 * Responsive.smallPadding
                        implicitHeight: badge.implicitHeight + Responsive.smallPadding
                        radius: Responsive.cardRadius
                        color: Qt.rgba(page.result.badgeColor.r, page.result.badgeColor.g, page.result.badgeColor.b, 0.15)
                        border.color: page.result.badgeColor
                        ColumnLayout {
                            id: badge
                            anchors.centerIn: parent
                            spacing: 0
                            Cell { objectName: "rankBadge"; Layout.alignment: Qt.AlignHCenter; text: page.result.rankText; color: page.result.badgeColor; font.bold: true; font.pixelSize: Responsive.subtitleSize }
                            Cell { Layout.alignment: Qt.AlignHCenter; text: page.result.fieldText; color: page.result.badgeColor }
                        }
                    }
                }
                Rectangle {
                    objectName: "finalsQualifiedBadge"
                    Layout.alignment: Qt.AlignHCenter
                    visible: page.result.finalsQualified
                    implicitWidth: qualified.implicitWidth + 2 * Responsive.smallPadding
                    implicitHeight: qualified.implicitHeight + Responsive.tinyPadding
                    radius: height / 2
                    color: Qt.rgba(0.96, 0.62, 0.04, 0.2)
                    border.color: "#F59E0B"
                    RowLayout {
                        id: qualified
                        anchors.centerIn: parent
                        MaterialIcon { name: Icons.emojiEvents; size: Responsive.smallIconSize; color: "#F59E0B" }
                        Cell { text: "FINALS QUALIFIED"; color: "#F59E0B"; font.bold: true; font.letterSpacing: 1.2 }
                    }
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: Responsive.tinyPadding
            TableLine {
                Layout.fillWidth: true
                Layout.leftMargin: Responsive.tinyPadding
                Layout.rightMargin: Responsive.tinyPadding
                rank: "Rk"; nation: "NOC"; name: "Name"; total: "Total"; qualifier: ""
                textColor: Colors.white70
                strong: true
                boldName: true
                digits: false
                qualifierShown: page.result.qualifierColumn
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Colors.whiteGlass }
        }

        KeyScrollList {
            id: ranking
            objectName: "rankingList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: page.result.rows
            KeyNavigation.tab: pdfButton
            // The shooter's row is in view as the list opens, and stays in view as the window
            // takes another size.
            Component.onCompleted: ranking.positionViewAtIndex(page.result.initialRow, ListView.Beginning)
            onHeightChanged: ranking.positionViewAtIndex(page.result.initialRow, ListView.Contain)
            delegate: Rectangle {
                id: entry
                required property bool isCut
                required property string rank
                required property string nation
                required property string name
                required property var series
                required property string total
                required property string qualifier
                required property bool isUser
                required property bool strong
                required property color textColor
                objectName: entry.isUser ? "userRankingRow" : ""
                width: ListView.view.width
                implicitHeight: (entry.isCut ? cutLine.implicitHeight : rowLine.implicitHeight) + Responsive.tinyPadding + (entry.isUser ? Responsive.tinyPadding : 0)
                radius: Responsive.cardRadius / 4
                color: entry.isUser ? Qt.alpha(Colors.highlightAmber, 0.12) : "transparent"
                border.color: entry.isUser ? Colors.highlightAmber : "transparent"
                RowLayout {
                    id: cutLine
                    visible: entry.isCut
                    anchors.fill: parent
                    anchors.leftMargin: Responsive.tinyPadding
                    anchors.rightMargin: Responsive.tinyPadding
                    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: "#22C55E" }
                    Cell { objectName: "finalsCutLine"; text: "FINALS CUT"; color: "#22C55E"; font.bold: true; font.letterSpacing: 1.2 }
                    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: "#22C55E" }
                }
                TableLine {
                    id: rowLine
                    visible: !entry.isCut
                    anchors.fill: parent
                    anchors.leftMargin: Responsive.tinyPadding
                    anchors.rightMargin: Responsive.tinyPadding
                    rank: entry.rank
                    nation: entry.nation
                    name: entry.name
                    series: entry.series
                    total: entry.total
                    qualifier: entry.qualifier
                    textColor: entry.textColor
                    dimColor: entry.isUser ? entry.textColor : "#7A8AA0"
                    strong: entry.strong
                    boldName: entry.isUser
                    qualifierShown: page.result.qualifierColumn // qmllint disable unqualified
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Responsive.smallPadding
            Repeater {
                model: page.result.stats
                delegate: Rectangle {
                    id: stat
                    required property string value
                    required property string label
                    required property string iconName
                    required property color tint
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: statColumn.implicitHeight + 2 * Responsive.smallPadding
                    radius: Responsive.cardRadius
                    color: "#1E293B"
                    ColumnLayout {
                        id: statColumn
                        anchors.centerIn: parent
                        width: parent.width - Responsive.smallPadding
                        spacing: 0
                        RowLayout {
                            Layout.alignment: Qt.AlignHCenter
                            MaterialIcon { name: Icons[stat.iconName]; size: Responsive.smallIconSize; color: stat.tint }
                            Cell { objectName: "stat_" + stat.label; text: stat.value; color: Colors.readableOn(stat.tint, true); font.bold: true; font.family: "Iceland"; font.pixelSize: Responsive.bodySize }
                        }
                        Cell { Layout.alignment: Qt.AlignHCenter; text: stat.label; color: Colors.white70 }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Responsive.smallPadding
            Button {
                id: pdfButton
                objectName: "exportPdfButton"
                // As wide as its icon and word at every size: bound, so that the row lays it out
                // anew as a resize changes them (it kept a phone's width after one).
                Layout.minimumWidth: pdfButton.implicitWidth
                Layout.preferredWidth: pdfButton.implicitWidth
                enabled: !page.result.exporting
                Material.background: Colors.slate
                Material.foreground: Colors.white80
                Accessible.name: "PDF"
                KeyNavigation.right: backButton
                KeyNavigation.tab: backButton
                FocusRing { shown: pdfButton.visualFocus }
                contentItem: RowLayout {
                    spacing: Responsive.tinyPadding
                    MaterialIcon { name: Icons.pictureAsPdf; size: Responsive.smallIconSize; color: Colors.white80 }
                    Cell { text: "PDF"; color: Colors.white80; font.bold: true; font.pixelSize: Responsive.bodySize }
                }
                onClicked: page.result.exportPdf()
                Keys.onReturnPressed: page.result.exportPdf()
            }
            Button {
                id: backButton
                objectName: "backToAcademyButton"
                Layout.fillWidth: true
                text: "Back to Academy"
                Material.background: Colors.deepBlue
                Material.foreground: Colors.white
                font.bold: true
                KeyNavigation.left: pdfButton
                KeyNavigation.tab: (ranking.activeFocusOnTab ? ranking : pdfButton) as Item
                FocusRing { shown: backButton.visualFocus }
                onClicked: page.backRequested()
                Keys.onReturnPressed: page.backRequested()
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Simulations

// The outcome of a recorded final as a finals results board: the shooter's total and placement,
// the standings of all eight, the placement, score and field, the report and "Back to Academy"
// (or Escape).
Page {
    id: page
    objectName: "txFinalsResultScreen"

    required property TXFinalsResultState result
    signal backRequested()

    Material.theme: Material.Dark
    background: Rectangle { color: "#0F172A" }
    Keys.onEscapePressed: page.backRequested()
    // Pushed in a stack, the screen is shown only once its transition has ended: the focus
    // comes to it then (before, the screen beneath would keep it).
    StackView.onActivated: backButton.forceActiveFocus(Qt.TabFocusReason)
    Component.onCompleted: backButton.forceActiveFocus(Qt.TabFocusReason)

    readonly property color gold: "#FBBF24"
    readonly property real scale: Responsive.scaleFactor

    component Cell: Text {
        textFormat: Text.PlainText
        color: Colors.white
        elide: Text.ElideRight
        font.pixelSize: Responsive.captionSize
    }

    // The nation column holds the widest nation whole (a player's country is longer than a code).
    TextMetrics {
        id: nationMetrics
        text: page.result.widestNation
        font.pixelSize: Responsive.captionSize
        font.bold: true
    }
    readonly property real nationWidth: Math.max(40 * Responsive.scaleFactor, Math.ceil(nationMetrics.advanceWidth) + 2 * Responsive.scaleFactor)

    component Board: RowLayout {
        id: boardRow
        property alias rank: c1.text
        property alias nation: c2.text
        property alias name: c3.text
        property alias total: c4.text
        property alias status: c5.text
        property color rowColor: Colors.white70
        property color nationColor: boardRow.rowColor
        property color statusColor: boardRow.rowColor
        property bool bold: false
        property bool struck: false
        spacing: Responsive.tinyPadding
        Cell { id: c1; Layout.preferredWidth: 30 * Responsive.scaleFactor; horizontalAlignment: Text.AlignHCenter; color: boardRow.rowColor; font.bold: boardRow.bold }
        Cell { id: c2; Layout.preferredWidth: page.nationWidth; color: boardRow.nationColor; font.bold: boardRow.bold } // qmllint disable unqualified
        Cell { id: c3; Layout.fillWidth: true; color: boardRow.rowColor; font.bold: boardRow.bold; font.strikeout: boardRow.struck }
        Cell { id: c4; Layout.preferredWidth: 60 * Responsive.scaleFactor; horizontalAlignment: Text.AlignRight; color: boardRow.rowColor; font.bold: boardRow.bold; font.family: "Iceland" }
        Cell { id: c5; Layout.preferredWidth: 70 * Responsive.scaleFactor; horizontalAlignment: Text.AlignHCenter; color: boardRow.statusColor; font.bold: true }
    }

    component StatCard: Rectangle {
        id: stat
        property string iconName
        property string value
        property string label
        property color tint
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
                Cell { text: stat.value; color: Colors.readableOn(stat.tint, true); font.bold: true; font.pixelSize: Responsive.bodySize }
            }
            Cell { Layout.alignment: Qt.AlignHCenter; text: stat.label; color: Colors.white70 }
        }
    }

    // A results board of a readable width, centred on a wide screen.
    ColumnLayout {
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.margins: Responsive.smallPadding
        width: Math.min(parent.width - 2 * Responsive.smallPadding, 960)
        spacing: Responsive.smallPadding

        ColumnLayout {
            Layout.fillWidth: true
            spacing: Responsive.tinyPadding
            Cell { Layout.alignment: Qt.AlignHCenter; text: page.result.eventLine; color: Colors.white70 }
            Cell { objectName: "competitionLine"; Layout.fillWidth: true; horizontalAlignment: Text.AlignHCenter; text: page.result.competitionLine; font.pixelSize: Responsive.bodySize }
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
                    color: Qt.rgba(page.result.placementColor.r, page.result.placementColor.g, page.result.placementColor.b, 0.15)
                    border.color: page.result.placementColor
                    RowLayout {
                        id: badge
                        anchors.centerIn: parent
                        MaterialIcon { visible: page.result.medal; name: Icons.emojiEvents; size: Responsive.iconSize; color: page.result.placementColor }
                        Cell { objectName: "placementBadge"; text: page.result.placementText; color: page.result.placementColor; font.bold: true; font.pixelSize: Responsive.subtitleSize }
                    }
                }
            }
        }

        Board {
            Layout.fillWidth: true
            rank: "Rk"; nation: "NOC"; name: "Name"; total: "Total"; status: "Status"
            rowColor: Colors.white70
            bold: true
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Colors.whiteGlass }

        ListView {
            id: board
            objectName: "txFinalsBoard"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: Responsive.tinyPadding / 2
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            model: page.result.standings
            delegate: Rectangle {
                id: entry
                required property string rank
                required property string nation
                required property string name
                required property string total
                required property string status
                required property color statusColor
                required property color rowColor
                required property bool isUser
                required property bool isEliminated
                width: ListView.view.width
                implicitHeight: boardLine.implicitHeight + Responsive.tinyPadding
                radius: Responsive.cardRadius / 4
                color: entry.isUser ? Qt.rgba(0.98, 0.75, 0.14, 0.1) : "transparent"
                border.color: entry.isUser ? page.gold : "transparent" // qmllint disable unqualified
                Board {
                    id: boardLine
                    anchors.fill: parent
                    rank: entry.rank
                    nation: entry.nation
                    name: entry.name
                    total: entry.total
                    status: entry.status
                    rowColor: entry.rowColor
                    nationColor: entry.isUser ? Qt.lighter(entry.rowColor, 1.3) : entry.rowColor
                    statusColor: entry.statusColor
                    bold: entry.isUser
                    struck: entry.isEliminated
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Responsive.smallPadding
            StatCard { iconName: "emojiEvents"; value: page.result.medalText; label: "Placement"; tint: page.result.placementCardColor }
            StatCard { iconName: "trackChanges"; value: page.result.userTotal; label: "Score"; tint: "#22C55E" }
            StatCard { iconName: "group"; value: page.result.fieldSize; label: "Field"; tint: "#94A3B8" }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Responsive.smallPadding
            Button {
                id: pdfButton
                objectName: "exportPdfButton"
                text: "PDF"
                enabled: !page.result.exporting
                Material.background: Colors.slate
                Material.foreground: Colors.white80
                font.bold: true
                KeyNavigation.right: backButton
                KeyNavigation.tab: backButton
                FocusRing { shown: pdfButton.visualFocus }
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
                KeyNavigation.tab: pdfButton
                FocusRing { shown: backButton.visualFocus }
                onClicked: page.backRequested()
                Keys.onReturnPressed: page.backRequested()
            }
        }
    }
}

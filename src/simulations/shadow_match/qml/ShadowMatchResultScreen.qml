import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Simulations

// The outcome of a duel: the banner, both totals with the margin, the series compared, and the
// report's export. "Back to Academy" (or Escape) leaves it.
Page {
    id: page
    objectName: "shadowMatchResultScreen"

    required property ShadowMatchResultState result
    signal backRequested()

    Material.theme: Material.Dark
    background: Rectangle { color: "#121212" }
    Keys.onEscapePressed: page.backRequested()
    // Pushed in a stack, the screen is shown only once its transition has ended: the focus
    // comes to it then (before, the screen beneath would keep it).
    StackView.onActivated: backButton.forceActiveFocus(Qt.TabFocusReason)
    Component.onCompleted: backButton.forceActiveFocus(Qt.TabFocusReason)

    component Value: Text {
        textFormat: Text.PlainText
        color: Colors.white
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
    }
    // A name or a place, whole in its column at every width: it wraps at its blanks, and when
    // one word is wider than the column the text shrinks until that word fits.
    component NameValue: Value {
        id: nameValue
        property real fullSize: Responsive.bodySize
        readonly property real widestWord: nameValue.text.split(" ").reduce((widest, word) => Math.max(widest, fullMetrics.advanceWidth(word)), 0)
        wrapMode: Text.WordWrap
        font.pixelSize: nameValue.width > 0 && nameValue.widestWord > nameValue.width
                        ? Math.max(1, Math.floor(0.98 * nameValue.fullSize * nameValue.width / nameValue.widestWord))
                        : nameValue.fullSize
        FontMetrics {
            id: fullMetrics
            font.family: nameValue.font.family
            font.bold: nameValue.font.bold
            font.pixelSize: nameValue.fullSize
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: banner.implicitHeight + 2 * Responsive.mediumPadding
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(page.result.outcomeColor.r, page.result.outcomeColor.g, page.result.outcomeColor.b, 0.3) }
                GradientStop { position: 1; color: "transparent" }
            }
            ColumnLayout {
                id: banner
                anchors.centerIn: parent
                spacing: Responsive.tinyPadding
                MaterialIcon {
                    Layout.alignment: Qt.AlignHCenter
                    name: Icons[page.result.icon]
                    size: 1.5 * Responsive.iconSize
                    color: page.result.outcomeColor
                }
                Value {
                    objectName: "resultTitle"
                    Layout.alignment: Qt.AlignHCenter
                    text: page.result.title
                    color: page.result.outcomeColor
                    font.bold: true
                    font.pixelSize: 1.2 * Responsive.subtitleSize
                    font.letterSpacing: 2
                }
                Value {
                    Layout.alignment: Qt.AlignHCenter
                    text: page.result.eventName
                    color: Colors.white70
                    font.pixelSize: Responsive.smallTextSize
                }
            }
        }

        // The duel's figures and series: where they are taller than their room (a low window),
        // a stop of the Tab chain that scrolls by the keys.
        KeyScrollFlickable {
            id: flick
            objectName: "resultContent"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: content.implicitHeight + 2 * Responsive.mediumPadding
            clip: true

            ColumnLayout {
                id: content
                x: Responsive.mediumPadding
                y: Responsive.mediumPadding
                width: Math.min(flick.width - 2 * Responsive.mediumPadding, 900)
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: Responsive.mediumPadding

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: scores.implicitHeight + 2 * Responsive.mediumPadding
                    radius: Responsive.cardRadius
                    color: "#1E1E1E"
                    RowLayout {
                        id: scores
                        anchors.fill: parent
                        anchors.margins: Responsive.mediumPadding
                        spacing: Responsive.smallPadding
                        ColumnLayout {
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            NameValue { objectName: "userName"; Layout.fillWidth: true; text: page.result.userName; font.bold: true }
                            NameValue {
                                objectName: "userCountry"
                                Layout.fillWidth: true
                                visible: page.result.userCountry !== ""
                                text: page.result.userCountry
                                color: Colors.white70
                                fullSize: Responsive.smallTextSize
                            }
                            Value {
                                objectName: "userTotal"
                                Layout.fillWidth: true
                                text: page.result.userTotal
                                color: page.result.userTotalColor
                                font.family: "Iceland"
                                font.bold: true
                                font.pixelSize: 1.3 * Responsive.subtitleSize
                                // A total with many inner tens shrinks to the column rather than lose its tens.
                                fontSizeMode: Text.HorizontalFit
                                minimumPixelSize: Responsive.smallTextSize
                            }
                        }
                        ColumnLayout {
                            Value { Layout.alignment: Qt.AlignHCenter; text: "VS"; color: Colors.white70; font.pixelSize: Responsive.bodySize }
                            Rectangle {
                                Layout.alignment: Qt.AlignHCenter
                                implicitWidth: margin.implicitWidth + 2 * Responsive.smallPadding
                                implicitHeight: margin.implicitHeight + Responsive.tinyPadding
                                radius: Responsive.cardRadius / 2
                                color: Qt.rgba(page.result.outcomeColor.r, page.result.outcomeColor.g, page.result.outcomeColor.b, 0.15)
                                Value {
                                    id: margin
                                    objectName: "marginChip"
                                    anchors.centerIn: parent
                                    text: page.result.marginText
                                    color: page.result.outcomeColor
                                    font.family: "Iceland"
                                    font.bold: true
                                    font.pixelSize: Responsive.bodySize
                                }
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            NameValue { objectName: "opponentName"; Layout.fillWidth: true; text: page.result.opponentName; font.bold: true }
                            NameValue { objectName: "opponentDetail"; Layout.fillWidth: true; text: page.result.opponentDetail; color: Colors.white70; fullSize: Responsive.smallTextSize }
                            Value {
                                objectName: "opponentTotal"
                                Layout.fillWidth: true
                                text: page.result.opponentTotal
                                color: page.result.opponentTotalColor
                                font.family: "Iceland"
                                font.bold: true
                                font.pixelSize: 1.3 * Responsive.subtitleSize
                                // A total with many inner tens shrinks to the column rather than lose its tens.
                                fontSizeMode: Text.HorizontalFit
                                minimumPixelSize: Responsive.smallTextSize
                            }
                        }
                    }
                }

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: table.implicitHeight + 2 * Responsive.smallPadding
                    radius: Responsive.cardRadius
                    color: "#1E1E1E"
                    ColumnLayout {
                        id: table
                        anchors.fill: parent
                        anchors.margins: Responsive.smallPadding
                        spacing: Responsive.tinyPadding

                        component Row4: RowLayout {
                            property alias number: c1.text
                            property alias user: c2.text
                            property alias opponent: c3.text
                            property alias winner: c4.text
                            property alias userColor: c2.color
                            property alias opponentColor: c3.color
                            property alias winnerColor: c4.color
                            property bool userBold: false
                            property bool opponentBold: false
                            property bool heading: false
                            // Names the two score cells "<cells>User" and "<cells>Opponent".
                            property string cells: ""
                            spacing: Responsive.tinyPadding
                            Value { id: c1; Layout.preferredWidth: 50; color: Colors.white70; font.pixelSize: Responsive.captionSize; font.bold: parent.heading }
                            // The names and figures shrink to their column rather than lose a letter.
                            Value { id: c2; objectName: parent.cells === "" ? "" : parent.cells + "User"; Layout.fillWidth: true; Layout.preferredWidth: 1; font.family: parent.heading ? c1.font.family : "Iceland"; font.bold: parent.userBold || parent.heading; font.pixelSize: parent.heading ? Responsive.captionSize : Responsive.bodySize; fontSizeMode: Text.HorizontalFit; minimumPixelSize: 0.75 * Responsive.captionSize }
                            Value { id: c3; objectName: parent.cells === "" ? "" : parent.cells + "Opponent"; Layout.fillWidth: true; Layout.preferredWidth: 1; font.family: parent.heading ? c1.font.family : "Iceland"; font.bold: parent.opponentBold || parent.heading; font.pixelSize: parent.heading ? Responsive.captionSize : Responsive.bodySize; fontSizeMode: Text.HorizontalFit; minimumPixelSize: 0.75 * Responsive.captionSize }
                            Value { id: c4; objectName: parent.cells === "" ? "" : parent.cells + "Winner"; Layout.fillWidth: true; Layout.preferredWidth: 1; font.bold: true; font.pixelSize: 0.85 * Responsive.captionSize; fontSizeMode: Text.HorizontalFit; minimumPixelSize: 0.75 * Responsive.captionSize }
                        }

                        Row4 {
                            Layout.fillWidth: true
                            cells: "heading"
                            heading: true
                            number: "Series"
                            user: page.result.userShortName
                            opponent: page.result.opponentShortName
                            winner: "Winner"
                            userColor: Colors.white70
                            opponentColor: Colors.white70
                            winnerColor: Colors.white70
                        }
                        Repeater {
                            model: page.result.series
                            delegate: Row4 {
                                required property int index
                                readonly property SimulationRowsModel rows: page.result.series // qmllint disable unqualified
                                Layout.fillWidth: true
                                cells: "series" + (index + 1)
                                number: rows.value(index, "number")
                                user: rows.value(index, "user")
                                userColor: rows.value(index, "userColor")
                                userBold: rows.value(index, "userBold")
                                opponent: rows.value(index, "opponent")
                                opponentColor: rows.value(index, "opponentColor")
                                opponentBold: rows.value(index, "opponentBold")
                                winner: rows.value(index, "winner")
                                winnerColor: rows.value(index, "winnerColor")
                            }
                        }
                        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Colors.whiteGlass }
                        Row4 {
                            objectName: "totalRow"
                            Layout.fillWidth: true
                            cells: "total"
                            number: "Total"
                            heading: false
                            user: page.result.userTotal
                            userBold: true
                            userColor: page.result.userTotalColor
                            opponent: page.result.opponentTotal
                            opponentBold: true
                            opponentColor: page.result.opponentTotalColor
                            winner: page.result.totalWinner
                            winnerColor: page.result.totalWinnerColor
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: Responsive.smallPadding
            spacing: Responsive.smallPadding
            Button {
                id: exportButton
                objectName: "exportPdfButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "Export PDF"
                icon.source: ""
                enabled: !page.result.exporting
                Material.background: Colors.slate
                Material.foreground: Colors.white80
                font.bold: true
                KeyNavigation.right: backButton
                FocusRing { shown: exportButton.visualFocus }
                onClicked: page.result.exportPdf()
                Keys.onReturnPressed: page.result.exportPdf()
            }
            Button {
                id: backButton
                objectName: "backToAcademyButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "Back to Academy"
                Material.background: Colors.deepBlue
                Material.foreground: Colors.white
                font.bold: true
                KeyNavigation.left: exportButton
                FocusRing { shown: backButton.visualFocus }
                onClicked: page.backRequested()
                Keys.onReturnPressed: page.backRequested()
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Simulations

// The recorded final's standings, over the scoring screen in the break after each series: who is
// out and in which place, the standings with the shooter's row marked in amber, and "Continue" (or
// "View Results" once the shooter is out). The break's end closes it. It takes no room on the
// screen itself.
Item {
    id: panel
    objectName: "txFinalsStandingsPanel"

    required property TXFinalsLive programme
    // The scoring screen's state (unused: the dialog follows the final alone).
    property var screen: null

    implicitHeight: 0

    readonly property color amber: Colors.highlightAmber

    // One row of the standings (outside the dialog's deferred content, for its ids).
    Component {
        id: standingRow
        Rectangle {
            id: row
            required property int rank
            required property string nation
            required property string name
            required property string total
            required property string round
            required property bool isUser
            required property bool isEliminated
            // The shooter's row is marked by its amber edge and tint; its text stays white, which
            // reads on the tint (amber on it would not).
            readonly property color textColor: row.isEliminated ? Colors.grey500 : Colors.white
            width: ListView.view.width
            implicitHeight: line.implicitHeight + Responsive.tinyPadding
            radius: Responsive.cardRadius / 4
            color: row.isUser ? Qt.alpha(panel.amber, 0.15) : row.isEliminated ? Colors.whiteGlass : "transparent" // qmllint disable unqualified
            border.color: row.isUser ? panel.amber : "transparent" // qmllint disable unqualified
            RowLayout {
                id: line
                anchors.fill: parent
                anchors.leftMargin: Responsive.tinyPadding
                anchors.rightMargin: Responsive.tinyPadding
                spacing: Responsive.tinyPadding
                Text { Layout.preferredWidth: 1.5 * Responsive.bodySize; text: row.rank; textFormat: Text.PlainText; color: row.textColor; font.pixelSize: Responsive.captionSize }
                // A finalist's NOC code, or the shooter's country, smaller where the column is too
                // narrow for it.
                Text { Layout.preferredWidth: 3 * Responsive.bodySize; text: row.nation; textFormat: Text.PlainText; color: row.textColor; elide: Text.ElideRight; font.pixelSize: Responsive.captionSize; fontSizeMode: Text.HorizontalFit; minimumPixelSize: Math.round(Responsive.captionSize / 2) }
                Text { Layout.fillWidth: true; text: row.name; textFormat: Text.PlainText; color: row.textColor; elide: Text.ElideRight; font.bold: row.isUser; font.strikeout: row.isEliminated; font.pixelSize: Responsive.captionSize }
                Text { visible: row.round !== ""; text: row.round; textFormat: Text.PlainText; color: row.textColor; font.pixelSize: Responsive.captionSize }
                Text { text: row.total; textFormat: Text.PlainText; color: row.textColor; font.family: "Iceland"; font.bold: true; font.pixelSize: Responsive.bodySize }
            }
        }
    }

    Dialog {
        id: dialog
        objectName: "txFinalsStandingsDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 2 * Responsive.smallPadding : 480, 520)
        height: Math.min(implicitHeight, parent ? parent.height - 2 * Responsive.smallPadding : implicitHeight)
        modal: true
        // Escape goes on as Continue does: the break's one answer.
        closePolicy: Popup.CloseOnEscape
        visible: panel.programme.dialogOpen
        onClosed: panel.programme.closeDialog()
        Material.theme: Material.Dark
        onOpened: continueButton.forceActiveFocus(Qt.TabFocusReason)

        header: ColumnLayout {
            spacing: 0
            Text {
                objectName: "standingsTitle"
                Layout.fillWidth: true
                Layout.topMargin: Responsive.smallPadding
                Layout.leftMargin: Responsive.mediumPadding
                text: panel.programme.dialogTitle
                textFormat: Text.PlainText
                color: Colors.white
                font.bold: true
                font.pixelSize: Responsive.subtitleSize
                elide: Text.ElideRight
            }
            Text {
                Layout.leftMargin: Responsive.mediumPadding
                text: panel.programme.stageLabel
                textFormat: Text.PlainText
                color: Colors.white70
                font.pixelSize: Responsive.captionSize
            }
        }

        contentItem: ColumnLayout {
            spacing: Responsive.tinyPadding
            Rectangle {
                Layout.fillWidth: true
                visible: panel.programme.bannerText !== ""
                implicitHeight: children[0].implicitHeight + Responsive.smallPadding
                radius: Responsive.cardRadius / 2
                color: Qt.rgba(panel.programme.bannerColor.r, panel.programme.bannerColor.g, panel.programme.bannerColor.b, 0.18)
                Text {
                    objectName: "standingsBanner"
                    anchors.centerIn: parent
                    width: parent.width - Responsive.smallPadding
                    text: panel.programme.bannerText
                    textFormat: Text.PlainText
                    color: panel.programme.bannerColor
                    font.bold: true
                    font.pixelSize: Responsive.captionSize
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                }
            }
            ListView {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredHeight: contentHeight
                clip: true
                interactive: contentHeight > height
                model: panel.programme.standings
                delegate: standingRow
            }
            Text {
                objectName: "autoContinueLine"
                visible: panel.programme.autoContinueText !== ""
                text: panel.programme.autoContinueText
                textFormat: Text.PlainText
                color: Colors.white70
                font.pixelSize: Responsive.smallTextSize
            }
        }

        footer: DialogButtonBox {
            Button {
                id: continueButton
                objectName: "standingsContinueButton"
                text: panel.programme.buttonText
                font.bold: true
                Material.background: Colors.deepBlue
                Material.foreground: Colors.white
                FocusRing { shown: continueButton.visualFocus }
                onClicked: panel.programme.closeDialog()
                Keys.onReturnPressed: panel.programme.closeDialog()
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui

// One row of the connection dropdown: an icon, a title with a subtitle under it, and a chevron
// (or whatever `trailing` holds). Dimmed and inert while not enabled.
ItemDelegate {
    id: row
    property string glyph
    property color glyphColor: Colors.white
    property string subtitle
    property color titleColor: Colors.white
    property string chevron: Icons.chevronRight
    property color tint: "transparent"

    focusPolicy: Qt.StrongFocus
    opacity: row.enabled ? 1.0 : 0.5
    leftPadding: Responsive.smallPadding
    rightPadding: Responsive.smallPadding
    topPadding: Responsive.smallPadding
    bottomPadding: Responsive.smallPadding
    FocusRing { shown: row.visualFocus; inside: true }

    background: Rectangle {
        color: row.down ? Qt.rgba(1, 1, 1, 0.08) : row.tint
    }
    contentItem: RowLayout {
        spacing: Responsive.smallPadding
        MaterialIcon {
            name: row.glyph
            color: row.glyphColor
            size: Responsive.smallIconSize
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Label {
                Layout.fillWidth: true
                text: row.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: row.titleColor
                font.weight: Font.DemiBold
                font.pixelSize: Responsive.smallTextSize
            }
            Label {
                Layout.fillWidth: true
                visible: text !== ""
                text: row.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                // The lighter grey: the darker one is too faint as text on the dark card.
                color: Colors.grey400
                font.pixelSize: Responsive.captionSize
            }
        }
        MaterialIcon {
            visible: row.chevron !== ""
            name: row.chevron
            color: Colors.grey500
            size: Responsive.smallIconSize
        }
    }
}

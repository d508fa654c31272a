import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui

// One target a scan found: its mode on a tinted square with a live dot, its name with a
// "DEFAULT" tag, its mode and model, a warning when it is on a network this computer cannot
// reach, and a star that makes it a default or takes it out of the defaults.
ItemDelegate {
    id: row
    required property int index
    required property string name
    required property bool reachable
    required property bool isDefault
    required property string mode
    required property string modeLabel
    required property string modelTag
    signal starClicked()

    objectName: "scanDevice" + index
    opacity: row.reachable ? 1.0 : 0.5
    leftPadding: Responsive.smallPadding + (row.isDefault ? 3 : 0)
    rightPadding: Responsive.tinyPadding
    topPadding: Responsive.smallPadding
    bottomPadding: Responsive.smallPadding

    background: Rectangle {
        color: row.down ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
        FocusRing { shown: row.visualFocus; inside: true }
        Rectangle {
            visible: row.isDefault
            width: 3
            height: parent.height
            color: Colors.defaultAmber
        }
    }

    implicitHeight: rowContent.implicitHeight + topPadding + bottomPadding
    contentItem: Item {}

    RowLayout {
        id: rowContent
        anchors.fill: parent
        anchors.leftMargin: row.leftPadding
        anchors.rightMargin: row.rightPadding
        anchors.topMargin: row.topPadding
        anchors.bottomMargin: row.bottomPadding
        spacing: Responsive.smallPadding
        Rectangle {
            Layout.preferredWidth: Responsive.iconSize * 1.6
            Layout.preferredHeight: Responsive.iconSize * 1.6
            radius: Responsive.cardRadius / 2
            color: Qt.rgba(modeGlyph.modeColor.r, modeGlyph.modeColor.g, modeGlyph.modeColor.b, 0.2)
            NetworkModeIcon {
                id: modeGlyph
                anchors.centerIn: parent
                mode: row.mode
                dimmed: !row.reachable
                size: Responsive.iconSize
            }
            Rectangle {
                width: Responsive.tinyPadding * 2.5
                height: width
                radius: width / 2
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: -width / 4
                color: row.reachable ? Colors.startGreen : Colors.grey500
                border.width: row.reachable ? 2 : 0
                border.color: Qt.rgba(0.3, 0.69, 0.31, 0.4)
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Responsive.tinyPadding / 2
            RowLayout {
                Layout.fillWidth: true
                spacing: Responsive.tinyPadding
                Label {
                    objectName: "scanDeviceName" + row.index
                    Layout.fillWidth: true
                    text: row.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: row.reachable ? Colors.white : Colors.grey500
                    font.weight: Font.DemiBold
                    font.pixelSize: Responsive.bodySize
                }
                Label {
                    visible: row.isDefault
                    text: "DEFAULT"
                    color: Colors.defaultAmber
                    font.weight: Font.Bold
                    font.pixelSize: Responsive.captionSize
                }
            }
            RowLayout {
                visible: row.mode !== "" || row.modelTag !== ""
                spacing: Responsive.tinyPadding
                Rectangle {
                    visible: row.mode !== ""
                    implicitWidth: chipRow.implicitWidth + Responsive.tinyPadding * 2
                    implicitHeight: chipRow.implicitHeight + Responsive.tinyPadding / 2
                    radius: height / 2
                    color: "transparent"
                    border.width: 1
                    border.color: chipIcon.color
                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: Responsive.tinyPadding / 2
                        NetworkModeIcon {
                            id: chipIcon
                            mode: row.mode
                            dimmed: !row.reachable
                            size: Responsive.smallIconSize * 0.7
                        }
                        Label {
                            textFormat: Text.PlainText
                            text: row.modeLabel
                            color: chipIcon.color
                            font.pixelSize: Responsive.captionSize
                            font.weight: Font.DemiBold
                        }
                    }
                }
                Label {
                    textFormat: Text.PlainText
                    visible: row.modelTag !== ""
                    text: row.modelTag
                    color: Colors.grey300
                    font.pixelSize: Responsive.captionSize
                }
            }
            RowLayout {
                visible: !row.reachable
                spacing: Responsive.tinyPadding / 2
                MaterialIcon {
                    name: Icons.warning
                    color: Colors.warningOrange
                    size: Responsive.smallIconSize * 0.7
                }
                Label {
                    Layout.fillWidth: true
                    text: "Different network — not reachable"
                    color: Colors.warningOrange
                    font.italic: true
                    elide: Text.ElideRight
                    font.pixelSize: Responsive.captionSize
                }
            }
        }
        ToolButton {
            id: star
            objectName: "scanDeviceStar" + row.index
            visible: row.reachable
            focusPolicy: Qt.TabFocus
            FocusRing { shown: star.visualFocus; inside: true }
            contentItem: MaterialIcon {
                name: row.isDefault ? Icons.star : Icons.starBorder
                color: row.isDefault ? Colors.defaultAmber : Colors.grey500
                size: Responsive.smallIconSize
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            ToolTip.visible: star.hovered
            ToolTip.text: row.isDefault ? "Remove Default" : "Set as Default"
            onClicked: row.starClicked()
        }
        MaterialIcon {
            name: row.reachable ? Icons.chevronRight : Icons.linkOff
            color: Colors.grey500
            size: Responsive.smallIconSize
        }
    }
}

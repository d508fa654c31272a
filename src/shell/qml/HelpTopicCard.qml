import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Shell
import Tarvex.Ui

// One help topic: closed, its icon, title, category badge and subtitle; open, its text (or the
// contact rows for "Contact Support").
Rectangle {
    id: card

    required property int index
    required property string icon
    required property string title
    required property string subtitle
    required property string category
    required property color categoryColor
    required property string body
    required property bool isContact
    required property bool expanded
    property var colors
    property var contactRows: []
    // The card the topic list's keys act on, while the list has the keyboard focus.
    property bool current: false

    signal toggled()
    signal contactClicked(int row)

    objectName: "helpTopic_" + title
    color: colors.surface
    border.color: colors.border
    border.width: 0.5
    radius: Responsive.cardRadius
    implicitHeight: content.implicitHeight + 2 * Responsive.tinyPadding

    function tint(c, alpha) { return Qt.rgba(c.r, c.g, c.b, alpha) }

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: Responsive.tinyPadding
        spacing: Responsive.tinyPadding

        RowLayout {
            Layout.fillWidth: true
            spacing: Responsive.smallPadding

            Rectangle {
                Layout.preferredWidth: Responsive.smallIconSize * 1.8
                Layout.preferredHeight: Responsive.smallIconSize * 1.8
                Layout.alignment: Qt.AlignVCenter
                radius: Responsive.cardRadius * 0.6
                color: card.tint(card.categoryColor, 25 / 255)
                MaterialIcon {
                    anchors.centerIn: parent
                    name: card.icon
                    size: Responsive.smallIconSize
                    color: card.categoryColor
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: card.title
                    color: card.colors.textPrimary
                    font.pixelSize: Responsive.bodySize
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Responsive.tinyPadding
                    Rectangle {
                        implicitWidth: badge.implicitWidth + Responsive.tinyPadding
                        implicitHeight: badge.implicitHeight + 2
                        radius: Responsive.cardRadius * 0.3
                        color: card.tint(card.categoryColor, 20 / 255)
                        Text {
                            id: badge
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            text: card.category
                            color: Colors.readableOn(card.categoryColor, ThemeService.isDarkMode)
                            font.pixelSize: Responsive.captionSize
                            font.weight: Font.DemiBold
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        visible: card.subtitle.length > 0
                        text: card.subtitle
                        color: card.colors.textSecondary
                        font.pixelSize: Responsive.smallSize
                        // Wraps on a narrow screen: the description is the topic's gist.
                        wrapMode: Text.Wrap
                    }
                }
            }

            MaterialIcon {
                Layout.alignment: Qt.AlignVCenter
                name: card.expanded ? Icons.expandLess : Icons.expandMore
                size: Responsive.smallIconSize
                color: card.colors.textSecondary
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            visible: card.expanded
            color: card.colors.border
        }

        Text {
            objectName: "helpTopicBody"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: card.expanded && !card.isContact
            text: card.body
            wrapMode: Text.Wrap
            color: card.colors.textPrimary
            font.pixelSize: Math.floor(Responsive.bodySize * 0.95)
            lineHeight: 1.5
        }

        ColumnLayout {
            Layout.fillWidth: true
            visible: card.expanded && card.isContact
            spacing: Responsive.tinyPadding
            Repeater {
                model: card.isContact ? card.contactRows : []
                delegate: AbstractButton {
                    id: contactRow
                    required property var modelData
                    required property int index
                    objectName: "helpContactRow_" + index
                    Layout.fillWidth: true
                    focusPolicy: Qt.StrongFocus
                    onClicked: card.contactClicked(contactRow.index) // qmllint disable unqualified
                    FocusRing { shown: contactRow.visualFocus }
                    contentItem: RowLayout {
                        spacing: Responsive.tinyPadding
                        MaterialIcon {
                            name: contactRow.modelData.icon
                            size: Responsive.smallIconSize * 0.8
                            color: card.colors.textSecondary // qmllint disable unqualified
                        }
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: contactRow.modelData.text
                            color: Colors.link
                            font.underline: true
                            font.pixelSize: Math.floor(Responsive.bodySize * 0.95)
                            elide: Text.ElideRight
                        }
                        MaterialIcon {
                            name: Icons.openInNew
                            size: Responsive.smallIconSize / 2
                            color: Colors.link
                        }
                    }
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                }
            }
        }
    }

    FocusRing {
        shown: card.current
        inside: true
        targetRadius: card.radius
    }

    // Taps on the card's head open or close it; contact rows take their own taps.
    MouseArea {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: Responsive.smallIconSize * 1.8 + 2 * Responsive.tinyPadding
        onClicked: card.toggled()
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui

// A titled card that opens and closes over 250 ms; the header is one button (mouse, Space,
// Enter). The body stays built while closed, only its visible height goes to nothing, so a
// selection inside it survives closing.
Rectangle {
    id: section

    property string title
    property string iconName
    property bool initiallyExpanded: false
    property bool expanded: initiallyExpanded
    // 0 closed .. 1 open, eased.
    property real openness: initiallyExpanded ? 1 : 0
    default property alias content: body.data

    function toggle() { section.expanded = !section.expanded }

    Layout.fillWidth: true
    implicitHeight: header.height + clip.height
    radius: 0.75 * Responsive.cardRadius
    color: Colors.white
    border.color: Colors.grey300

    Behavior on openness { NumberAnimation { duration: 250; easing.type: Easing.InOutQuad } }
    onExpandedChanged: section.openness = section.expanded ? 1 : 0

    AbstractButton {
        id: header
        objectName: "sectionHeader"
        width: parent.width
        height: Math.max(Responsive.buttonHeight, titleLabel.implicitHeight + 2 * Responsive.smallPadding)
        focusPolicy: Qt.StrongFocus
        text: section.title
        onClicked: section.toggle()
        Accessible.name: section.title

        background: Item {
            FocusRing { shown: header.visualFocus; inside: true; targetRadius: section.radius }
        }
        contentItem: RowLayout { // qmllint disable deferred-property-id
            spacing: Responsive.smallPadding
            Item { implicitWidth: Responsive.tinyPadding }
            MaterialIcon {
                name: section.iconName
                size: Responsive.smallIconSize
                color: Colors.slate
            }
            Label {
                id: titleLabel
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: section.title
                font.family: "Iceland"
                font.bold: true
                font.pixelSize: Responsive.bodySize
                color: Colors.slate
                elide: Text.ElideRight
            }
            MaterialIcon {
                name: Icons.expandMore
                size: Responsive.smallIconSize
                color: Colors.shotGrey
                rotation: 180 * section.openness
            }
            Item { implicitWidth: Responsive.tinyPadding }
        }
    }

    Item {
        id: clip
        anchors.top: header.bottom
        width: parent.width
        height: (body.implicitHeight + 1 + 2 * Responsive.smallPadding) * section.openness
        clip: true
        visible: height > 0

        Rectangle {
            width: parent.width
            height: 1
            color: Colors.grey300
        }
        ColumnLayout {
            id: body
            x: Responsive.smallPadding
            y: 1 + Responsive.smallPadding
            width: parent.width - 2 * Responsive.smallPadding
            spacing: Responsive.smallPadding
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui

// One match mode card of the match selector: the icon, the title and the two-line subtitle for
// the player's event, or the "COMING SOON" chip where the mode cannot run; the academy card
// carries the "PRO" badge. A tap (or Enter, Space) asks the selector to select or clear the mode.
AbstractButton {
    id: card
    objectName: "matchModeCard_" + card.mode

    required property int mode
    required property string title
    required property string subtitle
    required property string iconName
    required property bool unavailable
    required property bool selected
    required property bool academy

    // The window classes decide the sizes (phone-sized: shortest side below 600).
    readonly property bool phone: Responsive.isPhone
    readonly property bool desktop: Responsive.isDesktop
    // A title takes two lines where it needs them ("Tarvex Academy" on a phone's narrow card).
    // The subtitle shows whole: each of its two lines wraps to as many rows as the card's width
    // asks (the academy's seven on a narrow card), and the card grows to hold them (a phone's
    // cards scroll sideways).
    readonly property int lines: 2
    readonly property real iconPixels: card.desktop ? 1.4 * Responsive.iconSize
                                                   : card.phone ? 0.9 * Responsive.iconSize : 1.2 * Responsive.iconSize
    readonly property real titlePixels: card.desktop ? 0.9 * Responsive.titleSize
                                                    : card.phone ? Responsive.bodySize : Responsive.subtitleSize
    readonly property real subtitlePixels: card.desktop ? Responsive.bodySize
                                                       : card.phone ? Responsive.captionSize : Responsive.smallTextSize
    readonly property color inkColor: card.unavailable ? Qt.rgba(Colors.accent.r, Colors.accent.g, Colors.accent.b, 120 / 255)
                                                       : Colors.accent

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.name: card.title
    Accessible.description: card.unavailable ? "COMING SOON" : card.subtitle
    Accessible.checkable: true
    Accessible.checked: card.selected

    horizontalPadding: card.desktop ? 0.8 * Responsive.largePadding : card.phone ? Responsive.tinyPadding : Responsive.mediumPadding
    verticalPadding: card.desktop ? 0.8 * Responsive.largePadding : card.phone ? 0.5 * Responsive.tinyPadding : Responsive.mediumPadding

    background: Item {
        // The selected card's shadow: 2 px down, under the card.
        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 2
            anchors.bottomMargin: -2
            visible: card.selected
            radius: Responsive.cardRadius
            color: Qt.rgba(Colors.accent.r, Colors.accent.g, Colors.accent.b, 40 / 255)
        }
        Rectangle {
            objectName: "cardFill"
            anchors.fill: parent
            radius: Responsive.cardRadius
            color: card.unavailable ? Qt.rgba(Colors.accent.r, Colors.accent.g, Colors.accent.b, 15 / 255)
                 : card.selected ? Qt.rgba(Colors.accent.r, Colors.accent.g, Colors.accent.b, 26 / 255)
                 : Colors.white
            border.width: card.selected ? 3 : 2
            border.color: card.selected ? Colors.accent : Colors.grey300
        }
        FocusRing { shown: card.visualFocus; targetRadius: Responsive.cardRadius }
    }

    contentItem: ColumnLayout {
        spacing: 0
        Item { Layout.fillHeight: true }
        MaterialIcon {
            Layout.alignment: Qt.AlignHCenter
            name: Icons[card.iconName]
            size: card.iconPixels
            color: card.inkColor
        }
        Item { implicitHeight: card.phone ? 0.3 * Responsive.tinyPadding : Responsive.smallPadding }
        Label {
            objectName: "cardTitle"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: card.title
            // The faded ink of an unavailable card is for its icon: as text it read 1.8:1.
            color: card.unavailable ? Colors.captionGrey : Colors.accent
            font: Typography.title(card.titlePixels).font
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: card.lines
            elide: Text.ElideRight
        }
        Item { implicitHeight: card.phone ? 0.2 * Responsive.tinyPadding : Responsive.tinyPadding }
        Label {
            objectName: "cardSubtitle"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: !card.unavailable
            text: card.subtitle
            color: Colors.captionGrey
            font: Typography.label(Colors.captionGrey, card.subtitlePixels).font
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "comingSoonChip"
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: card.availableWidth
            visible: card.unavailable
            text: "COMING SOON"
            // The chip's orange deepened for its text (the plain one read 1.7:1 on its fill).
            color: Colors.deepOrange
            font.family: "Iceland"
            font.bold: true
            font.pixelSize: card.subtitlePixels
            elide: Text.ElideRight
            leftPadding: Responsive.tinyPadding
            rightPadding: Responsive.tinyPadding
            topPadding: 0.25 * Responsive.tinyPadding
            bottomPadding: 0.25 * Responsive.tinyPadding
            background: Rectangle {
                radius: Responsive.cardRadius / 2
                color: Qt.rgba(Colors.warningOrange.r, Colors.warningOrange.g, Colors.warningOrange.b, 51 / 255)
                border.width: 1
                border.color: Qt.rgba(Colors.warningOrange.r, Colors.warningOrange.g, Colors.warningOrange.b, 128 / 255)
            }
        }
        Item { Layout.fillHeight: true }
    }

    // The academy's "PRO" badge at the top-right corner.
    Label {
        objectName: "proBadge"
        visible: card.academy
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 0.75 * Responsive.tinyPadding
        anchors.rightMargin: 0.75 * Responsive.tinyPadding
        text: "PRO"
        color: Colors.textDark
        font.family: "Iceland"
        font.bold: true
        font.letterSpacing: 1.2
        font.pixelSize: 0.85 * Responsive.captionSize
        leftPadding: 0.5 * Responsive.tinyPadding
        rightPadding: 0.5 * Responsive.tinyPadding
        background: Rectangle {
            radius: height / 4
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Colors.goldDeep }
                GradientStop { position: 1; color: Colors.goldLight }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Connection

// One saved target in the connection dropdown, one row: the live dot (bright green with a glow
// when connected, green when live, dim red when not found), the mode icon, the name with the
// model tag and the last connection under it, the favourite star, and a check mark on the
// connected target. A tap asks to connect (not on the connected target), the star flips the
// favourite, a long press asks for the options.
ItemDelegate {
    id: card
    required property string title
    required property bool connected
    required property bool online
    required property string mode
    required property string modelTag
    required property string modelKey
    required property string lastConnected
    required property bool favorite
    signal tapped()
    signal favoriteToggled()
    signal optionsRequested()

    focusPolicy: Qt.StrongFocus
    leftPadding: Responsive.smallPadding
    rightPadding: Responsive.tinyPadding
    topPadding: Responsive.tinyPadding
    bottomPadding: Responsive.tinyPadding
    FocusRing { shown: card.visualFocus; inside: true }
    onClicked: if (!card.connected) card.tapped()
    onPressAndHold: card.optionsRequested()
    readonly property bool longPressByKey: true
    Keys.onMenuPressed: card.optionsRequested()
    function focusStar() { star.forceActiveFocus(Qt.OtherFocusReason) }

    background: Rectangle {
        color: card.down && !card.connected ? Qt.rgba(1, 1, 1, 0.08)
             : card.connected ? Qt.rgba(0.3, 0.69, 0.31, 20 / 255) : "transparent"
    }
    implicitHeight: cardRow.implicitHeight + topPadding + bottomPadding
    contentItem: Item {}

    RowLayout {
        id: cardRow
        anchors.fill: parent
        anchors.leftMargin: card.leftPadding
        anchors.rightMargin: card.rightPadding
        anchors.topMargin: card.topPadding
        anchors.bottomMargin: card.bottomPadding
        spacing: Responsive.smallPadding
        Rectangle {
            objectName: "cardDot"
            readonly property color dotColor: card.connected ? Colors.liveGreen
                                            : card.online ? Colors.startGreen : Qt.rgba(0.96, 0.26, 0.21, 150 / 255)
            Layout.preferredWidth: Responsive.tinyPadding * 2
            Layout.preferredHeight: Responsive.tinyPadding * 2
            radius: width / 2
            color: dotColor
            border.width: card.connected || card.online ? 2 : 0
            border.color: Qt.rgba(dotColor.r, dotColor.g, dotColor.b, 0.35)
        }
        NetworkModeIcon {
            mode: card.mode
            color: card.connected ? Colors.liveGreen : modeColor
            size: Responsive.smallIconSize
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Label {
                objectName: "cardTitle"
                Layout.fillWidth: true
                text: card.title
                textFormat: Text.PlainText
                // Read whole: a long name wraps.
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                color: Colors.white
                font.weight: card.connected ? Font.DemiBold : Font.Normal
                font.pixelSize: Responsive.smallTextSize
            }
            Row {
                spacing: 0
                Label {
                    textFormat: Text.PlainText
                    visible: card.modelTag !== ""
                    text: card.modelTag
                    // The model's colour lightened to read on the dark card.
                    color: Qt.tint(card.modelKey === "model1" ? Colors.modeDirect
                                 : card.modelKey === "model2" ? Colors.modeRange
                                 : card.modelKey === "model3" ? Colors.modeLan : Colors.grey500, Colors.white70)
                    font.weight: Font.Bold
                    font.pixelSize: Responsive.captionSize
                }
                Label {
                    visible: card.modelTag !== ""
                    text: " • "
                    color: Colors.white70
                    font.pixelSize: Responsive.captionSize
                }
                Label {
                    objectName: "cardLastConnected"
                    textFormat: Text.PlainText
                    text: card.lastConnected
                    color: Colors.grey400
                    font.pixelSize: Responsive.captionSize
                }
            }
        }
        ToolButton {
            id: star
            objectName: "cardFavorite"
            focusPolicy: Qt.TabFocus
            FocusRing { shown: star.visualFocus; inside: true }
            Accessible.name: card.favorite ? "Remove from Favorites" : "Add to Favorites"
            ToolTip.visible: star.visualFocus || star.hovered
            ToolTip.text: star.Accessible.name
            contentItem: MaterialIcon {
                name: card.favorite ? Icons.star : Icons.starBorder
                color: card.favorite ? Colors.defaultAmber : Qt.rgba(1, 1, 1, 0.5)
                size: Responsive.smallIconSize
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: card.favoriteToggled()
        }
        MaterialIcon {
            visible: card.connected
            name: Icons.checkCircle
            color: Colors.liveGreen
            size: Responsive.smallIconSize
        }
    }
}

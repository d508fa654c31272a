import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Navigation

// The academy hub ("Tarvex Academy"): a header card, the three training modules and the four
// competition modules, each a card that opens its module's screen on top of the hub when it is
// ready ("READY"), and does nothing otherwise ("COMING SOON"). The back arrow or Escape opens the
// match selector for the same player. Always on the academy's dark palette.
Page {
    id: page
    objectName: "academyHubScreen"

    required property AcademyHubState hub
    signal backRequested()

    Material.theme: Material.Dark
    background: Rectangle { color: "#121212" }
    Keys.onEscapePressed: page.backRequested()
    // Pushed in a stack, the screen is shown only once its transition has ended: the focus
    // comes to it then (before, the screen beneath would keep it).
    StackView.onActivated: backButton.forceActiveFocus(Qt.TabFocusReason)
    Component.onCompleted: backButton.forceActiveFocus(Qt.TabFocusReason)

    // Keeps the card that takes the focus in view (Tab through a phone-sized window).
    function reveal(item) {
        const top = item.mapToItem(content, 0, 0).y + content.y
        const margin = Responsive.smallPadding
        if (top - margin < flick.contentY)
            flick.contentY = Math.max(0, top - margin)
        else if (top + item.height + margin > flick.contentY + flick.height)
            flick.contentY = Math.min(top + item.height + margin - flick.height, Math.max(0, flick.contentHeight - flick.height))
    }

    component PlainText: Text {
        textFormat: Text.PlainText
        color: Colors.white
        font.pixelSize: Responsive.bodySize
    }

    // One module: its icon in a tile, the title with its status badge, the description and, when
    // ready, a chevron. Enter, Return or a click opens a ready module.
    component ModuleCard: ItemDelegate {
        id: card
        required property string key
        required property string title
        required property string iconName
        required property string description
        required property bool ready
        // Enter, Return or a click on the card; and the card took the keyboard focus.
        signal chosen()
        signal focusTaken()
        objectName: "moduleCard_" + card.key
        Layout.fillWidth: true
        focusPolicy: Qt.StrongFocus
        padding: Responsive.smallPadding
        hoverEnabled: card.ready
        Accessible.name: card.title
        background: Rectangle {
            radius: Responsive.cardRadius
            color: card.ready ? (card.hovered ? "#2A2A2A" : "#1E1E1E") : "#161616"
            border.color: card.visualFocus ? Colors.white : card.ready ? Colors.whiteEdge : Qt.rgba(1, 1, 1, 0.05)
            border.width: card.visualFocus ? 2 : 1
            Behavior on color { ColorAnimation { duration: 200 } }
        }
        FocusRing { shown: card.visualFocus }
        contentItem: RowLayout { // qmllint disable deferred-property-id
            spacing: Responsive.smallPadding
            Rectangle {
                implicitWidth: Responsive.iconSize + Responsive.smallPadding
                implicitHeight: implicitWidth
                radius: Responsive.cardRadius / 2
                color: Qt.rgba(1, 1, 1, card.ready ? 0.1 : 0.04)
                MaterialIcon {
                    anchors.centerIn: parent
                    name: Icons[card.iconName]
                    size: Responsive.iconSize
                    color: Colors.white
                    opacity: card.ready ? 1 : 0.5
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Responsive.tinyPadding / 2
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Responsive.smallPadding
                    PlainText {
                        objectName: "moduleTitle"
                        Layout.fillWidth: true
                        // Whole pixels: the layout rounds a fractional width down, which would
                        // elide a title that fits.
                        Layout.preferredWidth: Math.ceil(implicitWidth)
                        Layout.maximumWidth: Math.ceil(implicitWidth)
                        text: card.title
                        font.bold: true
                        // A long title wraps beside its status on a narrow screen.
                        wrapMode: Text.Wrap
                        opacity: card.ready ? 1 : 0.5
                    }
                    Rectangle {
                        objectName: "moduleStatus"
                        implicitWidth: status.implicitWidth + Responsive.smallPadding
                        implicitHeight: status.implicitHeight + Responsive.tinyPadding / 2
                        radius: height / 2
                        color: card.ready ? Qt.rgba(0.3, 0.69, 0.31, 0.15) : Qt.rgba(1, 0.6, 0, 0.15)
                        border.color: card.ready ? "#4CAF50" : "#FF9800"
                        PlainText {
                            id: status
                            anchors.centerIn: parent
                            text: card.ready ? "READY" : "COMING SOON"
                            // The green lightened: the plain one is too dark as text on the card.
                            color: card.ready ? Qt.lighter(Colors.startGreen, 1.3) : "#FF9800"
                            font.bold: true
                            font.pixelSize: Responsive.smallSize
                        }
                    }
                    Item { Layout.fillWidth: true; Layout.preferredWidth: 0 }
                }
                PlainText {
                    objectName: "moduleDescription"
                    Layout.fillWidth: true
                    text: card.description
                    color: Colors.white70
                    wrapMode: Text.Wrap
                    lineHeight: 1.3
                    font.pixelSize: Responsive.captionSize
                }
            }
            MaterialIcon {
                visible: card.ready
                name: Icons.chevronRight
                size: Responsive.smallIconSize
                color: Colors.white70
            }
        }
        onActiveFocusChanged: if (card.activeFocus) card.focusTaken()
        onClicked: card.chosen()
        Keys.onReturnPressed: card.chosen()
        Keys.onEnterPressed: card.chosen()
    }

    header: ToolBar {
        Material.background: "#212121"
        Material.foreground: Colors.white
        Material.elevation: 0
        RowLayout {
            anchors.fill: parent
            spacing: Responsive.tinyPadding
            IconButton {
                id: backButton
                objectName: "academyBackButton"
                Accessible.name: "Back"
                glyph: Icons.arrowBack
                glyphColor: Colors.white
                onClicked: page.backRequested()
            }
            PlainText {
                text: "Tarvex Academy"
                font.pixelSize: Responsive.subtitleSize
                font.bold: true
            }
            ProBadge {}
            Item { Layout.fillWidth: true }
        }
    }

    KeyScrollFlickable {
        id: flick
        anchors.fill: parent
        contentHeight: content.implicitHeight + 2 * Responsive.mediumPadding
        clip: true

        ColumnLayout {
            id: content
            x: Math.max(Responsive.mediumPadding, (flick.width - width) / 2)
            y: Responsive.mediumPadding
            width: Math.min(flick.width - 2 * Responsive.mediumPadding, 960)
            spacing: Responsive.smallPadding
            NumberAnimation on opacity { from: 0; to: 1; duration: 800; easing.type: Easing.InOutQuad }

            Rectangle {
                objectName: "academyHeader"
                Layout.fillWidth: true
                implicitHeight: intro.implicitHeight + 2 * Responsive.mediumPadding
                radius: Responsive.cardRadius
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "#2C2C2C" }
                    GradientStop { position: 1; color: "#1A1A1A" }
                }
                border.color: Colors.whiteEdge
                ColumnLayout {
                    id: intro
                    anchors.fill: parent
                    anchors.margins: Responsive.mediumPadding
                    spacing: Responsive.smallPadding
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: Responsive.smallPadding
                        Rectangle {
                            implicitWidth: 1.5 * Responsive.iconSize + Responsive.smallPadding
                            implicitHeight: implicitWidth
                            radius: Responsive.cardRadius / 2
                            color: Qt.rgba(1, 1, 1, 0.1)
                            MaterialIcon { anchors.centerIn: parent; name: Icons.school; size: 1.5 * Responsive.iconSize; color: Colors.white }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            RowLayout {
                                spacing: Responsive.smallPadding
                                PlainText { text: "Tarvex Academy"; font.bold: true; font.pixelSize: Responsive.subtitleSize }
                                ProBadge { fontSize: Responsive.captionSize }
                            }
                            PlainText {
                                Layout.fillWidth: true
                                text: "Performance Development Training Hub"
                                color: Colors.white70
                                wrapMode: Text.Wrap
                                font.pixelSize: Responsive.captionSize
                            }
                        }
                    }
                    PlainText {
                        Layout.fillWidth: true
                        text: "Elevate your shooting performance through scientifically-designed training modules that develop precision, consistency, and competitive edge."
                        color: Colors.white90
                        wrapMode: Text.Wrap
                    }
                }
            }

            PlainText { Layout.topMargin: Responsive.smallPadding; text: "Training Modules"; font.bold: true; font.pixelSize: Responsive.subtitleSize }
            Repeater {
                model: page.hub.trainingModules
                delegate: ModuleCard {
                    id: trainingCard
                    onChosen: page.hub.open(trainingCard.key) // qmllint disable unqualified
                    onFocusTaken: page.reveal(trainingCard) // qmllint disable unqualified
                }
            }
            PlainText { Layout.topMargin: Responsive.smallPadding; text: "Competition"; font.bold: true; font.pixelSize: Responsive.subtitleSize }
            Repeater {
                model: page.hub.competitionModules
                delegate: ModuleCard {
                    id: competitionCard
                    onChosen: page.hub.open(competitionCard.key) // qmllint disable unqualified
                    onFocusTaken: page.reveal(competitionCard) // qmllint disable unqualified
                }
            }
        }
    }
}

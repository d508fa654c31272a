import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Simulations

// Choosing the athlete to duel with: a difficulty tier, one of the tier's recorded athletes
// (preselected at random; the shuffle draws another), then "START MATCH". The back arrow or
// Escape leaves it.
Page {
    id: page
    objectName: "shadowMatchSetupScreen"

    required property ShadowMatchSetupState setup
    signal backRequested()

    Material.theme: Material.Dark
    background: Rectangle { color: "#121212" }
    Keys.onEscapePressed: page.backRequested()
    // Pushed in a stack, the screen is shown only once its transition has ended: the focus
    // comes to it then (before, the screen beneath would keep it).
    StackView.onActivated: backButton.forceActiveFocus(Qt.TabFocusReason)
    Component.onCompleted: {
        page.setup.load()
        backButton.forceActiveFocus(Qt.TabFocusReason)
    }

    header: ToolBar {
        Material.background: "#212121"
        Material.foreground: Colors.white
        RowLayout {
            anchors.fill: parent
            IconButton {
                id: backButton
                objectName: "setupBackButton"
                Accessible.name: "Back"
                KeyNavigation.tab: tierBox
                glyph: Icons.arrowBack
                glyphColor: Colors.white
                onClicked: page.backRequested()
            }
            Label {
                Layout.fillWidth: true
                text: "Rozozi Deziv"
                color: Colors.white
                font.pixelSize: Responsive.subtitleSize
                font.bold: true
                elide: Text.ElideRight
            }
        }
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: page.setup.loading
        visible: running
    }

    ColumnLayout {
        objectName: "setupError"
        anchors.centerIn: parent
        width: parent.width - 2 * Responsive.mediumPadding
        visible: !page.setup.loading && page.setup.showsError
        spacing: Responsive.smallPadding
        MaterialIcon {
            Layout.alignment: Qt.AlignHCenter
            name: Icons.errorOutline
            size: 2 * Responsive.iconSize
            color: "#EF9A9A"
        }
        Text {
            Layout.fillWidth: true
            text: page.setup.errorMessage === "" ? "Unknown error" : page.setup.errorMessage
            textFormat: Text.PlainText
            color: Colors.white70
            font.pixelSize: Responsive.bodySize
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        visible: !page.setup.loading && !page.setup.showsError
        contentHeight: content.implicitHeight + 2 * Responsive.mediumPadding
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: content
            x: Math.max(Responsive.mediumPadding, (flick.width - width) / 2)
            y: Responsive.mediumPadding
            width: Math.min(flick.width - 2 * Responsive.mediumPadding, 720)
            spacing: Responsive.mediumPadding

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: intro.implicitHeight + 2 * Responsive.mediumPadding
                radius: Responsive.cardRadius
                gradient: Gradient {
                    GradientStop { position: 0; color: "#1565C0" }
                    GradientStop { position: 1; color: "#0D47A1" }
                }
                ColumnLayout {
                    id: intro
                    anchors.fill: parent
                    anchors.margins: Responsive.mediumPadding
                    spacing: Responsive.tinyPadding
                    RowLayout {
                        spacing: Responsive.smallPadding
                        MaterialIcon { name: Icons.people; size: Responsive.iconSize; color: Colors.white }
                        Label { text: "Rozozi Deziv"; color: Colors.white; font.bold: true; font.pixelSize: Responsive.subtitleSize }
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "Race shot-by-shot against a real athlete from a real ISSF competition. Their shot fires first — see their score, feel the pressure, then fire yours."
                        color: Colors.white90
                        wrapMode: Text.Wrap
                        font.pixelSize: Responsive.bodySize
                    }
                }
            }

            Label { text: "Difficulty"; color: Colors.white70; font.pixelSize: Responsive.captionSize }
            LegibleComboBox {
                id: tierBox
                objectName: "tierBox"
                Layout.fillWidth: true
                model: page.setup.tiers
                textRole: "label"
                currentIndex: page.setup.tierIndex
                KeyNavigation.tab: opponentBox.visible ? opponentBox : startButton
                onActivated: (index) => page.setup.selectTier(index)
                delegate: LegibleComboEntry {
                    id: tierItem
                    box: tierBox // qmllint disable unqualified
                    required property string name
                    required property string iconName
                    required property color tint
                    required property string description
                    // A row, not a layout (which shares its spare room out round the texts), and one
                    // width for every glyph: the names start at one x in every entry.
                    contentItem: Row {
                        spacing: Responsive.smallPadding
                        MaterialIcon {
                            width: Responsive.smallIconSize
                            anchors.verticalCenter: parent.verticalCenter
                            horizontalAlignment: Text.AlignHCenter
                            name: Icons[tierItem.iconName]
                            size: Responsive.smallIconSize
                            color: tierItem.tint
                        }
                        Column {
                            objectName: "tierEntryText"
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 0
                            Text { text: tierItem.name; textFormat: Text.PlainText; color: Colors.white; font.bold: true; font.pixelSize: Responsive.bodySize }
                            Text { text: tierItem.description; textFormat: Text.PlainText; color: Colors.white70; font.pixelSize: Responsive.captionSize }
                        }
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                visible: page.setup.opponents.count > 0
                spacing: Responsive.smallPadding
                LegibleComboBox {
                    id: opponentBox
                    objectName: "opponentBox"
                    Layout.fillWidth: true
                    model: page.setup.opponents
                    textRole: "label"
                    currentIndex: page.setup.opponentIndex
                    KeyNavigation.tab: shuffleButton
                    onActivated: (index) => page.setup.selectOpponent(index)
                    // The chosen athlete read whole: a long name shrinks the line to the box.
                    contentItem: Text {
                        objectName: "opponentBoxText"
                        leftPadding: Responsive.smallPadding
                        text: opponentBox.displayText
                        textFormat: Text.PlainText
                        font: opponentBox.font
                        color: opponentBox.Material.foreground
                        verticalAlignment: Text.AlignVCenter
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: Responsive.captionSize
                    }
                    // The open list takes at most 40 % of the window's height.
                    listMaxHeight: 0.4 * page.height
                    delegate: LegibleComboEntry {
                        id: opponentItem
                        box: opponentBox // qmllint disable unqualified
                        required property string nation
                        required property string name
                        required property string total
                        contentItem: RowLayout {
                            spacing: Responsive.smallPadding
                            Text { Layout.preferredWidth: 2.5 * Responsive.bodySize; text: opponentItem.nation; textFormat: Text.PlainText; color: Colors.white70; font.bold: true; font.pixelSize: Responsive.bodySize }
                            Text { Layout.fillWidth: true; text: opponentItem.name; textFormat: Text.PlainText; color: Colors.white; elide: Text.ElideRight; font.pixelSize: Responsive.bodySize }
                            Text { text: opponentItem.total; textFormat: Text.PlainText; color: page.setup.tierColor; font.family: "Iceland"; font.bold: true; font.pixelSize: Responsive.bodySize } // qmllint disable unqualified
                        }
                    }
                }
                RoundButton {
                    id: shuffleButton
                    objectName: "shuffleButton"
                    Accessible.name: "Random opponent"
                    ToolTip.visible: hovered || visualFocus
                    ToolTip.text: "Random opponent"
                    KeyNavigation.tab: startButton
                    FocusRing { shown: shuffleButton.visualFocus }
                    contentItem: MaterialIcon {
                        name: Icons.refresh
                        size: Responsive.smallIconSize
                        color: Colors.white
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: page.setup.shuffleOpponent()
                }
            }

            Rectangle {
                objectName: "opponentCard"
                Layout.fillWidth: true
                visible: page.setup.hasOpponent
                implicitHeight: card.implicitHeight + 2 * Responsive.mediumPadding
                radius: Responsive.cardRadius
                color: Qt.rgba(page.setup.tierColor.r, page.setup.tierColor.g, page.setup.tierColor.b, 0.12)
                border.color: page.setup.tierColor
                ColumnLayout {
                    id: card
                    anchors.fill: parent
                    anchors.margins: Responsive.mediumPadding
                    spacing: Responsive.smallPadding
                    RowLayout {
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            Text { objectName: "opponentName"; Layout.fillWidth: true; text: page.setup.opponentName; textFormat: Text.PlainText; color: Colors.white; font.bold: true; elide: Text.ElideRight; font.pixelSize: Responsive.bodySize }
                            Text { text: page.setup.opponentLine; textFormat: Text.PlainText; color: Colors.white70; font.pixelSize: Responsive.captionSize }
                        }
                        Text { text: page.setup.opponentTotal; textFormat: Text.PlainText; color: page.setup.tierColor; font.family: "Iceland"; font.bold: true; font.pixelSize: Responsive.subtitleSize }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: Responsive.tinyPadding
                        Repeater {
                            model: page.setup.opponentSeries
                            delegate: Rectangle {
                                required property string modelData
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                implicitHeight: chip.implicitHeight + Responsive.tinyPadding
                                radius: Responsive.cardRadius / 2
                                color: Colors.whiteGlass
                                // A series with its decimal ("104.7") shrinks to the chip's width on a phone.
                                Text {
                                    id: chip
                                    objectName: "opponentSeriesChip"
                                    anchors.centerIn: parent
                                    width: parent.width - 4
                                    horizontalAlignment: Text.AlignHCenter
                                    text: parent.modelData
                                    textFormat: Text.PlainText
                                    color: Colors.white
                                    font.family: "Iceland"
                                    font.pixelSize: Responsive.bodySize
                                    fontSizeMode: Text.HorizontalFit
                                    minimumPixelSize: Responsive.captionSize
                                    elide: Text.ElideRight
                                }
                            }
                        }
                    }
                    Text { text: page.setup.opponentShots; textFormat: Text.PlainText; color: Colors.white70; font.italic: true; font.pixelSize: Responsive.smallTextSize }
                }
            }

            Button {
                id: startButton
                objectName: "startMatchButton"
                Layout.fillWidth: true
                enabled: page.setup.hasOpponent
                text: "START MATCH"
                font.bold: true
                font.letterSpacing: 1.2
                Material.background: enabled ? Colors.deepBlue : Colors.grey600
                Material.foreground: Colors.white
                KeyNavigation.tab: backButton
                FocusRing { shown: startButton.visualFocus }
                onClicked: page.setup.startMatch()
                Keys.onReturnPressed: page.setup.startMatch()
            }
        }
    }
}

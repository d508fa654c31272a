import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Navigation
import Tarvex.Players
import Tarvex.Ui

// The match selector: the player chip, the logo block, Analysis and Help in the header; the
// player's match modes as cards, and "Start Match" with "Load Sessions" once a card is selected.
// Everything it decides comes from its state; where to go is asked of the window.
Page {
    id: screen
    objectName: "matchSelectorScreen"
    Material.theme: Material.Light

    required property MatchSelectorState selector

    // The sub-screens and replacements the window performs.
    signal scoringScreenRequested(var launch)
    signal academyRequested()
    signal sessionListRequested()
    signal analysisRequested()
    signal profileRequested(string playerId)
    signal playerListRequested()
    signal helpRequested()
    signal contactRequested()

    readonly property bool phone: Responsive.isPhone

    Connections {
        target: screen.selector
        function onNotice(text, isError) { notice.show(text, isError) }
        function onScoringScreenRequested(launch) { screen.scoringScreenRequested(launch) }
        function onAcademyRequested() { screen.academyRequested() }
        function onSessionListRequested() { screen.sessionListRequested() }
        function onAnalysisRequested() { screen.analysisRequested() }
        function onProfileRequested(playerId) { screen.profileRequested(playerId) }
        function onPlayerListRequested() { screen.playerListRequested() }
        function onPlayerOptionsRequested() { playerOptions.open() }
    }

    // A back request (Escape, the back key, Alt+Left) leads to the player list, never further back.
    Keys.onEscapePressed: screen.selector.goBack()
    Keys.onBackPressed: screen.selector.goBack()
    // The first card takes the focus once the cards are there; without a player, whose cards do
    // not show, the player chip ("Select Player", the way to the player list) has it. Back from a
    // page above it, the control that opened that page has it again (the window's navigator gives
    // it back).
    Component.onCompleted: screen.focusFirstCard()
    readonly property bool hasPlayer: screen.selector.hasPlayer
    onHasPlayerChanged: screen.focusFirstCard()
    function focusFirstCard() {
        const first = cardRepeater.count > 0 ? cardRepeater.itemAt(0) : null
        if (!screen.selector.hasPlayer)
            chip.forceActiveFocus(Qt.TabFocusReason)
        else if (first)
            first.forceActiveFocus(Qt.TabFocusReason)
        else
            screen.forceActiveFocus()
    }

    background: Rectangle {
        gradient: Gradient {
            GradientStop { position: 0; color: Colors.accent }
            GradientStop { position: 1; color: Colors.selectorBottom }
        }
    }

    // A white pill of the header: an icon and a word.
    component HeaderPill: AbstractButton {
        id: pill
        property string glyph
        property string word
        property bool faded: false
        implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
        implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)
        focusPolicy: Qt.StrongFocus
        Accessible.name: pill.word
        // On a phone the pill shows its icon alone: its word shows in a tip on focus or hover.
        ToolTip.visible: screen.phone && (pill.visualFocus || pill.hovered) // qmllint disable unqualified
        ToolTip.text: pill.word
        padding: Responsive.tinyPadding
        horizontalPadding: Responsive.smallPadding
        background: Rectangle {
            radius: height / 2
            // Dark glass: white text on the light end of the ground stays legible.
            color: Qt.rgba(0, 0, 0, pill.faded ? 0.08 : (pill.down ? 0.35 : 0.25))
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, pill.faded ? 0.2 : 0.5)
            FocusRing { shown: pill.visualFocus; targetRadius: parent.radius }
        }
        contentItem: RowLayout {
            spacing: Responsive.tinyPadding
            MaterialIcon {
                name: pill.glyph
                size: Responsive.smallIconSize
                color: Qt.rgba(1, 1, 1, pill.faded ? 100 / 255 : 1)
            }
            Label {
                textFormat: Text.PlainText
                visible: !screen.phone // qmllint disable unqualified
                text: pill.word
                color: Qt.rgba(1, 1, 1, pill.faded ? 100 / 255 : 1)
                font.pixelSize: Responsive.captionSize
                font.bold: true
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Responsive.smallPadding
        spacing: Responsive.smallPadding

        // The header: the player chip on the left, Analysis and Help on the right, the logo block
        // centred in the width between them.
        Item {
            Layout.fillWidth: true
            implicitHeight: Math.max(chip.height, logoBlock.implicitHeight, pills.implicitHeight)

            AbstractButton {
                id: chip
                objectName: "playerChip"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                // Its natural width, up to what the logo block and the pills leave; beyond that the
                // name and the event wrap.
                width: Math.min(implicitWidth, parent.width - logoBlock.implicitWidth - pills.width - 2 * Responsive.smallPadding)
                implicitWidth: implicitContentWidth + leftPadding + rightPadding
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                focusPolicy: Qt.StrongFocus
                Accessible.name: screen.selector.playerName
                padding: Responsive.tinyPadding
                rightPadding: Responsive.smallPadding
                onClicked: screen.selector.tapPlayerChip()
                background: Rectangle {
                    radius: height / 2
                    color: Qt.rgba(0, 0, 0, chip.down ? 0.35 : 0.25)
                    border.width: 1
                    border.color: Qt.rgba(1, 1, 1, 0.5)
                    FocusRing { shown: chip.visualFocus; targetRadius: parent.radius }
                }
                contentItem: RowLayout { // qmllint disable deferred-property-id
                    spacing: Responsive.tinyPadding
                    PlayerPhoto {
                        visible: screen.selector.hasPlayer
                        source: screen.selector.photoSource
                        size: Responsive.iconSize
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        // Whole pixels: the layout rounds the width it hands out, and a fraction
                        // short of the text's width would wrap its last word.
                        Layout.preferredWidth: Math.ceil(Math.max(chipName.implicitWidth, chipLine.visible ? chipLine.implicitWidth : 0))
                        spacing: 0
                        Label {
                            id: chipName
                            objectName: "playerChipName"
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: screen.selector.playerName
                            color: Colors.white
                            font.bold: true
                            font.pixelSize: Responsive.bodySize
                            wrapMode: Text.Wrap
                        }
                        Label {
                            id: chipLine
                            objectName: "playerChipLine"
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            visible: screen.selector.hasPlayer
                            text: screen.selector.playerLine
                            color: Qt.rgba(1, 1, 1, 0.85)
                            font.pixelSize: Responsive.captionSize
                            wrapMode: Text.Wrap
                        }
                    }
                    MaterialIcon { name: Icons.arrowDropDown; size: Responsive.smallIconSize; color: Colors.white }
                }
            }

            // The logo block: a tap opens the contact information.
            AbstractButton {
                id: logoBlock
                objectName: "logoBlock"
                anchors.left: chip.right
                anchors.right: pills.left
                anchors.leftMargin: Responsive.smallPadding
                anchors.rightMargin: Responsive.smallPadding
                anchors.verticalCenter: parent.verticalCenter
                // Room for the ring inside the block, clear of the logo and the tagline.
                padding: 3 * Responsive.focusRingWidth + Responsive.tinyPadding
                implicitWidth: implicitContentWidth + leftPadding + rightPadding
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                focusPolicy: Qt.StrongFocus
                Accessible.name: "Contact Information"
                // The logo says whose it is, not what it does: that shows in a tip.
                ToolTip.visible: logoBlock.visualFocus || logoBlock.hovered
                ToolTip.text: logoBlock.Accessible.name
                onClicked: screen.contactRequested()
                background: FocusRing { shown: logoBlock.visualFocus; inside: true }
                contentItem: ColumnLayout {
                    spacing: 0
                    // The logo image is an asset still to come; the target mark stands for it.
                    MaterialIcon {
                        Layout.alignment: Qt.AlignHCenter
                        name: Icons.gpsFixed
                        size: (screen.phone ? 2 : 3) * Responsive.iconSize
                        color: Colors.white
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "Tarvex"
                        color: Colors.white
                        font.family: "ArmyBuster"
                        font.bold: true
                        font.pixelSize: screen.phone ? Responsive.bodySize : Responsive.subtitleSize
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                    }
                    Label {
                        Layout.fillWidth: true
                        visible: !screen.phone
                        text: "Precision shooting, shot by shot"
                        color: Colors.white
                        font.family: "Iceland"
                        font.italic: true
                        font.pixelSize: Responsive.captionSize
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                    }
                }
            }

            ColumnLayout {
                id: pills
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: Responsive.tinyPadding
                HeaderPill {
                    objectName: "analysisButton"
                    Layout.fillWidth: true
                    glyph: Icons.analytics
                    word: "Analysis"
                    faded: !screen.selector.hasPlayer
                    onClicked: screen.selector.openAnalysis()
                }
                HeaderPill {
                    objectName: "helpButton"
                    Layout.fillWidth: true
                    glyph: Icons.menuBook
                    word: "Help"
                    onClicked: screen.helpRequested()
                }
            }
        }

        // Without a player: the prompt.
        ColumnLayout {
            objectName: "noPlayerPrompt"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !screen.selector.hasPlayer
            spacing: Responsive.smallPadding
            Item { Layout.fillHeight: true }
            MaterialIcon {
                Layout.alignment: Qt.AlignHCenter
                name: Icons.personAdd
                size: 3 * Responsive.iconSize
                color: Qt.rgba(1, 1, 1, 0.8)
            }
            Label {
                Layout.fillWidth: true
                text: "Select a player to continue"
                color: Colors.white
                font.pixelSize: Responsive.subtitleSize
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            Label {
                Layout.fillWidth: true
                text: "Add or select an existing player to start a match"
                color: Qt.rgba(1, 1, 1, 0.8)
                font.pixelSize: Responsive.bodySize
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            Item { Layout.fillHeight: true }
        }

        // With a player: the panel of mode cards and the action bar, centred in the height the
        // header leaves. Where that is shorter than the panel (a small laptop's window, the cards
        // grown to a long subtitle) the panel scrolls, and a control that takes the focus is
        // brought into view.
        KeyScrollFlickable {
            id: panelScroller
            objectName: "modePanelScroller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: screen.selector.hasPlayer
            contentHeight: Math.max(height, panel.height)
            clip: true
            Pane {
                id: panel
                objectName: "modePanel"
                width: panelScroller.width
                y: Math.max(0, (panelScroller.height - panel.height) / 2)
                padding: screen.phone ? Responsive.smallPadding : Responsive.mediumPadding
                background: Rectangle { radius: Responsive.cardRadius; color: Colors.white }

                ColumnLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: screen.phone ? Responsive.smallPadding : Responsive.mediumPadding

                    Label {
                        Layout.fillWidth: true
                        text: "Select Match Mode"
                        color: Colors.accent
                        font: Typography.title(screen.phone ? Responsive.bodySize : Responsive.subtitleSize).font
                        elide: Text.ElideRight
                    }

                    // All cards in one row on a landscape window; otherwise a row that scrolls.
                    Flickable {
                        id: cardScroller
                        objectName: "cardRow"
                        readonly property bool shared: Responsive.isLandscape
                        readonly property real margin: screen.width * (screen.phone ? 0.005 : 0.01)
                        readonly property real cardWidth: shared ? (width - cardRepeater.count * 2 * margin) / Math.max(1, cardRepeater.count)
                                                                 : Math.max(Responsive.buttonWidth * 1.1, width * 0.55)
                        Layout.fillWidth: true
                        Layout.preferredHeight: cardLine.implicitHeight
                        contentWidth: cardLine.implicitWidth
                        contentHeight: height
                        flickableDirection: Flickable.HorizontalFlick
                        boundsBehavior: Flickable.StopAtBounds
                        interactive: contentWidth > width
                        clip: true

                        // Scrolls the row to `slot`, one of its cards.
                        function reveal(slot: Item) {
                            cardScroller.contentX = Math.max(0, Math.min(slot.x - cardScroller.margin, cardScroller.contentWidth - cardScroller.width))
                        }
                        // Scrolls the row back to the chosen card (Tab on the way to the action bar
                        // went past the cards after it).
                        function revealSelected() {
                            for (let i = 0; i < cardRepeater.count; ++i) {
                                const slot = cardRepeater.itemAt(i)
                                if (slot && slot.selected)
                                    return cardScroller.reveal(slot)
                            }
                        }

                        Row {
                            id: cardLine
                            Repeater {
                                id: cardRepeater
                                model: screen.selector.cards
                                // Cards made once the player is known take the focus as the first ones do.
                                onItemAdded: (index) => { if (index === 0) screen.focusFirstCard() } // qmllint disable unqualified
                                // A focus scope: the focus given to it goes to its card.
                                delegate: FocusScope {
                                    id: slot
                                    required property int index
                                    required property int mode
                                    required property string title
                                    required property string subtitle
                                    required property string iconName
                                    required property bool unavailable
                                    required property bool selected
                                    required property bool academy
                                    width: cardScroller.cardWidth + 2 * cardScroller.margin // qmllint disable unqualified
                                    height: modeCard.implicitHeight + 2 * Responsive.tinyPadding
                                    MatchModeCard {
                                        id: modeCard
                                        focus: true
                                        x: cardScroller.margin // qmllint disable unqualified
                                        y: Responsive.tinyPadding
                                        width: cardScroller.cardWidth // qmllint disable unqualified
                                        // Every card as high as the highest.
                                        height: cardLine.height - 2 * Responsive.tinyPadding // qmllint disable unqualified
                                        mode: slot.mode
                                        title: slot.title
                                        subtitle: slot.subtitle
                                        iconName: slot.iconName
                                        unavailable: slot.unavailable
                                        selected: slot.selected
                                        academy: slot.academy
                                        onClicked: screen.selector.handleMatchSelection(slot.mode) // qmllint disable unqualified
                                        // The card in focus scrolls into view.
                                        onActiveFocusChanged: if (activeFocus) cardScroller.reveal(slot) // qmllint disable unqualified
                                    }
                                }
                            }
                        }
                    }

                    // The action bar, while a card is selected: one split button.
                    RowLayout {
                        objectName: "actionBar"
                        Layout.fillWidth: true
                        visible: screen.selector.hasSelection
                        spacing: 0

                        Button {
                            id: startButton
                            objectName: "startMatchButton"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            focusPolicy: Qt.StrongFocus
                            Accessible.name: "Start Match"
                            onClicked: screen.selector.startNewMatch()
                            onActiveFocusChanged: if (activeFocus) cardScroller.revealSelected()
                            contentItem: RowLayout {
                                spacing: Responsive.tinyPadding
                                Item { Layout.fillWidth: true }
                                MaterialIcon { name: Icons.playArrow; size: 1.2 * Responsive.bodySize; color: Colors.white }
                                Label {
                                    Layout.maximumWidth: startButton.availableWidth - 1.2 * Responsive.bodySize - Responsive.tinyPadding
                                    text: "Start Match"
                                    color: Colors.white
                                    font: Typography.button(Colors.white, Responsive.bodySize, Font.Bold).font
                                    elide: Text.ElideRight
                                }
                                Item { Layout.fillWidth: true }
                            }
                            background: Item {
                                implicitHeight: Responsive.buttonHeight
                                Rectangle {
                                    anchors.fill: parent
                                    radius: Responsive.cardRadius
                                    color: startButton.down ? Colors.slate : Colors.accent
                                }
                                // Square right corners where "Load Sessions" joins it.
                                Rectangle {
                                    visible: screen.selector.showLoadSessions
                                    anchors.right: parent.right
                                    anchors.top: parent.top
                                    anchors.bottom: parent.bottom
                                    width: Responsive.cardRadius
                                    color: startButton.down ? Colors.slate : Colors.accent
                                }
                                FocusRing { shown: startButton.visualFocus; targetRadius: Responsive.cardRadius }
                            }
                        }

                        Button {
                            id: loadButton
                            objectName: "loadSessionsButton"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            visible: screen.selector.showLoadSessions
                            focusPolicy: Qt.StrongFocus
                            Accessible.name: "Load Sessions"
                            onClicked: screen.selector.openSessionList()
                            onActiveFocusChanged: if (activeFocus) cardScroller.revealSelected()
                            contentItem: RowLayout {
                                spacing: Responsive.tinyPadding
                                Item { Layout.fillWidth: true }
                                MaterialIcon { name: Icons.history; size: 1.2 * Responsive.bodySize; color: Colors.accent }
                                Label {
                                    Layout.maximumWidth: loadButton.availableWidth - 1.2 * Responsive.bodySize - Responsive.tinyPadding
                                    text: "Load Sessions"
                                    color: Colors.accent
                                    font: Typography.button(Colors.white, Responsive.bodySize, Font.Bold).font
                                    elide: Text.ElideRight
                                }
                                Item { Layout.fillWidth: true }
                            }
                            background: Item {
                                implicitHeight: Responsive.buttonHeight
                                Rectangle {
                                    anchors.fill: parent
                                    radius: Responsive.cardRadius
                                    color: loadButton.down ? Colors.grey300 : Colors.white
                                    border.width: 2
                                    border.color: Colors.accent
                                }
                                // Square left corners where "Start Match" joins it.
                                Rectangle {
                                    anchors.left: parent.left
                                    anchors.top: parent.top
                                    anchors.bottom: parent.bottom
                                    width: Responsive.cardRadius
                                    color: loadButton.down ? Colors.grey300 : Colors.white
                                    border.width: 2
                                    border.color: Colors.accent
                                    Rectangle {
                                        anchors.fill: parent
                                        anchors.topMargin: 2
                                        anchors.bottomMargin: 2
                                        anchors.rightMargin: -1
                                        color: parent.color
                                    }
                                }
                                FocusRing { shown: loadButton.visualFocus; targetRadius: Responsive.cardRadius }
                            }
                        }
                    }
                }
            }
        }
    }

    // "Player Options": View Profile, Change Player, Cancel.
    LightDialog {
        id: playerOptions
        objectName: "playerOptionsDialog"
        width: Math.min(screen.width - 2 * Responsive.mediumPadding, Responsive.buttonWidth * 4)
        title: "Player Options"
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        // Set by an option that leads to another screen, which then places the keyboard itself.
        property bool ledAway: false
        onAboutToShow: ledAway = false
        onOpened: viewProfile.forceActiveFocus(Qt.TabFocusReason)
        // Closed without an option, the keyboard goes on from the chip.
        onClosed: if (!ledAway) chip.forceActiveFocus(Qt.TabFocusReason)

        component OptionRow: ItemDelegate {
            id: option
            property string glyph
            property string word
            property string line
            Layout.fillWidth: true
            focusPolicy: Qt.StrongFocus
            Accessible.name: option.word
            FocusRing { shown: option.visualFocus; inside: true }
            contentItem: RowLayout {
                spacing: Responsive.smallPadding
                MaterialIcon { name: option.glyph; size: Responsive.smallIconSize; color: Colors.accent }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Label { textFormat: Text.PlainText; Layout.fillWidth: true; text: option.word; font.pixelSize: Responsive.bodySize; elide: Text.ElideRight }
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: option.line
                        color: Colors.captionGrey
                        font.pixelSize: Responsive.smallTextSize
                        elide: Text.ElideRight
                    }
                }
            }
        }

        contentItem: ColumnLayout { // qmllint disable deferred-property-id
            id: optionRows
            spacing: 0
            // Up and Down move between the two options.
            Keys.onPressed: event => event.accepted = KeyboardNavigation.moveFocusInList(optionRows, event.key, event.modifiers)
            OptionRow {
                id: viewProfile
                objectName: "viewProfileOption"
                glyph: Icons.person
                word: "View Profile"
                line: "View player details and statistics"
                onClicked: {
                    playerOptions.ledAway = true
                    playerOptions.close()
                    screen.selector.showPlayerProfile()
                }
            }
            OptionRow {
                objectName: "changePlayerOption"
                glyph: Icons.group
                word: "Change Player"
                line: "Select a different player"
                onClicked: {
                    playerOptions.ledAway = true
                    playerOptions.close()
                    screen.selector.showPlayerSelector()
                }
            }
        }
        footer: DialogButtonBox {
            Button {
                id: cancelOptions
                objectName: "playerOptionsCancel"
                text: "Cancel"
                flat: true
                font.capitalization: Font.MixedCase
                FocusRing { shown: cancelOptions.visualFocus; inside: true }
                onClicked: playerOptions.close()
            }
        }
    }

    Notice { id: notice }
}

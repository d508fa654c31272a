import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Simulations

// Choosing the recorded final to enter: a tier, then one of its finals, then the preview of its
// seven finalists and "ENTER FINALS". The back arrow or Escape goes one view back, and leaves the
// screen from the tier view.
Page {
    id: page
    objectName: "txFinalsSetupScreen"

    required property TXFinalsSetupState setup
    signal backRequested()

    Material.theme: Material.Dark
    background: Rectangle { color: Colors.academyPage }
    Keys.onEscapePressed: page.goBack()
    // Pushed in a stack, the screen is shown only once its transition has ended: the focus
    // comes to it then (before, the screen beneath would keep it).
    StackView.onActivated: backButton.forceActiveFocus(Qt.TabFocusReason)
    Component.onCompleted: {
        page.setup.load()
        backButton.forceActiveFocus(Qt.TabFocusReason)
    }

    function goBack() {
        if (!page.setup.goBack())
            page.backRequested()
        else
            backButton.forceActiveFocus(Qt.TabFocusReason)
    }

    // A choice hides the view that held the focus: the next view takes it on its first choice,
    // marked (the list of a tier on its first final, the preview on ENTER FINALS), once its
    // cards are made.
    Connections {
        target: page.setup
        function onViewChanged() { focusFirst.restart() }
    }
    Timer {
        id: focusFirst
        interval: 0
        onTriggered: {
            const first = page.setup.view === TXFinalsSetupState.CompetitionList ? competitions.itemAt(0)
                        : page.setup.view === TXFinalsSetupState.FinalistPreview && startButton.enabled ? startButton
                        : null
            if (first)
                first.forceActiveFocus(Qt.TabFocusReason)
        }
    }

    component PlainText: Text {
        textFormat: Text.PlainText
        color: Colors.white
        elide: Text.ElideRight
        font.pixelSize: Responsive.bodySize
    }

    // A card of the tier and competition lists: a focusable, clickable frame.
    component ChoiceCard: ItemDelegate {
        id: card
        property color tint: Colors.white70
        signal chosen()
        Layout.fillWidth: true
        // A delegate takes no focus by itself; these cards are the screen's choices.
        focusPolicy: Qt.StrongFocus
        padding: Responsive.smallPadding
        background: Rectangle {
            radius: Responsive.cardRadius
            color: Colors.academyCard
            border.color: card.tint
            border.width: card.visualFocus ? 2 : 1
        }
        FocusRing { shown: card.visualFocus }
        onClicked: card.chosen()
        Keys.onReturnPressed: card.chosen()
    }

    header: ToolBar {
        Material.background: Colors.frame
        Material.foreground: Colors.white
        RowLayout {
            anchors.fill: parent
            IconButton {
                id: backButton
                objectName: "setupBackButton"
                Accessible.name: "Back"
                glyph: Icons.arrowBack
                glyphColor: Colors.white
                onClicked: page.goBack()
            }
            // A long competition's name and city wrap rather than lose their end.
            PlainText {
                objectName: "setupTitle"
                Layout.fillWidth: true
                text: page.setup.title
                font.pixelSize: Responsive.subtitleSize
                font.bold: true
                wrapMode: Text.Wrap
                elide: Text.ElideNone
            }
        }
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: page.setup.loading
        visible: running
    }

    Flickable {
        id: flick
        anchors.fill: parent
        visible: !page.setup.loading
        contentHeight: content.implicitHeight + 2 * Responsive.mediumPadding
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: content
            x: Math.max(Responsive.mediumPadding, (flick.width - width) / 2)
            y: Responsive.mediumPadding
            width: Math.min(flick.width - 2 * Responsive.mediumPadding, 960)
            spacing: Responsive.smallPadding

            // The tiers.
            Rectangle {
                Layout.fillWidth: true
                visible: page.setup.view === TXFinalsSetupState.TierSelection
                implicitHeight: intro.implicitHeight + 2 * Responsive.mediumPadding
                radius: Responsive.cardRadius
                gradient: Gradient {
                    GradientStop { position: 0; color: Colors.finalsBannerTop }
                    GradientStop { position: 1; color: Colors.finalsBannerBottom }
                }
                ColumnLayout {
                    id: intro
                    anchors.fill: parent
                    anchors.margins: Responsive.mediumPadding
                    spacing: Responsive.tinyPadding
                    RowLayout {
                        spacing: Responsive.smallPadding
                        MaterialIcon { name: Icons.emojiEvents; size: Responsive.iconSize; color: Colors.white }
                        PlainText { text: "VO Doridu"; font.bold: true; font.pixelSize: Responsive.subtitleSize }
                    }
                    PlainText {
                        Layout.fillWidth: true
                        text: "Enter an ISSF Finals with 7 real finalists. Full elimination format: 2 series of 5 shots, then single-shot elimination rounds. Survive or be eliminated — can you win gold?"
                        color: Colors.white90
                        wrapMode: Text.Wrap
                        elide: Text.ElideNone
                    }
                }
            }
            GridLayout {
                Layout.fillWidth: true
                visible: page.setup.view === TXFinalsSetupState.TierSelection
                // Side by side on a window wider than 800, one below the other otherwise.
                columns: page.width > 800 ? Math.max(1, page.setup.tiers.count) : 1
                columnSpacing: Responsive.smallPadding
                rowSpacing: Responsive.smallPadding
                Repeater {
                    model: page.setup.tiers
                    delegate: ChoiceCard {
                        id: tierCard
                        required property int index
                        required property string iconName
                        required property string title
                        required property string subtitle
                        required property string countText
                        required property color tint
                        objectName: "tierCard_" + tierCard.index
                        Layout.preferredWidth: 1
                        onChosen: page.setup.selectTier(tierCard.index) // qmllint disable unqualified
                        contentItem: ColumnLayout {
                            spacing: Responsive.tinyPadding
                            RowLayout {
                                MaterialIcon { name: Icons[tierCard.iconName]; size: Responsive.iconSize; color: tierCard.tint }
                                PlainText { Layout.fillWidth: true; text: tierCard.title; color: tierCard.tint; font.bold: true }
                            }
                            PlainText { Layout.fillWidth: true; text: tierCard.subtitle; color: Colors.white70; wrapMode: Text.Wrap; elide: Text.ElideNone; font.pixelSize: Responsive.captionSize }
                            PlainText { Layout.alignment: Qt.AlignRight; text: tierCard.countText; color: Colors.white70; font.pixelSize: Responsive.captionSize }
                        }
                    }
                }
            }

            // The finals of the tier.
            PlainText {
                visible: page.setup.view === TXFinalsSetupState.CompetitionList && page.setup.competitions.count === 0
                Layout.alignment: Qt.AlignHCenter
                text: "No competitions available in this tier."
                color: Colors.white70
            }
            Repeater {
                id: competitions
                model: page.setup.view === TXFinalsSetupState.CompetitionList ? page.setup.competitions : null
                delegate: ChoiceCard {
                    id: competitionCard
                    required property int index
                    required property string name
                    required property string line
                    required property string winner
                    objectName: "competitionCard_" + competitionCard.index
                    onChosen: page.setup.selectCompetition(competitionCard.index) // qmllint disable unqualified
                    contentItem: ColumnLayout {
                        spacing: 0
                        PlainText { Layout.fillWidth: true; text: competitionCard.name; font.bold: true }
                        PlainText { Layout.fillWidth: true; text: competitionCard.line; color: Colors.white70; font.pixelSize: Responsive.captionSize }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: Responsive.tinyPadding
                            MaterialIcon { name: Icons.militaryTech; size: Responsive.captionSize; color: Colors.highlightAmber }
                            PlainText { Layout.fillWidth: true; text: competitionCard.winner; color: Colors.winnerAmber; font.pixelSize: Responsive.captionSize }
                        }
                    }
                }
            }

            // The finalists of the chosen final.
            PlainText {
                visible: page.setup.view === TXFinalsSetupState.FinalistPreview
                text: "YOUR 7 OPPONENTS"
                color: Colors.white70
                font.bold: true
                font.letterSpacing: 1.2
            }
            PlainText {
                visible: page.setup.view === TXFinalsSetupState.FinalistPreview && page.setup.finalists.count === 0
                text: "No finalists available for this competition."
                color: Colors.white70
            }
            Repeater {
                model: page.setup.view === TXFinalsSetupState.FinalistPreview ? page.setup.finalists : null
                delegate: RowLayout {
                    id: finalist
                    required property int position
                    required property string nation
                    required property string name
                    required property string total
                    Layout.fillWidth: true
                    spacing: Responsive.smallPadding
                    Rectangle {
                        implicitWidth: 1.8 * Responsive.bodySize
                        implicitHeight: implicitWidth
                        radius: width / 2
                        color: Colors.academyCard
                        border.width: finalist.position <= 3 ? 2 : 1
                        border.color: finalist.position === 1 ? Colors.medalGold : finalist.position === 2 ? Colors.medalSilver
                                    : finalist.position === 3 ? Colors.medalBronze : Colors.whiteEdge
                        PlainText { anchors.centerIn: parent; text: finalist.position; font.pixelSize: Responsive.captionSize }
                    }
                    PlainText { Layout.preferredWidth: 2.5 * Responsive.bodySize; text: finalist.nation; color: Colors.white70; font.bold: true }
                    PlainText { Layout.fillWidth: true; text: finalist.name }
                    PlainText { text: finalist.total; font.family: "Iceland"; font.bold: true }
                }
            }
            // Red while the final can start; the kit's filled button keeps its fill as it takes
            // the focus (the style's own lightened it under the white text), and greys it while
            // disabled.
            FilledButton {
                id: startButton
                objectName: "enterFinalsButton"
                Layout.fillWidth: true
                visible: page.setup.view === TXFinalsSetupState.FinalistPreview
                enabled: page.setup.canStart
                text: "ENTER FINALS"
                font.bold: true
                font.letterSpacing: 1.2
                fill: Colors.danger
                ringInside: false
                onClicked: page.setup.startFinals()
                Keys.onReturnPressed: page.setup.startFinals()
            }
        }
    }
}

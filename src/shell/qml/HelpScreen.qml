import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Shell
import Tarvex.Ui

// "Help & Guide": the topic list with its search field and category chips. Follows the theme
// service's palette while open. From the keyboard: Tab goes through back, search, the chips and the
// topic list; in the list Up/Down step through the cards, Enter or Space opens and closes the
// current one; Escape goes back.
Page {
    id: page
    objectName: "helpScreen"

    required property HelpScreenState help

    signal backRequested()

    readonly property var colors: page.help.colors
    readonly property bool phone: Math.min(width, height) < 600


    background: Rectangle { color: page.colors.background }

    Keys.onEscapePressed: page.backRequested()

    header: ToolBar {
        Material.background: Colors.slate
        Material.foreground: Colors.white
        RowLayout {
            anchors.fill: parent
            IconButton {
                id: backButton
                objectName: "helpBackButton"
                Accessible.name: "Back"
                glyph: Icons.arrowBack
                glyphColor: Colors.white
                onClicked: page.backRequested()
            }
            Label {
                Layout.fillWidth: true
                text: "Help & Guide"
                color: Colors.white
                font.pixelSize: Responsive.subtitleSize
                font.bold: true
                elide: Text.ElideRight
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The search band.
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: search.implicitHeight + 2 * Responsive.tinyPadding
            color: Colors.slate

            LegibleTextField {
                id: search
                objectName: "helpSearchField"
                anchors.fill: parent
                anchors.margins: Responsive.tinyPadding
                anchors.leftMargin: Responsive.smallPadding
                anchors.rightMargin: Responsive.smallPadding
                placeholderText: "Search topics..."
                placeholderTextColor: Colors.white80
                color: Colors.white
                font.pixelSize: Responsive.bodySize
                leftPadding: searchIcon.width + 2 * Responsive.tinyPadding
                rightPadding: clearButton.visible ? clearButton.width + Responsive.tinyPadding : Responsive.tinyPadding
                topPadding: Responsive.tinyPadding
                bottomPadding: Responsive.tinyPadding
                verticalAlignment: TextInput.AlignVCenter
                onTextEdited: page.help.searchQuery = text
                ringRadius: Responsive.cardRadius * 0.75
                background: Rectangle {
                    color: Qt.rgba(1, 1, 1, 25 / 255)
                    radius: Responsive.cardRadius * 0.75
                }

                MaterialIcon {
                    id: searchIcon
                    anchors.left: parent.left
                    anchors.leftMargin: Responsive.tinyPadding
                    anchors.verticalCenter: parent.verticalCenter
                    name: Icons.search
                    size: Responsive.smallIconSize
                    color: Qt.rgba(1, 1, 1, 150 / 255)
                }
                ToolButton {
                    id: clearButton
                    objectName: "helpClearSearchButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: page.help.searchQuery.length > 0
                    FocusRing { shown: clearButton.visualFocus; inside: true }
                    contentItem: MaterialIcon {
                        name: Icons.close
                        size: Responsive.smallIconSize
                        color: Colors.white
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: {
                        search.clear()
                        page.help.clearSearch()
                    }
                }
            }
        }

        // The category chips: each a stop of the Tab chain; Enter or Space chooses it.
        Flickable {
            id: chips
            objectName: "helpCategoryChips"
            Layout.fillWidth: true
            Layout.preferredHeight: chipRow.height + 2 * Responsive.tinyPadding
            contentWidth: chipRow.width
            leftMargin: Responsive.smallPadding
            rightMargin: Responsive.smallPadding
            flickableDirection: Flickable.HorizontalFlick
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Row {
                id: chipRow
                y: Responsive.tinyPadding
                spacing: Responsive.tinyPadding
                Repeater {
                    model: page.help.categories
                    delegate: AbstractButton {
                        id: chip
                        required property var modelData
                        readonly property bool selected: page.help.selectedCategory === modelData.name // qmllint disable unqualified
                        objectName: "helpChip_" + modelData.name
                        focusPolicy: Qt.StrongFocus
                        implicitHeight: page.phone ? Responsive.buttonHeight * 0.9 : Responsive.buttonHeight // qmllint disable unqualified
                        implicitWidth: implicitContentWidth + 2 * Responsive.smallPadding
                        onClicked: page.help.selectCategory(chip.modelData.name) // qmllint disable unqualified
                        background: Rectangle {
                            radius: height / 2
                            color: chip.selected ? chip.modelData.color : page.colors.surface // qmllint disable unqualified
                            border.color: chip.selected ? chip.modelData.color : page.colors.border // qmllint disable unqualified
                            FocusRing {
                                shown: chip.visualFocus
                                inside: true
                                targetRadius: parent.radius
                            }
                        }
                        contentItem: Text {
                            textFormat: Text.PlainText
                            text: chip.modelData.name
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            color: chip.selected ? Colors.white : page.colors.textPrimary // qmllint disable unqualified
                            font.pixelSize: Responsive.smallSize
                            font.bold: chip.selected
                        }
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: page.colors.border
        }

        Text {
            objectName: "helpCountLine"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            Layout.margins: Responsive.smallPadding
            Layout.bottomMargin: Responsive.tinyPadding
            text: page.help.countText
            color: page.colors.textSecondary
            font.pixelSize: Responsive.smallSize
        }

        ListView {
            id: topics
            objectName: "helpTopicList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: page.help.count > 0
            clip: true
            spacing: Responsive.tinyPadding
            leftMargin: Responsive.smallPadding
            rightMargin: Responsive.smallPadding
            bottomMargin: Responsive.smallPadding
            model: page.help
            ScrollBar.vertical: ScrollBar {}
            focus: true
            activeFocusOnTab: true
            keyNavigationEnabled: false
            Keys.onPressed: event => event.accepted = KeyboardNavigation.moveThroughList(topics, event.key, event.modifiers)
            Keys.onReturnPressed: page.help.toggleExpanded(topics.currentIndex)
            Keys.onEnterPressed: page.help.toggleExpanded(topics.currentIndex)
            Keys.onSpacePressed: page.help.toggleExpanded(topics.currentIndex)
            delegate: HelpTopicCard {
                width: topics.width - topics.leftMargin - topics.rightMargin // qmllint disable unqualified
                colors: page.colors // qmllint disable unqualified
                contactRows: page.help.contactRows // qmllint disable unqualified
                current: ListView.isCurrentItem && topics.activeFocus // qmllint disable unqualified
                onToggled: {
                    topics.currentIndex = index // qmllint disable unqualified
                    page.help.toggleExpanded(index) // qmllint disable unqualified
                }
                onContactClicked: row => page.help.openContact(row)
            }
        }

        ColumnLayout {
            objectName: "helpEmptyState"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: page.help.count === 0
            spacing: Responsive.tinyPadding
            Item { Layout.fillHeight: true }
            MaterialIcon {
                Layout.alignment: Qt.AlignHCenter
                name: Icons.searchOff
                size: Responsive.iconSize * 1.5
                color: Qt.rgba(page.colors.textSecondary.r, page.colors.textSecondary.g, page.colors.textSecondary.b, 100 / 255)
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: "No topics found"
                color: page.colors.textSecondary
                font.pixelSize: Responsive.bodySize
            }
            Item { Layout.fillHeight: true }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Shell
import Tarvex.Ui

// "Help & Guide": the topic list with its search field and category chips. Follows the theme
// service's palette while open.
Page {
    id: page
    objectName: "helpScreen"

    required property HelpScreenState help

    signal backRequested()

    readonly property var colors: page.help.colors
    readonly property bool phone: Math.min(width, height) < 600


    background: Rectangle { color: page.colors.background }

    header: ToolBar {
        Material.background: Colors.slate
        Material.foreground: Colors.white
        RowLayout {
            anchors.fill: parent
            ToolButton {
                objectName: "helpBackButton"
                contentItem: MaterialIcon {
                    name: Icons.arrowBack
                    size: Responsive.smallIconSize
                    color: Colors.white
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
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

            TextField {
                id: search
                objectName: "helpSearchField"
                anchors.fill: parent
                anchors.margins: Responsive.tinyPadding
                anchors.leftMargin: Responsive.smallPadding
                anchors.rightMargin: Responsive.smallPadding
                placeholderText: "Search topics..."
                placeholderTextColor: Qt.rgba(1, 1, 1, 150 / 255)
                color: Colors.white
                font.pixelSize: Responsive.bodySize
                leftPadding: searchIcon.width + 2 * Responsive.tinyPadding
                rightPadding: clearButton.visible ? clearButton.width + Responsive.tinyPadding : Responsive.tinyPadding
                topPadding: Responsive.tinyPadding
                bottomPadding: Responsive.tinyPadding
                verticalAlignment: TextInput.AlignVCenter
                onTextEdited: page.help.searchQuery = text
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

        // The category chips.
        ListView {
            id: chips
            objectName: "helpCategoryChips"
            Layout.fillWidth: true
            Layout.preferredHeight: (page.phone ? 42 : 48) + 2 * Responsive.tinyPadding
            orientation: ListView.Horizontal
            spacing: Responsive.tinyPadding
            leftMargin: Responsive.smallPadding
            rightMargin: Responsive.smallPadding
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: page.help.categories
            delegate: Rectangle {
                id: chip
                required property var modelData
                readonly property bool selected: page.help.selectedCategory === modelData.name // qmllint disable unqualified
                objectName: "helpChip_" + modelData.name
                y: Responsive.tinyPadding
                height: page.phone ? 42 : 48 // qmllint disable unqualified
                width: chipLabel.implicitWidth + 2 * Responsive.smallPadding
                radius: height / 2
                color: selected ? modelData.color : page.colors.surface
                border.color: selected ? modelData.color : page.colors.border
                Text {
                    id: chipLabel
                    anchors.centerIn: parent
                    text: chip.modelData.name
                    color: chip.selected ? Colors.white : page.colors.textPrimary // qmllint disable unqualified
                    font.pixelSize: Responsive.smallSize
                    font.bold: chip.selected
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: page.help.selectCategory(chip.modelData.name) // qmllint disable unqualified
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
            delegate: HelpTopicCard {
                width: topics.width - topics.leftMargin - topics.rightMargin // qmllint disable unqualified
                colors: page.colors // qmllint disable unqualified
                contactRows: page.help.contactRows // qmllint disable unqualified
                onToggled: page.help.toggleExpanded(index) // qmllint disable unqualified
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

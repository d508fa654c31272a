import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Simulations

// The setup of a ranking simulation: a header card, one picker (its list items with their
// marker, title and line under it), the details of the choice, and the start button. The back
// arrow or Escape leaves it. The screens that use it give it their texts and colours.
Page {
    id: page

    required property ChoiceSetupState setup
    property string screenTitle
    property string headerIcon
    property string headerText
    property color headerColor: "#1565C0"
    property string pickerLabel
    property string startText
    property color startColor: Colors.deepBlue
    // A green line at the foot of the details card (empty: none).
    property string detailsNote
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

    component PlainText: Text {
        textFormat: Text.PlainText
        color: Colors.white
        font.pixelSize: Responsive.bodySize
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
                KeyNavigation.tab: picker
                glyph: Icons.arrowBack
                glyphColor: Colors.white
                onClicked: page.backRequested()
            }
            PlainText {
                Layout.fillWidth: true
                text: page.screenTitle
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
            width: Math.min(flick.width - 2 * Responsive.mediumPadding, 720)
            spacing: Responsive.mediumPadding
            NumberAnimation on opacity { from: 0; to: 1; duration: 800; easing.type: Easing.InOutQuad }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: intro.implicitHeight + 2 * Responsive.mediumPadding
                radius: Responsive.cardRadius
                gradient: Gradient {
                    GradientStop { position: 0; color: page.headerColor }
                    GradientStop { position: 1; color: Qt.darker(page.headerColor, 1.4) }
                }
                ColumnLayout {
                    id: intro
                    anchors.fill: parent
                    anchors.margins: Responsive.mediumPadding
                    spacing: Responsive.tinyPadding
                    RowLayout {
                        spacing: Responsive.smallPadding
                        MaterialIcon { name: Icons[page.headerIcon]; size: Responsive.iconSize; color: Colors.white }
                        PlainText { Layout.fillWidth: true; text: page.screenTitle; font.bold: true; font.pixelSize: Responsive.subtitleSize; elide: Text.ElideRight }
                    }
                    PlainText {
                        Layout.fillWidth: true
                        text: page.headerText
                        color: Colors.white90
                        wrapMode: Text.Wrap
                    }
                }
            }

            PlainText { text: page.pickerLabel; color: Colors.white70; font.pixelSize: Responsive.captionSize }
            LegibleComboBox {
                id: picker
                objectName: "choicePicker"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.max(implicitHeight, 2.6 * Responsive.bodySize)
                model: page.setup.choices
                textRole: "label"
                currentIndex: page.setup.selectedIndex
                KeyNavigation.tab: startButton
                onActivated: (index) => page.setup.select(index)
                // The closed picker: the choice's marker before its label.
                contentItem: RowLayout {
                    spacing: Responsive.smallPadding
                    MaterialIcon {
                        Layout.leftMargin: Responsive.smallPadding
                        visible: page.setup.hasSelection
                        name: page.setup.hasSelection ? Icons[page.setup.choices.value(page.setup.selectedIndex, "iconName")] : ""
                        size: Responsive.smallIconSize
                        color: page.setup.hasSelection ? page.setup.choices.value(page.setup.selectedIndex, "tint") : Colors.white
                    }
                    PlainText {
                        objectName: "choiceLabel"
                        Layout.fillWidth: true
                        text: picker.displayText
                        // A long choice wraps on a narrow screen rather than losing its end.
                        wrapMode: Text.Wrap
                        verticalAlignment: Text.AlignVCenter
                    }
                }
                // The open list takes at most 60 % of the window's height.
                listMaxHeight: 0.6 * page.height
                delegate: LegibleComboEntry {
                    id: choiceItem
                    box: picker // qmllint disable unqualified
                    required property string iconName
                    required property color tint
                    required property string title
                    required property string subtitle
                    contentItem: RowLayout {
                        spacing: Responsive.smallPadding
                        MaterialIcon { name: Icons[choiceItem.iconName]; size: Responsive.smallIconSize; color: choiceItem.tint }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            PlainText { Layout.fillWidth: true; text: choiceItem.title; font.bold: true; elide: Text.ElideRight }
                            PlainText { Layout.fillWidth: true; text: choiceItem.subtitle; color: Colors.white70; font.pixelSize: Responsive.captionSize; elide: Text.ElideRight }
                        }
                    }
                }
            }

            Rectangle {
                objectName: "detailsCard"
                Layout.fillWidth: true
                visible: page.setup.hasSelection
                implicitHeight: details.implicitHeight + 2 * Responsive.mediumPadding
                radius: Responsive.cardRadius
                color: "#1E1E1E"
                border.color: Colors.whiteEdge
                ColumnLayout {
                    id: details
                    anchors.fill: parent
                    anchors.margins: Responsive.mediumPadding
                    spacing: Responsive.tinyPadding
                    // The card's heading, the choice's bold line, then the others.
                    PlainText {
                        Layout.fillWidth: true
                        text: page.setup.detailsHeading
                        color: Colors.white70
                        font.bold: true
                        font.letterSpacing: 1.2
                        font.pixelSize: Responsive.captionSize
                    }
                    PlainText {
                        objectName: "detailsTitle"
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: page.setup.detailsTitle
                        font.bold: true
                        wrapMode: Text.Wrap
                    }
                    Repeater {
                        model: page.setup.detailLines
                        delegate: PlainText {
                            required property string modelData
                            Layout.fillWidth: true
                            text: modelData
                            wrapMode: Text.Wrap
                        }
                    }
                    PlainText {
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: page.detailsNote
                        color: "#22C55E"
                        font.bold: true
                    }
                }
            }

            Button {
                id: startButton
                objectName: "startSimulationButton"
                Layout.fillWidth: true
                enabled: page.setup.canStart
                text: page.startText
                icon.source: ""
                font.bold: true
                font.letterSpacing: 1.2
                Material.background: enabled ? page.startColor : Colors.grey600
                Material.foreground: Colors.white
                KeyNavigation.tab: backButton
                FocusRing { shown: startButton.visualFocus }
                contentItem: RowLayout {
                    spacing: Responsive.tinyPadding
                    Item { Layout.fillWidth: true }
                    MaterialIcon { name: Icons.playArrow; size: Responsive.smallIconSize; color: Colors.white }
                    PlainText { text: startButton.text; font.bold: true; font.letterSpacing: 1.2 }
                    Item { Layout.fillWidth: true }
                }
                onClicked: page.setup.start()
                Keys.onReturnPressed: page.setup.start()
                Keys.onEnterPressed: page.setup.start()
            }
        }
    }
}

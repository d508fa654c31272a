import QtQuick
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Connection
import Tarvex.ScoringScreen

// The second row of the bars: the tool buttons of the target's panels and the review, the
// connection status and the headband control. Training is absent for a 25 m event and while the
// competition lane is active. The zoom group and the connection controls are handed in by the
// frame; the headband's control is a part's (its place stands empty without it).
Rectangle {
    id: toolbar
    objectName: "toolbarRow"
    property bool trainingShown: true
    // The target status box shows these; without them its place stays empty.
    property ConnectionControls connectionControls: null
    // The target status box itself (the connection settings panel hangs under it); null without
    // the controls.
    readonly property Item connectionStatusBox: statusLoader.item ? (statusLoader.item as ConnectionStatusBox).box : null
    default property alias zoomGroup: zoomHolder.data
    // The toolbar controls of the parts that joined the screen ({ panel, state } each), and the
    // screen they are given.
    property var partControls: []
    property var screen: null

    signal systemPressed()
    signal systemLongPressed()
    signal ledPressed()
    signal ledLongPressed()
    signal paperPressed()
    signal trainingPressed()
    signal reviewPressed()
    // A tap on the target status box: the quick menu opens at `anchor` (the box).
    signal connectionTapped(Item anchor)

    readonly property bool phone: Responsive.isPhone
    // On a phone-sized window the zoom group takes a row of its own above the tools: beside
    // them it would leave the tools and the status box no room.
    readonly property bool stacked: phone && zoomHolder.children.length > 0
    readonly property real frameMargin: 0.5 * Responsive.tinyPadding
    readonly property real toolsHeight: Math.max(Responsive.buttonHeight * (phone ? 0.9 : 1.2),
                                                 toolsRow.implicitHeight + Responsive.tinyPadding)
    implicitHeight: 2 * frameMargin + (stacked ? zoomHolder.height + toolsHeight
                                               : Math.max(toolsHeight, zoomHolder.height + Responsive.tinyPadding))
    color: Colors.slate

    Rectangle {
        id: frame
        anchors.fill: parent
        anchors.margins: toolbar.frameMargin
        radius: 0.5 * Responsive.cardRadius
        color: Qt.rgba(1, 1, 1, 0.05)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.1)

        Item {
            id: zoomHolder
            x: Responsive.tinyPadding
            y: toolbar.stacked ? 0 : (frame.height - height) / 2
            width: childrenRect.width
            height: childrenRect.height
        }

        RowLayout {
            id: toolsRow
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: toolbar.stacked ? zoomHolder.bottom : parent.top
            anchors.bottom: parent.bottom
            anchors.leftMargin: Responsive.tinyPadding + (toolbar.stacked || zoomHolder.children.length === 0 ? 0 : zoomHolder.width + spacing)
            anchors.rightMargin: Responsive.tinyPadding
            spacing: (toolbar.phone ? 0.2 : 0.75) * Responsive.tinyPadding

            ToolbarDivider { visible: zoomHolder.children.length > 0 && !toolbar.stacked }

            RowLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: toolbar.phone ? 8 : 7
                spacing: (toolbar.phone ? 0.2 : 0.75) * Responsive.tinyPadding
                Item { Layout.fillWidth: true }
                ToolbarButton {
                    objectName: "systemTool"
                    iconName: Icons.precisionManufacturing
                    label: "System"
                    onClicked: toolbar.systemPressed()
                    longPressByKey: true
                    onPressAndHold: toolbar.systemLongPressed()
                }
                Item { Layout.fillWidth: true }
                ToolbarButton {
                    objectName: "ledTool"
                    iconName: Icons.flashOn
                    label: "LED"
                    onClicked: toolbar.ledPressed()
                    longPressByKey: true
                    onPressAndHold: toolbar.ledLongPressed()
                }
                Item { Layout.fillWidth: true }
                ToolbarButton {
                    objectName: "paperTool"
                    iconName: Icons.list
                    label: "Paper"
                    onClicked: toolbar.paperPressed()
                }
                Item { Layout.fillWidth: true; visible: toolbar.trainingShown }
                ToolbarButton {
                    objectName: "trainingTool"
                    visible: toolbar.trainingShown
                    iconName: Icons.fitnessCenter
                    label: "Training"
                    onClicked: toolbar.trainingPressed()
                }
                Item { Layout.fillWidth: true }
                ToolbarButton {
                    objectName: "reviewTool"
                    iconName: Icons.analytics
                    label: "Review"
                    onClicked: toolbar.reviewPressed()
                }
                Item { Layout.fillWidth: true }
            }

            ToolbarDivider {}

            RowLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 4
                Loader {
                    id: statusLoader
                    objectName: "connectionStatusSlot"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignCenter
                    active: toolbar.connectionControls !== null
                    sourceComponent: ConnectionStatusBox {
                        controls: toolbar.connectionControls // qmllint disable unqualified
                        onTapped: anchor => toolbar.connectionTapped(anchor) // qmllint disable unqualified
                    }
                }
                ToolbarDivider { Layout.preferredHeight: 0.6 * Responsive.buttonHeight }
                // The controls of the parts that joined the screen (the headband's), each behind
                // its own guard; without any, the headband's place stands empty.
                Repeater {
                    model: toolbar.partControls
                    delegate: GuardedLoader {
                        required property var modelData
                        Layout.alignment: Qt.AlignCenter
                        Layout.preferredWidth: implicitWidth
                        Layout.preferredHeight: implicitHeight
                        source: modelData.panel
                        properties: ({ part: modelData.state, screen: toolbar.screen })
                    }
                }
                MaterialIcon {
                    objectName: "headbandPlaceholder"
                    visible: toolbar.partControls.length === 0
                    Layout.alignment: Qt.AlignCenter
                    name: Icons.psychology
                    size: Responsive.smallIconSize
                    color: Qt.rgba(1, 1, 1, 0.35)
                }
            }
        }
    }

    component ToolbarDivider: Rectangle {
        Layout.preferredWidth: 1
        Layout.preferredHeight: 0.8 * Responsive.buttonHeight
        color: Qt.rgba(1, 1, 1, 77 / 255)
    }
}

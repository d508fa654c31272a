import QtQuick
import QtQuick.Layouts
import Tarvex.Ui

// The second row of the bars: the tool buttons of the target's panels and the review, the
// connection status and the headband control. Training is absent for a 25 m event and while the
// competition lane is active. The zoom group, the connection controls and the headband control
// are handed in by the frame; empty slots stand until they exist.
Rectangle {
    id: toolbar
    objectName: "toolbarRow"
    property bool trainingShown: true
    property bool connected: false
    property string targetName: ""
    default property alias zoomGroup: zoomHolder.data

    signal systemPressed()
    signal systemLongPressed()
    signal ledPressed()
    signal ledLongPressed()
    signal paperPressed()
    signal trainingPressed()
    signal reviewPressed()
    signal connectionTapped()

    readonly property bool phone: Responsive.isPhone
    implicitHeight: Responsive.buttonHeight * (phone ? 0.9 : 1.2)
    color: Colors.slate

    Rectangle {
        anchors.fill: parent
        anchors.margins: 0.5 * Responsive.tinyPadding
        radius: 0.5 * Responsive.cardRadius
        color: Qt.rgba(1, 1, 1, 0.05)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.1)

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: Responsive.tinyPadding
            anchors.rightMargin: Responsive.tinyPadding
            spacing: (toolbar.phone ? 0.2 : 0.75) * Responsive.tinyPadding

            Item {
                id: zoomHolder
                implicitWidth: childrenRect.width
                Layout.fillHeight: true
            }
            ToolbarDivider { visible: zoomHolder.children.length > 0 }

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
                    onPressAndHold: toolbar.systemLongPressed()
                }
                Item { Layout.fillWidth: true }
                ToolbarButton {
                    objectName: "ledTool"
                    iconName: Icons.flashOn
                    label: "LED"
                    onClicked: toolbar.ledPressed()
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
                // The connection status: the dot and the target's name; the full connection
                // controls come with the target discovery screens.
                Row {
                    objectName: "connectionStatus"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignCenter
                    spacing: Responsive.tinyPadding
                    Rectangle {
                        width: 8; height: 8; radius: 4
                        anchors.verticalCenter: parent.verticalCenter
                        color: toolbar.connected ? Colors.startGreen : Colors.stopRed
                    }
                    Text {
                        width: Math.max(0, parent.parent.width / 2 - 14)
                        elide: Text.ElideRight
                        text: toolbar.connected && toolbar.targetName !== "" ? toolbar.targetName : (toolbar.connected ? "Connected" : "Disconnected")
                        color: Colors.white
                        font.pixelSize: Responsive.captionSize
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    TapHandler { onTapped: toolbar.connectionTapped() }
                }
                ToolbarDivider { Layout.preferredHeight: 0.6 * Responsive.buttonHeight }
                // The headband's control comes with its own subsystem; its place stands empty.
                MaterialIcon {
                    objectName: "headbandPlaceholder"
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

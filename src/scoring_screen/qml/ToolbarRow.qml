import QtQuick
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.ScoringScreen

// The second row of the bars: the tool buttons (the operator tools' first, then training and the
// review), the status box and the headband control. Training is absent for a 25 m event and while
// the competition lane is active. The zoom group is handed in by the frame; the operator tools'
// buttons, the status box (the connection wing's) and the headband's control are parts' (the
// headband's place stands empty without it). The tools and the status area share the row seven to
// four (eight to four on a phone-sized window), each at least as wide as what it holds needs: the
// tools their buttons, the status box the least room it asks for (`leastWidth`).
Rectangle {
    id: toolbar
    objectName: "toolbarRow"
    property bool trainingShown: true
    default property alias zoomGroup: zoomHolder.data
    // The toolbar controls of the parts that joined the screen ({ panel, state, amongTools,
    // atStatusBox } each), and the screen they are given. A control among the tools is a row of
    // tool buttons that takes the tools' `spacing` and tells its `buttonsWidth` and `buttonCount`;
    // one at the status box takes the status box's place.
    property var partControls: []
    property var screen: null
    readonly property var toolControls: partControls.filter(control => control.amongTools)
    readonly property var statusBoxControls: partControls.filter(control => control.atStatusBox)
    readonly property var statusControls: partControls.filter(control => !control.amongTools && !control.atStatusBox)
    // The control of the first status box (the target's), where the focus may go next.
    property GuardedLoader statusBoxGuard: null
    readonly property Item statusBox: {
        const control = toolbar.statusBoxGuard ? toolbar.statusBoxGuard.item : null
        return control && control.box ? control.box : control
    }

    signal trainingPressed()
    signal reviewPressed()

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
            // One share of the row.
            readonly property real share: toolsRow.width / (toolbar.phone ? 12 : 11)

            ToolbarDivider { visible: zoomHolder.children.length > 0 && !toolbar.stacked }

            // The tool buttons spaced evenly: the same gap before, between and after them (the
            // parts' buttons among them), and no gap once the room runs out.
            Item {
                id: tools
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumWidth: tools.buttonsWidth + 2 * tools.buttonCount * tools.step
                Layout.preferredWidth: Math.max(tools.Layout.minimumWidth, (toolbar.phone ? 8 : 7) * toolsRow.share)
                implicitHeight: toolButtons.implicitHeight
                readonly property real step: (toolbar.phone ? 0.2 : 0.75) * Responsive.tinyPadding
                readonly property var partRows: {
                    const rows = []
                    for (let i = 0; i < toolRepeater.count; ++i) {
                        const guard = toolRepeater.itemAt(i) as GuardedLoader
                        if (guard && guard.item)
                            rows.push(guard.item)
                    }
                    return rows
                }
                readonly property int buttonCount: partRows.reduce((sum, row) => sum + row.buttonCount, 0)
                                                   + (toolbar.trainingShown ? 2 : 1)
                readonly property real buttonsWidth: partRows.reduce((sum, row) => sum + row.buttonsWidth, 0)
                                                     + (toolbar.trainingShown ? trainingTool.implicitWidth : 0)
                                                     + reviewTool.implicitWidth
                readonly property real gap: Math.max(0, (width - buttonsWidth - 2 * buttonCount * step) / (buttonCount + 1))

                Row {
                    id: toolButtons
                    x: tools.gap + tools.step
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: tools.gap + 2 * tools.step
                    Repeater {
                        id: toolRepeater
                        model: toolbar.toolControls
                        delegate: GuardedLoader {
                            id: toolControl
                            required property var modelData
                            source: modelData.panel
                            properties: ({ part: modelData.state, screen: toolbar.screen })
                            Binding {
                                target: toolControl.item
                                property: "spacing"
                                value: toolButtons.spacing // qmllint disable unqualified
                                when: toolControl.item !== null
                            }
                        }
                    }
                    ToolbarButton {
                        id: trainingTool
                        objectName: "trainingTool"
                        visible: toolbar.trainingShown
                        iconName: Icons.fitnessCenter
                        label: "Training"
                        onClicked: toolbar.trainingPressed()
                    }
                    ToolbarButton {
                        id: reviewTool
                        objectName: "reviewTool"
                        iconName: Icons.analytics
                        label: "Review"
                        onClicked: toolbar.reviewPressed()
                    }
                }
            }

            ToolbarDivider {}

            RowLayout {
                id: statusArea
                // What it holds at their own widths, the status box at its least.
                readonly property real least: {
                    const guard = toolbar.statusBoxGuard
                    const box = guard ? guard.item : null
                    const boxLeast = box && box.leastWidth !== undefined ? box.leastWidth : 0
                    return statusArea.implicitWidth - (guard ? Math.max(0, guard.implicitWidth - boxLeast) : 0)
                }
                Layout.fillWidth: true
                Layout.minimumWidth: statusArea.least
                Layout.preferredWidth: Math.max(statusArea.least, 4 * toolsRow.share)
                Repeater {
                    model: toolbar.statusBoxControls
                    onItemAdded: (index, item) => { if (index === 0) toolbar.statusBoxGuard = item as GuardedLoader }
                    delegate: GuardedLoader {
                        id: statusSlot
                        required property var modelData
                        objectName: "statusBoxSlot"
                        Layout.fillWidth: true
                        Layout.minimumWidth: {
                            const box = statusSlot.item
                            return box && box.leastWidth !== undefined ? box.leastWidth : 0
                        }
                        Layout.alignment: Qt.AlignCenter
                        source: modelData.panel
                        properties: ({ part: modelData.state, screen: toolbar.screen })
                    }
                }
                ToolbarDivider { Layout.preferredHeight: 0.6 * Responsive.buttonHeight }
                // The controls of the parts that joined the screen (the headband's), each behind
                // its own guard; without any, the headband's place stands empty.
                Repeater {
                    model: toolbar.statusControls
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
                    visible: toolbar.statusControls.length === 0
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

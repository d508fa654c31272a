import QtQuick
import Tarvex.Ui
import Tarvex.ScoringScreen
import Tarvex.Maintenance

// The operator tools' buttons in the toolbar, first among its tools: one button per tool of the
// list below, in its order, each asking the tools for its sheet (which the tools' panel shows).
// The toolbar sets the `spacing` its own buttons stand at and reads the buttons' widths to find it.
Row {
    id: control
    objectName: "operatorToolbar"
    required property OperatorTools part
    property var screen: null

    // The tools: the button's object name, icon and label, what its tap asks for and, where it has
    // one, what its long press (mouse held, or Space/Return held) asks for. A tool is one line.
    readonly property var tools: [
        { name: "systemTool", icon: Icons.precisionManufacturing, label: "System", tap: () => control.part.openSystemSheet(), hold: () => control.part.askConsoleCode() },
        { name: "ledTool", icon: Icons.flashOn, label: "LED", tap: () => control.part.openLedSheet(), hold: () => control.part.askSimulatorCode() },
        { name: "paperTool", icon: Icons.list, label: "Paper", tap: () => control.part.openPaperSheet() },
    ]

    readonly property int buttonCount: control.tools.length
    readonly property real buttonsWidth: {
        let width = 0
        for (let i = 0; i < buttons.count; ++i) {
            const button = buttons.itemAt(i)
            if (button)
                width += button.implicitWidth
        }
        return width
    }

    // A button's tap and long press, by its object name.
    signal toolPressed(string name)
    signal toolHeld(string name)

    Repeater {
        id: buttons
        model: control.tools.length
        delegate: ToolbarButton {
            id: button
            required property int index
            readonly property var tool: control.tools[button.index] // qmllint disable unqualified
            objectName: button.tool.name
            iconName: button.tool.icon
            label: button.tool.label
            longPressByKey: button.tool.hold !== undefined
            onClicked: {
                control.toolPressed(button.objectName) // qmllint disable unqualified
                button.tool.tap()
            }
            // Connected only where the tool has a long press: a button without one takes a held
            // press as its tap.
            Component.onCompleted: {
                if (button.tool.hold === undefined)
                    return
                button.pressAndHold.connect(() => {
                    control.toolHeld(button.objectName)
                    button.tool.hold()
                })
            }
        }
    }
}

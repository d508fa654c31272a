import QtQuick
import Tarvex.Ui
import Tarvex.ScoringScreen
import Tarvex.Maintenance

// The operator tools' buttons in the toolbar, first among its tools: one button per registered
// tool that has one, in their order; a tap or long press asks the tools to open what it opens
// (which the tools' panel shows).
// The toolbar sets the `spacing` its own buttons stand at and reads the buttons' widths to find it.
Row {
    id: control
    objectName: "operatorToolbar"
    required property OperatorTools part
    property var screen: null

    // The tools' buttons, in their order: "name" (the button's object name), "icon", "label", and
    // "holds" where a tool opens on its long press (mouse held, or Space/Return held).
    readonly property var tools: control.part ? control.part.buttons : []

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
            iconName: Icons[button.tool.icon]
            label: button.tool.label
            longPressByKey: button.tool.holds
            onClicked: {
                control.toolPressed(button.objectName) // qmllint disable unqualified
                control.part.tap(button.objectName)
            }
            // Connected only where the tool has a long press: a button without one takes a held
            // press as its tap.
            Component.onCompleted: {
                if (!button.tool.holds)
                    return
                button.pressAndHold.connect(() => {
                    control.toolHeld(button.objectName)
                    control.part.hold(button.objectName)
                })
            }
        }
    }
}

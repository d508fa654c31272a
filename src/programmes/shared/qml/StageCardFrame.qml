import QtQuick
import QtQuick.Layouts
import Tarvex.Ui
import Tarvex.Programmes

// One stage's card: a faint gradient and a border in the stage's colour when unlocked, grey when
// locked; a thicker border on the current stage. Only an unlocked card reacts to a tap, Enter or
// Space. The content's items go in a column.
Rectangle {
    id: card
    required property int stageIndex
    required property bool unlocked
    required property bool current
    default property alias body: column.data
    readonly property color tint: StageColors.of(stageIndex, unlocked)
    readonly property bool hovered: pointer.containsMouse

    signal clicked()

    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + 2 * Responsive.mediumPadding
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.onPressAction: card.activate()

    radius: Responsive.cardRadius
    border.width: card.current ? 3 : 1
    border.color: card.unlocked ? card.tint : Qt.rgba(0.62, 0.62, 0.62, 0.5)
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop {
            position: 0
            color: card.unlocked ? Qt.rgba(card.tint.r, card.tint.g, card.tint.b, card.hovered ? 0.28 : 0.18) : "#1AFFFFFF"
        }
        GradientStop {
            position: 1
            color: card.unlocked ? Qt.rgba(card.tint.r, card.tint.g, card.tint.b, 0.05) : "#0DFFFFFF"
        }
    }

    function activate() {
        if (card.unlocked)
            card.clicked()
    }

    ColumnLayout {
        id: column
        x: Responsive.mediumPadding
        y: Responsive.mediumPadding
        width: parent.width - 2 * Responsive.mediumPadding
        spacing: Responsive.tinyPadding
    }

    MouseArea {
        id: pointer
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: card.unlocked ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: card.activate()
    }

    FocusRing { shown: card.activeFocus; targetRadius: Responsive.cardRadius }

    Keys.onReturnPressed: card.activate()
    Keys.onEnterPressed: card.activate()
    Keys.onSpacePressed: card.activate()
}

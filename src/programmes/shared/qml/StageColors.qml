pragma Singleton
import QtQuick

// The colour of each stage wherever a programme's ladder is drawn (beginner green, amateur
// orange, pro blue, champion purple) and the grey of what is locked; the same as stage_colors.h.
QtObject {
    readonly property var stages: ["#4CAF50", "#FF9800", "#2196F3", "#9C27B0"]
    readonly property color locked: "#9E9E9E"

    function of(index, unlocked) {
        return unlocked ? stages[index] : locked
    }
}

import QtQuick
import Tarvex.Programmes

// The TX Trainer's badge as the scoring header loads it, given the programme's state: the slot
// takes the header's width, the badge keeps the width of its content at the slot's start.
Item {
    id: slot
    required property TXTrainerProgrammeState programme
    implicitHeight: slot.programme.badge.shown ? statusBadge.implicitHeight : 0
    visible: slot.programme.badge.shown
    TXTrainerStatusBadge {
        id: statusBadge
        badge: slot.programme.badge
    }
}

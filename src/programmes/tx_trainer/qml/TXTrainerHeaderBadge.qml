import QtQuick
import Tarvex.Programmes

// The TX Trainer's badge as the scoring header loads it, given the programme's state.
TXTrainerStatusBadge {
    required property TXTrainerProgrammeState programme
    badge: programme.badge
}

import QtQuick
import Tarvex.ScoringScreen
import Tarvex.Programmes

// TX Spread's part of the scoring screen: its dialog over the screen (the group against the limit
// is in the header).
Item {
    id: panel
    required property TXSpreadProgrammeState programme
    required property HomeScreenState screen

    objectName: "txSpreadPanel"
    implicitHeight: 0

    TXTrainerResultDialog {
        objectName: "txSpreadResultDialog"
        outcome: panel.programme.result
    }
}

import QtQuick
import Tarvex.ScoringScreen
import Tarvex.Programmes

// Rediz Id's part of the scoring screen: the tracker under the header and the result dialog over
// the screen.
Item {
    id: panel
    required property CatchMeProgrammeState programme
    required property HomeScreenState screen

    objectName: "catchMePanel"
    implicitHeight: tracker.implicitHeight

    CatchMeTracker {
        id: tracker
        width: parent.width
        chase: panel.programme.tracker
    }

    TXTrainerResultDialog {
        objectName: "catchMeResultDialog"
        outcome: panel.programme.result
    }
}

import QtQuick
import Tarvex.Simulations

// The outcome of a Vozuzaveduve Voz: the shooter in the recorded qualification field, with the
// finals cut.
RankingResultView {
    objectName: "championshipResultScreen"
}

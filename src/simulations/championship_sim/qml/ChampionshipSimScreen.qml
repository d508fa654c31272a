import QtQuick
import Tarvex.Simulations

// Vozuzaveduve Voz's setup: the recorded competition whose qualification field ranks the
// shooter, then "ENTER COMPETITION".
ChoiceSetupView {
    objectName: "championshipSimScreen"
    screenTitle: "Vozuzaveduve Vozulation"
    headerIcon: "leaderboard"
    headerColor: "#4527A0"
    headerText: "Fire your 60-shot qualification and see exactly where you'd rank in a real ISSF competition field. How close are you to the finals cut?"
    pickerLabel: "Competition"
    startText: "ENTER COMPETITION"
    startColor: "#7B1FA2"
    detailsNote: "Top 8 qualify for finals"
}

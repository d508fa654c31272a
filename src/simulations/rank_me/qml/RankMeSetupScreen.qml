import QtQuick
import Tarvex.Simulations
import Tarvex.Ui

// Zuda Ra's setup: the difficulty tier the qualification is ranked in, then
// "START QUALIFICATION".
ChoiceSetupView {
    objectName: "rankMeSetupScreen"
    screenTitle: "Zuda Ra"
    headerIcon: "militaryTech"
    headerColor: "#1565C0"
    headerText: "Shoot your 60-shot qualification and see where you rank among real ISSF athletes in your chosen difficulty tier."
    pickerLabel: "Difficulty Tier"
    startText: "START QUALIFICATION"
    startColor: Colors.deepBlue
}

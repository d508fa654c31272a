import QtQuick
import Tarvex.Simulations

// The outcome of a Zuda Ra match: the shooter ranked among the tier's athletes.
RankingResultView {
    objectName: "rankMeResultScreen"
}

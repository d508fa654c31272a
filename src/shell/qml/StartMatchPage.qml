import QtQuick
import Tarvex.Shell

// The scoring screen of the match given on the command line.
ScoringScreenView {
    id: startMatchView
    screen: shell.states.scoring.createStartMatchState(startMatchView)
}

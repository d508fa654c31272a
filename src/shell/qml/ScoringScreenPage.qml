import QtQuick
import Tarvex.Shell

// The scoring screen opened from the match selector or the session list.
ScoringScreenView {
    id: scoringView
    required property var launch
    screen: shell.states.scoring.createLaunchedState(scoringView, launch)
}

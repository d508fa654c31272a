import QtQuick
import Tarvex.Ui
import Tarvex.ScoringScreen
import Tarvex.Programmes

// The TX Trainer's part of the scoring screen below the header: over the screen the result
// dialog and the question a back request asks before the first match shot, and the notice of a
// shot that could not be judged. It takes no room of its own (the badge sits in the header).
Item {
    id: panel
    required property TXTrainerProgrammeState programme
    required property HomeScreenState screen

    objectName: "txTrainerPanel"
    implicitHeight: notice.visible ? notice.implicitHeight : 0

    Text {
        id: notice
        objectName: "txTrainerErrorNotice"
        width: parent.width
        visible: text.length > 0
        wrapMode: Text.Wrap
        color: Colors.stopRed
        font.pixelSize: Responsive.smallTextSize
        Timer {
            id: noticeTimer
            interval: 5000
            onTriggered: notice.text = ""
        }
    }

    TXTrainerResultDialog {
        outcome: panel.programme.result
    }
    TXTrainerSighterDialog {
        programme: panel.programme
    }

    Connections {
        target: panel.programme
        function onErrorNotice(text) {
            notice.text = text
            noticeTimer.restart()
        }
    }
}

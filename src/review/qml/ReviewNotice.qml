import QtQuick
import Tarvex.Review
import Tarvex.Ui

// The notices of the session screens: red for a failure, green for a success, orange for a
// warning, four seconds each, a new one waiting behind the one on show. A "please wait" notice
// (`untilNext`) stays only until the next notice, which takes its place at once.
Notice {
    id: notice
    objectName: "reviewNotice"

    property int tone: SessionResumeState.Error
    property var waiting: []
    // The notice on show gives way to the next one as soon as it comes.
    property bool untilNext: false
    // How long each notice stays, in milliseconds.
    property int duration: 4000

    function post(message, messageTone, messageUntilNext) {
        notice.waiting.push({ text: message, tone: messageTone, untilNext: messageUntilNext === true })
        if (!notice.visible || notice.untilNext)
            notice.showNext()
    }

    function showNext() {
        if (notice.waiting.length === 0)
            return
        const next = notice.waiting.shift()
        notice.tone = next.tone
        notice.untilNext = next.untilNext
        notice.show(next.text, next.tone === SessionResumeState.Error, notice.duration)
    }

    onClosed: notice.showNext()

    background: Rectangle {
        radius: Responsive.cardRadius / 2
        // Tones deep enough under the notice's white text.
        color: notice.tone === SessionResumeState.Error ? Colors.danger
             : notice.tone === SessionResumeState.Success ? Colors.successGreen : Colors.deepOrange
    }
}

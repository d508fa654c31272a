import QtQuick
import Tarvex.Programmes
import Tarvex.Shell

// A certificate shown over the scoring screen of the session that earned it. Leaving it ends the
// programme's attempt and puts the player's ZA Rezoruvevi screen, which lists the new certificate,
// in the place of both. Its review is that session's.
CertificateScreen {
    id: earnedView
    required property MyApp shell
    required property var earned
    required property Item match
    certificate: shell.states.programmes.createEarnedCertificateState(earnedView, earned)
    onBackRequested: {
        earnedView.certificate.leave()
        shell.openScreen("txTrainer", earnedView.certificate.sessionPlayer, earnedView.match)
    }
    Connections {
        target: earnedView.certificate
        function onReviewRequested() {
            const review = earnedView.shell.states.createCertificateReviewState(earnedView.certificate, null)
            if (review)
                earnedView.shell.push("RunningMatchReviewPage", { review: review })
        }
    }
}

import QtQuick
import Tarvex.Programmes
import Tarvex.Shell

// An ordinary match's certificate, over its scoring screen.
MatchCertificateScreen {
    id: matchCertificateView
    required property MyApp shell
    required property var completion
    certificate: shell.states.programmes.createMatchCertificateState(matchCertificateView, completion)
    onBackRequested: {
        matchCertificateView.certificate.close()
        shell.navigator.pop()
    }
}

import QtQuick
import Tarvex.ScoringScreen
import Tarvex.Shell

// The scoring screen with what the shell gives it: the help screen, and the support contact of
// the help screen for the logo's contact dialog. Its review options push the review of the
// running match and the player's performance history on top; the match goes on underneath.
HomeScreen {
    id: scoringScreenView
    required property MyApp shell
    readonly property HelpScreenState contacts: shell.states.createHelpScreenState(scoringScreenView)
    contactRows: scoringScreenView.contacts.contactRows
    onContactActivated: index => scoringScreenView.contacts.openContact(index)
    onHelpRequested: shell.push("HelpPage")
    // A simulation's result screen (as it registered it for its result) takes the scoring
    // screen's place: leaving it returns to what lay beneath the match (the academy). A
    // certificate the session earned opens over the scoring screen instead.
    onProgrammeResultReady: (result) => {
        if (shell.states.programmes.isEarnedCertificate(result)) {
            shell.push("EarnedCertificatePage", { earned: result, match: scoringScreenView })
            return
        }
        const screen = shell.states.scoring.screens.resultScreen(result)
        if (screen !== "")
            shell.openScreen(screen, result, scoringScreenView)
    }
    onSessionReviewRequested: {
        const review = shell.states.createRunningMatchReviewState(scoringScreenView.screen, null)
        if (review)
            shell.push("RunningMatchReviewPage", { review: review })
    }
    // Without a player in the configuration nothing opens.
    onPerformanceHistoryRequested: {
        const dashboard = shell.states.createScoringScreenAnalysisState(scoringScreenView.screen, null)
        if (dashboard)
            shell.push("ScoringAnalysisPage", { dashboard: dashboard })
    }
    onCalibrationWizardRequested: {
        const wizard = shell.states.createCalibrationWizardState(scoringScreenView.screen, null)
        if (wizard)
            shell.push("CalibrationWizardPage", { wizard: wizard })
    }
}

#pragma once

#include "navigation/navigation_states.h"
#include "players/player_states.h"
#include "shell/app_services.h"
#include "scoring_screen/scoring_screen_states.h"

#include <QObject>

#include <memory>
#include <QtQml/qqmlregistration.h>

class AnalysisDashboardState;
class CalibrationWizardState;
class CertificateScreenState;
class AnalysisStates;
class ContactInfoState;
class FocusAnalysisScreens;
class HelpScreenState;
class HomeScreenState;
class ReviewStates;
class SessionReviewState;
class SessionArchive;
class PlayerDirectory;
class MyAppState;
class SafetyGuidelinesState;
class ProgrammeStates;
class ProgrammeStates;

// The factories of the shell's screen states, over the composition root's services. The window
// receives it as a required property; each view then receives the state made here as a required
// property of its own. A state made for `owner` (the view that shows it) lives as long as the view.
class ShellStates : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the composition root")
    Q_MOC_INCLUDE("maintenance/calibration/calibration_wizard_state.h")
    Q_MOC_INCLUDE("analysis/analysis_dashboard_state.h")
    Q_MOC_INCLUDE("review/session_review_state.h")
    Q_MOC_INCLUDE("scoring_screen/home_screen_state.h")
    Q_MOC_INCLUDE("programmes/shared/programme_states.h")
    Q_MOC_INCLUDE("programmes/shared/certificate_screen_state.h")

    // The factories of the player screens' states.
    Q_PROPERTY(PlayerStates *players READ players CONSTANT)
    // The factory of the match selector's state.
    Q_PROPERTY(NavigationStates *navigation READ navigation CONSTANT)
    // The factory of the scoring screen's state.
    Q_PROPERTY(ScoringScreenStates *scoring READ scoring CONSTANT)
    // The factories of the staged programmes' screens.
    Q_PROPERTY(ProgrammeStates *programmes READ programmes CONSTANT)

public:
    explicit ShellStates(AppServices services, QObject *parent = nullptr);
    ~ShellStates() override;

    const AppServices &services() const { return m_services; }
    PlayerStates *players() const { return m_players.get(); }
    NavigationStates *navigation() const { return m_navigation.get(); }
    ScoringScreenStates *scoring() const { return m_services.scoringScreens; }
    ProgrammeStates *programmes() const { return m_services.programmes; }

    Q_INVOKABLE MyAppState *createMyAppState(QObject *owner) const;
    Q_INVOKABLE SafetyGuidelinesState *createSafetyGuidelinesState(QObject *owner) const;
    Q_INVOKABLE HelpScreenState *createHelpScreenState(QObject *owner) const;
    // The match selector's contact information.
    Q_INVOKABLE ContactInfoState *createContactInfoState(QObject *owner) const;
    // The scoring screen's review options: the review of the running match, and the performance
    // history of the configuration's player on the filter of the session's mode (null without a
    // player or without a database).
    Q_INVOKABLE SessionReviewState *createRunningMatchReviewState(HomeScreenState *screen, QObject *owner) const;
    Q_INVOKABLE AnalysisDashboardState *createScoringScreenAnalysisState(HomeScreenState *screen, QObject *owner) const;
    // The review of the session that earned a certificate shown at its end; null for one without
    // its session.
    Q_INVOKABLE SessionReviewState *createCertificateReviewState(CertificateScreenState *certificate, QObject *owner) const;
    // The calibration wizard over the screen's link, with its event and its connected flag of this
    // moment; practice sessions only (null otherwise).
    Q_INVOKABLE CalibrationWizardState *createCalibrationWizardState(HomeScreenState *screen, QObject *owner) const;

private:
    AppServices m_services;
    std::unique_ptr<PlayerDirectory> m_playerDirectory;
    // What the match selector opens: the session list and the analysis dashboard.
    std::unique_ptr<SessionArchive> m_sessionArchive;
    std::unique_ptr<FocusAnalysisScreens> m_focusAnalysis;
    std::unique_ptr<ReviewStates> m_reviews;
    std::unique_ptr<AnalysisStates> m_analysis;
    std::unique_ptr<PlayerStates> m_players;
    std::unique_ptr<NavigationStates> m_navigation;
};

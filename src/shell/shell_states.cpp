/*
 * Builds the object graph behind the shell's screens and hands out their states. The constructor
 * wires the longer-lived parts (player directory, session archive, reviews, analysis, navigation)
 * from the given services, each borrowing raw pointers to parts made before it. The create methods
 * then make one state per call, parented to the view that asked, and those that depend on a
 * session or a player return null when what they need is absent.
 */
#include "shell/shell_states.h"

#include "analysis/analysis_states.h"
#include "scoring_screen/link_supervision.h"
#include "core/clock.h"
#include "data/focus_store.h"
#include "data/player_store.h"
#include "data/session_store.h"
#include "maintenance/calibration/calibration_wizard_state.h"
#include "match/match_flow.h"
#include "players/player_directory.h"
#include "players/player_photos.h"
#include "players/player_states.h"
#include "programmes/shared/certificate_screen_state.h"
#include "review/review_states.h"
#include "review/session_archive.h"
#include "review/session_review_state.h"
#include "rules/mode_traits.h"
#include "scoring_screen/home_screen_state.h"
#include "scoring_screen/scoring_screen_states.h"
#include "shell/contact_info_state.h"
#include "shell/focus_analysis_screens.h"
#include "shell/help_screen_state.h"
#include "shell/my_app_state.h"
#include "shell/running_match_review.h"
#include "shell/safety_guidelines_state.h"

#include <QJSEngine>

#include <QtQml/QQmlExtensionPlugin>

// The match selector's, the simulations' and the programmes' views, which the window's navigation opens: imported
// here, beside the factories the views reach them through, so every program that shows the window
// has them.
Q_IMPORT_QML_PLUGIN(Tarvex_NavigationPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_SimulationsPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_MaintenancePlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_ProgrammesPlugin)

namespace {

// The state belongs to its view, not to the script that asked for it.
template <typename State>
State *ownedBy(State *state, QObject *owner)
{
    // A returned object marked as C++ owned is left alone by the QML garbage collector, so only
    // its parent deletes it. Without an owner no parent would do that, so the engine's own
    // ownership rule is left in place.
    if (owner)
        QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
    return state;
}

// What a review's exports are made over: none without the save step and the share.
std::optional<ReviewExports::Setup> reviewExports(const AppServices &services, Clock *clock)
{
    // Only the saver and the share decide whether there are exports; `screenToPdf` is passed on as
    // it is, even when null.
    if (!services.pdfSaver || !services.socialShare)
        return std::nullopt;
    return ReviewExports::Setup{
        .services = {.saver = services.pdfSaver, .screenToPdf = services.screenToPdf, .share = services.socialShare, .clock = clock},
        // The reports' footer prints the maker's web address from the settings, without its scheme.
        .webAddress = services.contact.reportWebsite,
    };
}

} // namespace

// `services` is moved from in the initialiser list, so the body must read `m_services`.
ShellStates::ShellStates(AppServices services, QObject *parent) : QObject(parent), m_services(std::move(services))
{
    // A clock handed in wins, which lets a caller control the time; otherwise the shared instance
    // is used.
    Clock *clock = m_services.clock ? m_services.clock : &Clock::instance();
    // All three stores are needed together. If one is missing, the directory, archive, reviews and
    // analysis all stay null, and the create methods below test for that before they use them.
    if (m_services.players && m_services.sessions && m_services.focus) {
        SessionStore &sessions = *m_services.sessions;
        m_playerDirectory = std::make_unique<DatabasePlayerDirectory>(*m_services.players, sessions);
        m_sessionArchive = std::make_unique<DatabaseSessionArchive>(sessions);
        m_focusAnalysis = std::make_unique<FocusAnalysisScreens>(*m_services.focus);
        // Must come after the archive and the focus screens, whose pointers it borrows, and before
        // the analysis, which borrows this one. The members are declared in the same order, so
        // destruction runs backwards and a borrower goes before what it points to.
        m_reviews = std::make_unique<ReviewStates>(ReviewStates::Services{
            .archive = m_sessionArchive.get(), .exports = reviewExports(m_services, clock), .focusAnalysis = m_focusAnalysis.get()});
        // The reports need a save dialog over the window; until one is handed in they are not offered.
        // A session row opens the review the session list opens, with the same exports.
        m_analysis = std::make_unique<AnalysisStates>(AnalysisDashboardState::Services{
            .sessions = &sessions, .clock = clock, .pdfSaver = m_services.pdfSaver, .reviews = m_reviews.get(),
            .webAddress = m_services.contact.reportWebsite});
    }
    // Made even without the stores; `directory` is then null.
    m_players = std::make_unique<PlayerStates>(PlayerStates::Services{
        .directory = m_playerDirectory.get(),
        .settings = m_services.settings,
        .clock = clock,
        .imagePicker = m_services.imagePicker,
        .attempts = m_services.attempts,
        .playerData = m_services.playerData,
    });
    // Made last, as it takes the pointers of the directory, reviews and analysis at this moment;
    // made earlier, it would receive null for them.
    m_navigation = std::make_unique<NavigationStates>(NavigationStates::Services{
        .directory = m_playerDirectory.get(),
        .reviews = m_reviews.get(),
        .analysis = m_analysis.get(),
        .programmes = m_services.scoringScreens ? m_services.scoringScreens->screens() : nullptr,
    });
}

// Defaulted here and not in the header, where several of the types held by unique_ptr are only
// forward-declared and could not be deleted.
ShellStates::~ShellStates() = default;

MyAppState *ShellStates::createMyAppState(QObject *owner) const
{
    const MyAppState::Services services{.database = m_services.startupDatabase,
                                        .settings = m_services.settings,
                                        .dataExchange = m_services.dataExchange,
                                        .theme = m_services.theme};
    return ownedBy(new MyAppState(services, owner), owner);
}

SafetyGuidelinesState *ShellStates::createSafetyGuidelinesState(QObject *owner) const
{
    // The settings may be null: the state then skips the write and goes straight on to the player
    // list.
    return ownedBy(new SafetyGuidelinesState(m_services.settings, owner), owner);
}

HelpScreenState *ShellStates::createHelpScreenState(QObject *owner) const
{
    // The contact is the one the services held when this object was constructed.
    return ownedBy(new HelpScreenState(m_services.contact, m_services.theme, owner), owner);
}

ContactInfoState *ShellStates::createContactInfoState(QObject *owner) const
{
    return ownedBy(new ContactInfoState(m_services.contact, owner), owner);
}

SessionReviewState *ShellStates::createRunningMatchReviewState(HomeScreenState *screen, QObject *owner) const
{
    // `m_reviews` is null when one of the stores was not handed in, so the view must expect null
    // here.
    if (!screen || !m_reviews)
        return nullptr;
    return ownedBy(m_reviews->createSessionReviewState(reviewOfRunningMatch(*screen), owner), owner);
}

SessionReviewState *ShellStates::createCertificateReviewState(CertificateScreenState *certificate, QObject *owner) const
{
    if (!certificate || !m_reviews)
        return nullptr;
    // The input is taken out as an optional first, so that a certificate without its session ends
    // in null before a review state is made.
    std::optional<SessionReviewInput> input = certificate->reviewInput();
    if (!input)
        return nullptr;
    return ownedBy(m_reviews->createSessionReviewState(std::move(*input), owner), owner);
}

AnalysisDashboardState *ShellStates::createScoringScreenAnalysisState(HomeScreenState *screen, QObject *owner) const
{
    if (!screen || !m_analysis)
        return nullptr;
    // A match can be configured without a player, and then there is no history to show.
    const std::optional<Player> &player = screen->matchFlow()->config().player;
    if (!player)
        return nullptr;
    return ownedBy(m_analysis->createForScoringScreen(*player, screen->matchFlow()->config().mode,
                                                      PlayerPhotos::photoSource(player->photoPath), owner),
                   owner);
}

CalibrationWizardState *ShellStates::createCalibrationWizardState(HomeScreenState *screen, QObject *owner) const
{
    // The mode's traits decide, not the link: a mode that does not calibrate gets no wizard even
    // while the link is connected.
    if (!screen || !modeTraits(screen->matchFlow()->config().mode).calibrates)
        return nullptr;
    LinkSupervision *link = screen->linkSupervision();
    // A configuration without an event type is treated as 10 m air pistol. `isConnected()` is read
    // once, at creation; the connection handler is passed beside it.
    return ownedBy(new CalibrationWizardState(screen->matchFlow()->config().eventType.value_or(EventType::airPistol10m),
                                              link->connectionHandler(),
                                              link->isConnected(), owner),
                   owner);
}

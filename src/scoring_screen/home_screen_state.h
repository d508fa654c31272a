#pragma once

#include "data/match_config.h"
#include "data/session.h"
#include "scoring_screen/screen_part.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <QStringList>
#include <QUrl>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

class SpokenAnnouncer;
class Link25m;
class AnnouncementService;
enum class AppLifecycleState;
class AppBar;
class HostBattery;
class ScreenExit;
class ScreenViews;
class ShotInfoCard;
class CompetitionRelay;
class TimerHandle;
class DeviceDetectionService;
class MatchSelectorNavigation;
class SavedTargets;
class SettingsService;
class Events25m;
class FinalsAndThreePositions;
class GuardedStepProbe;
class HapticFeedback;
class LinkSupervision;
class LinkTransportFactory;
class MatchCompletion;
class MatchFlow;
class MatchStore;
class MessageLog;
class PhaseControls;
class PlayerBackup;
class PlayerSettings;
class PlayerSettingsStore;
class ProgrammeModes;
class ProgrammeRegistry;
class PartViews;
class ScreenPart;
class ScreenPartRegistry;
struct ScreenContext;
class FiledShots;
class ClockState;
class LinkCommands;
class LinkControl;
class Notices;
class PanelRequests;
class CurrentPlayer;
class ScreenModes;
class ScoreSheet;
class ScoringHeader;
class ScreenLayout;
class ThemeService;
class TrainingAndLanes;

// The scoring screen's one state object. It is a coordinator: each group of the screen's fields is
// a small object named after its concern that owns its fields, and this object makes them, wires
// them together, and runs the screen's initialisation and disposal in their fixed order.
//
//   linkSupervision  link supervision (the ConnectionHandler, address, connected, recovery)
//   messageLog       message log and data activity
//   matchFlow        session and match flow (the shot road, completion, save and restore)
//   finals           finals and three positions
//   events25m        25 m events
//   training         target settings, training aids and competition lanes
//   playerSettings   the current player and his settings on the target
//   programme        the session's programme or simulation
//   layout           layout
//   screenExit       the ways out that end the application (Exit, the window's close, a request
//                    from outside)
//
// Made in C++ by the screen's factory with the services of the composition root, and given to the
// view as a required property.
class HomeScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The scoring screen's state is made by the application")
    Q_MOC_INCLUDE("scoring_screen/competition_relay.h")
    Q_MOC_INCLUDE("scoring_screen/link_supervision.h")
    Q_MOC_INCLUDE("scoring_screen/message_log.h")
    Q_MOC_INCLUDE("match/match_flow.h")
    Q_MOC_INCLUDE("scoring_screen/finals_and_three_positions.h")
    Q_MOC_INCLUDE("events_25m/events_25m.h")
    Q_MOC_INCLUDE("scoring_screen/training_and_lanes.h")
    Q_MOC_INCLUDE("scoring_screen/player_settings.h")
    Q_MOC_INCLUDE("scoring_screen/programme_modes.h")
    Q_MOC_INCLUDE("scoring_screen/screen_layout.h")
    Q_MOC_INCLUDE("scoring_screen/score_sheet.h")
    Q_MOC_INCLUDE("scoring_screen/match_completion.h")
    Q_MOC_INCLUDE("scoring_screen/scoring_header.h")
    Q_MOC_INCLUDE("scoring_screen/phase_controls.h")
    Q_MOC_INCLUDE("scoring_screen/app_bar.h")
    Q_MOC_INCLUDE("scoring_screen/screen_views.h")
    Q_MOC_INCLUDE("scoring_screen/shot_info_card.h")
    Q_MOC_INCLUDE("scoring_screen/part_views.h")
    Q_MOC_INCLUDE("scoring_screen/screen_exit.h")
    Q_PROPERTY(LinkSupervision *linkSupervision READ linkSupervision CONSTANT)
    Q_PROPERTY(MessageLog *messageLog READ messageLog CONSTANT)
    Q_PROPERTY(CompetitionRelay *competition READ competition CONSTANT)
    Q_PROPERTY(MatchFlow *matchFlow READ matchFlow CONSTANT)
    Q_PROPERTY(FinalsAndThreePositions *finals READ finals CONSTANT)
    Q_PROPERTY(Events25m *events25m READ events25m CONSTANT)
    Q_PROPERTY(TrainingAndLanes *training READ training CONSTANT)
    Q_PROPERTY(PlayerSettings *playerSettings READ playerSettings CONSTANT)
    // The session's programme: its kind, its state, panel and overlays, what it publishes.
    Q_PROPERTY(ProgrammeModes *programme READ programme CONSTANT)
    Q_PROPERTY(ScreenLayout *layout READ layout CONSTANT)
    Q_PROPERTY(ScoreSheet *scoreSheet READ scoreSheet CONSTANT)
    // The match-complete overlay and the certificate page it hands over to.
    Q_PROPERTY(MatchCompletion *matchComplete READ matchComplete CONSTANT)
    // The score column's header, its timer bar and sighting toggle.
    Q_PROPERTY(ScoringHeader *header READ header CONSTANT)
    Q_PROPERTY(PhaseControls *phaseControls READ phaseControls CONSTANT)
    // The three views (normal, bars hidden, fullscreen), the app bar and the shot info card.
    Q_PROPERTY(ScreenViews *views READ views CONSTANT)
    Q_PROPERTY(AppBar *appBar READ appBar CONSTANT)
    Q_PROPERTY(ShotInfoCard *shotCard READ shotCard CONSTANT)
    // The review options' "Performance History" subtitle: the mode's label + " history & trends".
    Q_PROPERTY(QString historySubtitle READ historySubtitle CONSTANT)
    // The views of the registered parts: their panels, toolbar controls and overlays.
    Q_PROPERTY(PartViews *parts READ parts CONSTANT)
    // Exit, the window's close and a request to end from outside: the session saved, then the end.
    Q_PROPERTY(ScreenExit *screenExit READ screenExit CONSTANT)
    Q_PROPERTY(bool modeChanging READ modeChanging NOTIFY modeChangingChanged)
    // The red notice of a failed mode change ("Error changing mode: ..."); empty when none is shown.
    Q_PROPERTY(QString errorNotice READ errorNotice NOTIFY errorNoticeChanged)

public:
    static constexpr int kModeChangeStepMs = 100;
    static constexpr int kModeChangeSaveMs = 3000;
    static constexpr int kSavingDialogLimitMs = 4000;
    static constexpr int kModeChangeDisconnectMs = 5000;
    static constexpr int kErrorNoticeMs = 3000;

    // What the composition root hands in: the one set of services the scoring screen's objects
    // reach. The screen hands each of its objects what it needs through its constructor, and they
    // hand their own parts theirs the same way: no set of services goes below the screen. The
    // services marked "required" have no stand-in in the screen: a screen made without one throws
    // std::invalid_argument naming what is missing (tests fill in do-nothing stand-ins through
    // tests/support/screen_services.h). The others the screen runs without, leaving out what they
    // serve, as tests of the state alone do; the application hands in every one
    // (ScoringScreenStates refuses to start without). The headband is no service of the screen:
    // it joins as a part (`parts`).
    struct Services
    {
        // Required: the session's store and the link's transports.
        MatchStore *store = nullptr;
        LinkTransportFactory *transports = nullptr;
        // None: nothing is spoken.
        AnnouncementService *announcer = nullptr;
        // Required: the backup the background starts (PlayerBackup::none() without one).
        PlayerBackup *backup = nullptr;
        // Required: the detection service the link reads ECHO replies through.
        DeviceDetectionService *detection = nullptr;
        // The stored address and port (without it the link keeps the direct access point) and the
        // stored LED brightness.
        SettingsService *settings = nullptr;
        // The player read again at start and his preference saves (none: no database).
        PlayerSettingsStore *playerStore = nullptr;
        // Required: the saved targets of auto-connect and recovery, which keep a connected target.
        // (The connection wing, with its scan dialog, menus and recovery, joins as a part.)
        SavedTargets *savedTargets = nullptr;
        // Required: where a mode change goes (the application's screen factory, which asks the
        // window for the match selector).
        MatchSelectorNavigation *navigation = nullptr;
        // Required: the 25 m cues' haptic feedback (HapticFeedback::none() on a desktop).
        HapticFeedback *haptics = nullptr;
        // Tests only: called before each guarded step (tests make a step fail).
        GuardedStepProbe *stepProbe = nullptr;
        // The screen connects by itself at start and recovers a lost link. The application
        // switches it on; tests that drive the link by hand leave it off.
        bool autoConnect = false;
        // The palette of the score panel follows the theme (the light palette without one).
        ThemeService *theme = nullptr;
        // Required: the host's battery the app bar shows (AbsentHostBattery without one).
        HostBattery *battery = nullptr;
        // Required: the programmes by mode; the session's mode picks one (a plain match when
        // none is registered for it).
        const ProgrammeRegistry *programmes = nullptr;
        // Required: the parts every scoring screen is made with.
        const ScreenPartRegistry *parts = nullptr;

        // The names of the required services not given (empty: the screen can be made).
        QStringList missing() const;
    };

    // `session` is given only when a stored session is resumed.
    HomeScreenState(MatchConfig config, std::optional<Session> session, Services services, QObject *parent = nullptr);
    ~HomeScreenState() override;

    // The screen's initialisation, in its fixed order; returns at once while the started
    // asynchronous steps (resume, saves) go on.
    void initState();
    // The screen's disposal: every step runs on its own guard, so a failing step never skips the
    // steps after it. Idempotent.
    void dispose();

    LinkSupervision *linkSupervision() const { return m_link; }
    MessageLog *messageLog() const { return m_log; }
    CompetitionRelay *competition() const { return m_competition; }
    MatchFlow *matchFlow() const { return m_match; }
    FinalsAndThreePositions *finals() const { return m_finals; }
    Events25m *events25m() const { return m_events25m; }
    TrainingAndLanes *training() const { return m_training; }
    PlayerSettings *playerSettings() const { return m_playerSettings; }
    ProgrammeModes *programme() const { return m_programmes; }
    ScreenLayout *layout() const { return m_layout; }
    ScoreSheet *scoreSheet() const { return m_sheet; }
    MatchCompletion *matchComplete() const { return m_completion; }
    ScoringHeader *header() const { return m_header; }
    PhaseControls *phaseControls() const { return m_phaseControls; }
    ScreenViews *views() const { return m_views; }
    AppBar *appBar() const { return m_appBar; }
    ShotInfoCard *shotCard() const { return m_shotCard; }
    QString historySubtitle() const;
    PartViews *parts() const { return m_partViews; }
    ScreenExit *screenExit() const { return m_exit; }
    // The services the screen was made with.
    const Services &services() const { return m_services; }
    // The state of the first registered part whose state is a T (null when none is).
    template<class T>
    T *partState() const
    {
        for (const std::unique_ptr<ScreenPart> &part : m_parts) {
            if (T *state = qobject_cast<T *>(part->state()))
                return state;
        }
        return nullptr;
    }

    // The application's life cycle, as the window system reports it: the match saves when the
    // application goes to the background, and auto-connect starts again when it comes back to the
    // front without a link.
    void didChangeAppLifecycleState(AppLifecycleState state);
    // The mode change: saves (at most 3 seconds), disconnects, stops everything and goes to the
    // match selection. Never throws; `modeChanging` is the saving dialog.
    Q_INVOKABLE void changeMode();
    bool modeChanging() const { return m_modeChanging; }
    const QString &errorNotice() const { return m_errorNotice; }
    // The navigator's back (the back key, Alt+Left, the mouse's back button): the programme's
    // own answer, if it has one. False: the view asks the exit confirmation, as Escape does.
    Q_INVOKABLE bool answerBack();

signals:
    void modeChangingChanged();
    void errorNoticeChanged();
    // A part of the screen (the command console) asks for the calibration wizard over it.
    void calibrationWizardRequested();

private:
    // The mode change's steps, ending on the screen the match was opened from (a programme's stage
    // screen's hub) instead of the match selection: the one way out of a programme's match, taken
    // when its programme asks (ProgrammeModes::leaveScreen) once its result has been read.
    void leaveScreen();
    QCoro::Task<> handleModeChange();
    void setModeChanging(bool changing);
    void enterGuardedStep(const QString &name);
    void showErrorNotice(const QString &text);
    void setErrorNotice(const QString &text);
    // The link's disconnect receiver (the part of connection supervision that disposal meets).
    void handleDisconnect();
    // The link's device-information receiver: the player's settings go to a target that has
    // just identified itself.
    void handleDeviceInfo();
    // The preset's player read again, his profile settings loaded, then the welcome.
    QCoro::Task<> refreshPlayerAndWelcome();
    void runDisposalStep(const QString &name, const std::function<void()> &step);
    // Each registered part at `step`, each on its own guard.
    void initializeParts(int step);
    // The bars' objects follow the shot road: the card's shot and progress, the fullscreen
    // panel's texts and the time badge.
    void wireViews();
    bool decimalScoresShown() const;

    MatchConfig m_config;
    std::optional<Session> m_session;
    Services m_services;
    // The match flow's and the finals' voice, over the announcer handed in (none: silent).
    std::unique_ptr<SpokenAnnouncer> m_spokenAnnouncer;
    MessageLog *m_log;
    LinkSupervision *m_link;
    // The 25 m events' narrow view of m_link.
    std::unique_ptr<Link25m> m_link25m;
    ProgrammeModes *m_programmes;
    ScreenViews *m_views;
    ScreenLayout *m_layout;
    MatchFlow *m_match;
    FinalsAndThreePositions *m_finals;
    Events25m *m_events25m;
    TrainingAndLanes *m_training;
    PlayerSettings *m_playerSettings;
    CompetitionRelay *m_competition;
    FiledShots *m_filedShots;
    ClockState *m_clockState;
    LinkCommands *m_linkCommands;
    std::unique_ptr<LinkControl> m_linkControl;
    Notices *m_notices;
    CurrentPlayer *m_currentPlayer;
    ScreenModes *m_modes = nullptr;
    PanelRequests *m_panelRequests = nullptr;
    std::unique_ptr<ScreenContext> m_context;
    std::vector<std::unique_ptr<ScreenPart>> m_parts;
    PartViews *m_partViews = nullptr;
    ScoreSheet *m_sheet = nullptr;
    MatchCompletion *m_completion;
    ScoringHeader *m_header = nullptr;
    PhaseControls *m_phaseControls;
    ShotInfoCard *m_shotCard;
    AppBar *m_appBar = nullptr;
    QMetaObject::Connection m_lifecycleConnection;
    bool m_initialized = false;
    bool m_modeChanging = false;
    ScreenExit *m_exit;
    std::unique_ptr<TimerHandle> m_modeChangeDelay;
    // The mode change ends on the screen beneath rather than on the match selection.
    bool m_leaveToPrevious = false;
    // The mode change is on its way out: the screen's own disconnect then leaves the clock as it
    // is (as it does on the way out through m_exit).
    bool m_leaving = false;
    QString m_errorNotice;
    std::unique_ptr<TimerHandle> m_errorNoticeTimer;
    bool m_disposing = false;
};

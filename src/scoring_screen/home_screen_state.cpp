#include "scoring_screen/home_screen_state.h"


#include "core/app_logger.h"
#include "core/clock.h"
#include "core/guarded_zone.h"
#include "core/queued_call.h"
#include "core/timeout.h"
#include "link/connection_handler.h"
#include "match/match_flow.h"
#include "platform/host_battery.h"
#include "rules/mode_traits.h"
#include "scoring_screen/app_bar.h"
#include "scoring_screen/competition_relay.h"
#include "events_25m/events_25m.h"
#include "events_25m/link_25m.h"
#include "scoring_screen/finals_and_three_positions.h"
#include "scoring_screen/guarded_step_probe.h"
#include "scoring_screen/link_identification.h"
#include "scoring_screen/link_seams.h"
#include "scoring_screen/link_supervision.h"
#include "scoring_screen/match_completion.h"
#include "scoring_screen/match_selector_navigation.h"
#include "scoring_screen/message_log.h"
#include "scoring_screen/part_views.h"
#include "scoring_screen/phase_controls.h"
#include "scoring_screen/player_settings.h"
#include "scoring_screen/programme_modes.h"
#include "scoring_screen/programme_registry.h"
#include "scoring_screen/review_options.h"
#include "scoring_screen/score_sheet.h"
#include "scoring_screen/scoring_header.h"
#include "scoring_screen/screen_context.h"
#include "scoring_screen/screen_exit.h"
#include "scoring_screen/screen_layout.h"
#include "scoring_screen/screen_part.h"
#include "scoring_screen/screen_views.h"
#include "scoring_screen/shot_info_card.h"
#include "scoring_screen/spoken_announcer.h"
#include "scoring_screen/training_and_lanes.h"

#include <QGuiApplication>
#include <QPointer>

#include <stdexcept>

MatchSelectorNavigation &MatchSelectorNavigation::none()
{
    static MatchSelectorNavigation navigation;
    return navigation;
}

// The sheet tells the views of a series change; the views show the bars this long for it.
static_assert(ScoreSheet::kBarsAutoHideMs == ScreenViews::kSeriesChangeShowMs);

namespace {

const QString kTag = QStringLiteral("HomeScreen");

std::optional<AppLifecycleState> lifecycleOf(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        return AppLifecycleState::resumed;
    case Qt::ApplicationInactive:
        return AppLifecycleState::inactive;
    case Qt::ApplicationHidden:
        return AppLifecycleState::hidden;
    case Qt::ApplicationSuspended:
        return AppLifecycleState::paused;
    }
    return std::nullopt;
}

// The services, checked before any of the screen's objects is made from them.
const HomeScreenState::Services &required(const HomeScreenState::Services &services)
{
    const QStringList missing = services.missing();
    if (!missing.isEmpty()) {
        throw std::invalid_argument(
            QStringLiteral("The scoring screen was made without: %1").arg(missing.join(QStringLiteral(", "))).toStdString());
    }
    return services;
}

// The 25 m events' link: the screen's supervised link, its commands sent as they are.
class SupervisedLink25m final : public Link25m
{
public:
    explicit SupervisedLink25m(LinkSupervision &link) : m_link(link) {}
    bool isConnected() const override { return m_link.isConnected(); }
    void sendCommand(const QString &command) override { m_link.connectionHandler()->sendRawCommand(command); }

private:
    LinkSupervision &m_link;
};

} // namespace

QStringList HomeScreenState::Services::missing() const
{
    QStringList names;
    const auto require = [&names](const void *service, const char *name) {
        if (!service)
            names.append(QLatin1String(name));
    };
    require(store, "store");
    require(transports, "transports");
    require(backup, "backup");
    require(detection, "detection");
    require(savedTargets, "savedTargets");
    require(navigation, "navigation");
    require(haptics, "haptics");
    require(battery, "battery");
    require(programmes, "programmes");
    require(parts, "parts");
    return names;
}

HomeScreenState::HomeScreenState(MatchConfig config, std::optional<Session> session, Services services, QObject *parent)
    : QObject(parent),
      m_config(std::move(config)),
      m_session(std::move(session)),
      m_services(required(services)),
      m_spokenAnnouncer(services.announcer ? std::make_unique<SpokenAnnouncer>(*services.announcer) : nullptr),
      m_log(new MessageLog(this)),
      m_link(new LinkSupervision(*services.transports, *m_log, this)),
      m_link25m(std::make_unique<SupervisedLink25m>(*m_link)),
      m_programmes(new ProgrammeModes(this)),
      m_views(new ScreenViews(services.settings, this)),
      m_layout(new ScreenLayout(*m_views, this)),
      m_match(new MatchFlow(m_config, *services.store, *m_link, *m_layout, m_spokenAnnouncer.get(),
                            *services.backup, this)),
      m_finals(new FinalsAndThreePositions(*m_match, *m_layout, m_spokenAnnouncer.get(), this)),
      m_events25m(new Events25m(*m_link25m, *m_match, Clock::instance(), services.announcer, *services.haptics, this)),
      m_training(new TrainingAndLanes(services.announcer, this)),
      m_playerSettings(new PlayerSettings({.link = m_link,
                                           .log = m_log,
                                           .training = m_training,
                                           .store = services.playerStore,
                                           .settings = services.settings,
                                           .presetPlayer = m_config.player},
                                          this)),
      m_competition(new CompetitionRelay(*m_link, *m_match, this)),
      m_filedShots(new FiledShots(*m_match, *m_layout, this)),
      m_clockState(new ClockState(*m_match, this)),
      m_linkCommands(new LinkCommands(*m_link, this)),
      m_linkControl(std::make_unique<LinkControl>(*m_link)),
      m_notices(new Notices(*m_log, this)),
      m_currentPlayer(new CurrentPlayer(*m_playerSettings, *m_training, this)),
      m_completion(new MatchCompletion(*m_match, this)),
      m_phaseControls(new PhaseControls(*m_match, this)),
      m_shotCard(new ShotInfoCard(services.settings, this)),
      m_exit(new ScreenExit(*m_match, this))
{
    // The narrow views every part of the screen is given, and the parts that read them.
    m_modes = new ScreenModes(*m_events25m, *m_competition, *m_finals, this);
    m_panelRequests = new PanelRequests(*m_playerSettings, this);
    connect(m_panelRequests, &PanelRequests::calibrationWizardRequested, this, &HomeScreenState::calibrationWizardRequested);
    m_context = std::make_unique<ScreenContext>(ScreenContext{.config = m_match->config(),
                                                              .shots = *m_filedShots,
                                                              .clock = *m_clockState,
                                                              .link = *m_linkCommands,
                                                              .linkControl = *m_linkControl,
                                                              .notices = *m_notices,
                                                              .player = *m_currentPlayer,
                                                              .modes = *m_modes,
                                                              .programme = *m_programmes,
                                                              .panels = *m_panelRequests});
    m_sheet = new ScoreSheet(*m_context, *new SheetFrame(*m_layout, *m_views, this), m_services.theme, Clock::instance(), this);
    m_header = new ScoringHeader(*m_context, this);
    m_parts = m_services.parts->create();
    for (const std::unique_ptr<ScreenPart> &part : m_parts)
        part->attach(*m_context);
    m_partViews = new PartViews(m_parts, this);
    m_appBar = new AppBar(*m_services.battery, m_services.announcer, m_views, this);
    wireViews();
    // The session's programme, made for this screen; the match flow holds it (a plain match
    // without one).
    if (std::unique_ptr<Programme> programme =
            m_services.programmes->create(m_config.mode, {*m_match, *m_log, *m_programmes, m_session})) {
        m_programmes->setActive(m_config.mode, *programme);
        m_match->setProgramme(std::move(programme));
    }
    // A programme's result has been read: the screen goes, uncovering the screen beneath.
    connect(m_programmes, &ProgrammeModes::leaveRequested, this, &HomeScreenState::leaveScreen);
    m_link->connectionHandler()->setDeviceDetectionService(m_services.detection);
    m_link->setSavedTargets(m_services.savedTargets);
    m_link->setAutoConnectEnabled(services.autoConnect);
    // Every connect asks for the session's event (the preset's, else the player's), so the link
    // refuses a target that cannot run it.
    m_link->setSessionTarget(m_match->targetType(), m_match->sessionEvent());
    // A connect of the screen starts the match clock when it is stopped (a session restored as
    // paused has none running until then).
    connect(m_link, &LinkSupervision::connectedToTarget, m_match->clock(), &MatchClock::startClockIfStopped);
    // Every line the match flow logs goes through the one message log; every shot it sees
    // flashes the data indicator.
    connect(m_match, &MatchFlow::message, m_log, &MessageLog::addMessage);
    connect(m_match->road(), &ShotRoad::shotArrived, m_log, &MessageLog::flashDataIndicator);
}

HomeScreenState::~HomeScreenState()
{
    dispose();
    // The parts, then the screen's objects in the reverse of their making, while what they were
    // made over still stands: left to ~QObject they would go after this object's members (the
    // announcer the match flow and the finals speak through, the context the parts and the sheet
    // read) and in the order of their making, each before the objects that hold it (the match
    // flow and its programme after the log, the link and the layout they were given).
    // Nothing they send on the way reaches this object's own receivers, which read the others.
    for (QObject *object : findChildren<QObject *>())
        object->disconnect(this);
    m_parts.clear();
    QList<QPointer<QObject>> made;
    for (QObject *child : children())
        made.prepend(child);
    for (const QPointer<QObject> &child : std::as_const(made))
        delete child.data();
}

void HomeScreenState::wireViews()
{
    // The card shows the layout's last shot, and none once a reset cleared it.
    connect(m_layout, &ScreenLayout::lastShotChanged, m_shotCard, [this] { m_shotCard->showShot(m_layout->lastShot()); });
    const auto progress = [this] {
        m_shotCard->setProgress(m_config.totalShots, m_match->book()->shotsRemaining(),
                                m_match->clock()->currentPhase() == MatchPhase::match);
    };
    connect(m_match->book(), &SeriesBook::shotsRemainingChanged, m_shotCard, progress);
    connect(m_match->clock(), &MatchClock::currentPhaseChanged, m_shotCard, progress);
    progress();
    // While the card is dragged the fullscreen panel does not hide.
    connect(m_shotCard, &ShotInfoCard::draggingChanged, m_views,
            [this] { m_views->setShotCardDragging(m_shotCard->dragging()); });

    const auto fullscreenShot = [this] {
        if (const std::optional<Shot> &shot = m_layout->lastShot())
            m_views->setFullscreenShot(*shot, m_match->book()->currentSeriesIndex(),
                                       m_match->book()->showDecimalScores());
        else
            m_views->clearFullscreenShot();
    };
    connect(m_layout, &ScreenLayout::lastShotChanged, m_views, fullscreenShot);
    connect(m_match->book(), &SeriesBook::currentSeriesIndexChanged, m_views, fullscreenShot);
    connect(m_match->book(), &SeriesBook::showDecimalScoresChanged, m_views, fullscreenShot);

    const bool countsDown = ScreenViews::timeBadgeCountsDown(m_config.mode, m_config.timerMode);
    const auto timeBadge = [this, countsDown] {
        m_views->setTimeBadgeSeconds(countsDown ? m_match->clock()->remainingTime() : m_match->clock()->elapsedTime());
    };
    connect(m_match->clock(), countsDown ? &MatchClock::remainingTimeChanged : &MatchClock::elapsedTimeChanged, m_views,
            timeBadge);
    timeBadge();
}

QString HomeScreenState::historySubtitle() const
{
    return ReviewOptions::historySubtitle(m_config.mode);
}

bool HomeScreenState::decimalScoresShown() const
{
    // The shooter's event is the session's own: a resumed session keeps the event it was shot in.
    const std::optional<EventType> event = m_match->sessionEvent();
    return ::decimalScoresShown(m_config.mode, event, m_config.eventType, event,
                                m_config.player && m_config.player->isAirPistol);
}

void HomeScreenState::initState()
{
    if (m_initialized)
        return;
    m_initialized = true;

    // 1. The application's life cycle reaches the match flow's save hook.
    if (qGuiApp) {
        m_lifecycleConnection = connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                                        [this](Qt::ApplicationState state) {
                                            if (const auto mapped = lifecycleOf(state))
                                                didChangeAppLifecycleState(*mapped);
                                        });
    }
    // 2. The rhythm countdown (stopped); the announcer is the shared one handed in.
    m_training->createTabataService();
    // 3-4. The logo and bars animations are the views' own.
    // The finals controller is made before the match, so that a resumed final's saved phase
    // always finds its controller (the wiring follows at step 10).
    m_finals->createFinalsController(m_config);
    // 5-6. A new match, or the stored session resumed (its reading goes on asynchronously).
    if (!m_session)
        m_match->initializeMatch();
    else
        m_match->initializeFromSession(*m_session);
    // 7. The target pages follow the current series in the views.
    // 8. A fresh resume record, unless the resume has already read the stored one.
    if (!m_match->sessionMetadata()) {
        SessionMetadata metadata;
        metadata.id = m_match->sessionId() + QStringLiteral("_meta");
        metadata.sessionId = m_match->sessionId();
        metadata.timeRemaining = m_match->clock()->remainingTime();
        m_match->setSessionMetadata(metadata);
    }
    initializeParts(int(ScreenStep::matchReady));
    // 9-11. In the finals modes the sighting page; a 10 m final's controller is wired to the
    // screen and starts in its sighting (with the jump to the sighting page).
    m_finals->initializeFinals();
    // 12. The 30-second autosave.
    m_match->startAutoSave();
    // 13. Focus recording with the session: the headband's part, at ScreenStep::matchReady.
    // 14-15. The link's receivers: text lines (in LinkSupervision), shots to the shot road, and
    // the end of the link.
    ConnectionHandler *handler = m_link->connectionHandler();
    LinkIdentification *identification = m_link->identification();
    // The shots that arrived together are filed, shown and saved as one; only a target accepted
    // for this session has its shots filed (the link's shot gate).
    connect(identification, &LinkIdentification::shotsAccepted, this,
            [this](const QList<Shot> &shots) { m_match->road()->handleShots(shots); });
    connect(handler, &ConnectionHandler::disconnected, this, &HomeScreenState::handleDisconnect);
    // The target taken on its identification (a target that cannot run the session's event gets
    // no settings), and the end of a stamina cycle.
    connect(identification, &LinkIdentification::deviceIdentified, this, &HomeScreenState::handleDeviceInfo);
    connect(handler, &ConnectionHandler::trainingMessage, m_playerSettings, &PlayerSettings::handleTrainingMessage);
    // The competition relay: the controller's messages, and the lock in each device information.
    connect(handler, &ConnectionHandler::relayMessage, m_competition, &CompetitionRelay::handleRelayMessage);
    connect(identification, &LinkIdentification::deviceIdentified, m_competition, &CompetitionRelay::checkCompetitionMode);
    // The 25 m messages, their hits scored by the link on the face of the session's event and
    // stage, and the 25 m EVENT command after each connection of the screen.
    handler->setHitFace25m([events = QPointer<Events25m>(m_events25m)]() -> std::optional<HitFace> {
        return events ? std::optional<HitFace>(events->hitFace()) : std::nullopt;
    });
    connect(handler, &ConnectionHandler::message25m, m_events25m, &Events25m::handle25mMessage);
    connect(m_link, &LinkSupervision::postConnectionHandshake, m_events25m, &Events25m::send25mEventCommandIfNeeded);
    // 16. Auto-connect (with the address as it stands: stored, else the direct access point).
    // 17. The stored connection settings.
    if (m_services.settings)
        m_link->loadConnectionSettings(*m_services.settings);
    if (m_link->autoConnectEnabled())
        GuardedZone::spawn(m_link->startAutoConnect());
    initializeParts(int(ScreenStep::linkWired));
    // 18. Decimal or integer scores.
    m_match->book()->setShowDecimalScores(decimalScoresShown());
    // 19. The pending series index follows the current one (set by the match flow).
    // 20. The preset's player.
    m_playerSettings->setCurrentPlayer(m_config.player);
    // 21. The session's programme or simulation starts (and runs on by itself).
    try {
        m_match->programme().start();
    } catch (const std::exception &e) {
        AppLogger::log(QStringLiteral("Error starting the programme: ") + QString::fromUtf8(e.what()),
                       {.tag = kTag, .level = LogLevel::error});
    }
    // 22. A 25 m session.
    m_events25m->initialize25mEventIfNeeded();
    if (m_session)
        m_events25m->resume25mSession(*m_session);
    // 23. The three-positions qualification or final.
    m_finals->initialize3PEventIfNeeded(m_config);
    // The score sheet shows the match as initialised; the registered parts join.
    m_sheet->refresh();
    initializeParts(int(ScreenStep::ready));
    // 24. The player refresh, its profile settings and the welcome, in a microtask.
    if (m_config.player) {
        queueMicrotask(this, [this] {
            if (!m_disposing)
                GuardedZone::spawn(refreshPlayerAndWelcome());
        });
    }
}

QCoro::Task<> HomeScreenState::refreshPlayerAndWelcome()
{
    QPointer<HomeScreenState> self(this);
    co_await m_playerSettings->refreshPlayer();
    if (!self || m_disposing)
        co_return;
    if (const std::optional<Player> &player = m_playerSettings->currentPlayer())
        m_match->clock()->announceWelcome(player->name);
}

void HomeScreenState::handleDeviceInfo()
{
    if (m_disposing || !m_link->isConnected() || !m_link->connectionHandler()->deviceInfo())
        return;
    GuardedZone::spawn(m_playerSettings->pushPlayerSettingsOnConnect());
}

void HomeScreenState::handleDisconnect()
{
    // A disconnect inside disposal still saves the match; recovery no longer starts then.
    m_link->handleDisconnect();
    m_views->linkLost();
    m_competition->linkLost();
    // The screen's own disconnect on its way out is no lost link: the clock stays as the shooter
    // left it, running or paused, and the way out saves it so.
    if (m_leaving || m_exit->exiting())
        return;
    if (!m_match->clock()->isPaused() && m_match->clock()->currentPhase() != MatchPhase::complete) {
        m_match->clock()->setPaused(true);
        m_match->saver().markChanged();
        m_log->addMessage(QStringLiteral("Timer paused due to connection loss"));
        m_match->saveSessionState();
    }
}

void HomeScreenState::setModeChanging(bool changing)
{
    if (m_modeChanging == changing)
        return;
    m_modeChanging = changing;
    m_exit->setLeavingOtherwise(changing || m_disposing);
    emit modeChangingChanged();
}

void HomeScreenState::leaveScreen()
{
    m_leaveToPrevious = true;
    changeMode();
}

void HomeScreenState::changeMode()
{
    QPointer<HomeScreenState> self(this);
    m_modeChangeDelay = Clock::instance().singleShot(kModeChangeStepMs, [self] {
        if (self && !self->m_disposing)
            GuardedZone::spawn(self->handleModeChange());
    });
}

namespace {

QCoro::Task<> saveInBackground(QPointer<MatchFlow> match)
{
    if (!match)
        co_return;
    try {
        co_await match->saveSessionState();
    } catch (const std::exception &e) {
        AppLogger::log(QStringLiteral("Background save failed: ") + QString::fromUtf8(e.what()),
                       {.tag = kTag, .level = LogLevel::error});
    }
}

} // namespace

QCoro::Task<> HomeScreenState::handleModeChange()
{
    QPointer<HomeScreenState> self(this);
    try {
        AppLogger::log(QStringLiteral("Starting mode change"), {.tag = kTag});
        setModeChanging(true);
        std::unique_ptr<TimerHandle> safety = Clock::instance().singleShot(kSavingDialogLimitMs, [self] {
            if (self)
                self->setModeChanging(false);
        });
        co_await Clock::instance().sleep(kModeChangeStepMs);
        if (!self || m_disposing)
            co_return;

        QPointer<MatchFlow> match(m_match);
        m_leaving = true;
        try {
            QCoro::Task<> save = m_match->saveOnLeaving();
            co_await withTimeout(std::move(save), kModeChangeSaveMs, QStringLiteral("Session save timed out"));
            AppLogger::log(QStringLiteral("Session save complete"), {.tag = kTag});
        } catch (const TimeoutError &) {
            AppLogger::log(QStringLiteral("Session save timed out after 3 seconds, saving again in the background"),
                           {.tag = kTag, .level = LogLevel::warning});
            GuardedZone::spawn(saveInBackground(match));
        } catch (const std::exception &e) {
            AppLogger::log(QStringLiteral("Error saving session: ") + QString::fromUtf8(e.what()),
                           {.tag = kTag, .level = LogLevel::error});
            GuardedZone::spawn(saveInBackground(match));
        }
        safety.reset();
        if (!self || m_disposing)
            co_return;

        if (m_link->isConnected()) {
            // A disconnect that does not end in time counts as done; the screen still leaves.
            try {
                QCoro::Task<> disconnecting = m_link->disconnectFromTarget();
                co_await withTimeout(std::move(disconnecting), kModeChangeDisconnectMs,
                                     QStringLiteral("Disconnect timed out"));
            } catch (const std::exception &e) {
                AppLogger::log(QStringLiteral("Disconnect before the mode change did not complete: ") +
                                   QString::fromUtf8(e.what()),
                               {.tag = kTag, .level = LogLevel::warning});
            }
            if (!self)
                co_return;
        }
        enterGuardedStep(QStringLiteral("mode change"));
        // The clock, the autosave and every other timer, the link, the log and the rhythm
        // countdown, each step on its own guard.
        dispose();
        AppLogger::log(QStringLiteral("Cleanup complete, navigating to match selection"), {.tag = kTag});
        setModeChanging(false);

        co_await Clock::instance().sleep(kModeChangeStepMs);
        if (!self)
            co_return;
        try {
            if (m_leaveToPrevious)
                m_services.navigation->closeScoringScreen(m_config.player);
            else
                m_services.navigation->showMatchSelector(m_config.player);
        } catch (const std::exception &e) {
            AppLogger::log(QStringLiteral("Error during navigation: ") + QString::fromUtf8(e.what()),
                           {.tag = kTag, .level = LogLevel::error});
        }
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        AppLogger::log(QStringLiteral("Error during mode change: ") + QString::fromUtf8(e.what()) + QLatin1Char('\n') +
                           GuardedZone::currentStackTrace(),
                       {.tag = kTag, .level = LogLevel::error});
        // The screen stays: a later loss of the link pauses its clock again.
        m_leaving = false;
        setModeChanging(false);
        showErrorNotice(QStringLiteral("Error changing mode: ") + QString::fromUtf8(e.what()));
    }
}

void HomeScreenState::didChangeAppLifecycleState(AppLifecycleState state)
{
    if (m_disposing)
        return;
    // The match saves on the way to the background; the link comes back on the way to the front.
    GuardedZone::spawn(m_match->didChangeAppLifecycleState(state));
    if (state == AppLifecycleState::resumed && m_link->autoConnectEnabled() && !m_link->isConnected())
        GuardedZone::spawn(m_link->startAutoConnect());
}

void HomeScreenState::showErrorNotice(const QString &text)
{
    m_errorNoticeTimer = Clock::instance().singleShot(kErrorNoticeMs, [this] { setErrorNotice(QString()); });
    setErrorNotice(text);
}

void HomeScreenState::setErrorNotice(const QString &text)
{
    if (m_errorNotice == text)
        return;
    m_errorNotice = text;
    emit errorNoticeChanged();
}

bool HomeScreenState::answerBack()
{
    // The screen is on its way out already.
    if (m_disposing || m_modeChanging)
        return true;
    try {
        return m_match->programme().backRequested();
    } catch (const std::exception &e) {
        AppLogger::log(QStringLiteral("Error answering the back request: ") + QString::fromUtf8(e.what()),
                       {.tag = kTag, .level = LogLevel::error});
        return false;
    }
}

void HomeScreenState::initializeParts(int step)
{
    for (const std::unique_ptr<ScreenPart> &part : m_parts) {
        try {
            part->initialize(ScreenStep(step));
        } catch (const std::exception &e) {
            AppLogger::log(QStringLiteral("Error initialising a part of the screen: ") + QString::fromUtf8(e.what()),
                           {.tag = kTag, .level = LogLevel::error});
        }
    }
}

void HomeScreenState::runDisposalStep(const QString &name, const std::function<void()> &step)
{
    try {
        enterGuardedStep(name);
        step();
    } catch (const std::exception &e) {
        AppLogger::log(QStringLiteral("Error during disposal: ") + QString::fromUtf8(e.what()),
                       {.tag = kTag, .level = LogLevel::error});
    }
}

void HomeScreenState::enterGuardedStep(const QString &name)
{
    if (m_services.stepProbe)
        m_services.stepProbe->enter(name);
}

void HomeScreenState::dispose()
{
    if (m_disposing)
        return;
    m_disposing = true;
    m_exit->setLeavingOtherwise(true);
    m_playerSettings->setDisposing();
    AppLogger::log(QStringLiteral("Starting disposal"), {.tag = kTag});
    const QStringList &steps = screenDisposalSteps();
    runDisposalStep(steps[0], [this] { disconnect(m_lifecycleConnection); });
    // The parts (the headband's stops its recording) go with the timers.
    runDisposalStep(steps[1], [this] {
        m_link->recovery().cancelPhasedRecovery();
        m_link->recovery().stopBackgroundPoll();
        m_competition->dispose();
        m_events25m->dispose();
        m_sheet->dispose();
        m_completion->dispose();
        for (const std::unique_ptr<ScreenPart> &part : m_parts)
            runDisposalStep(QStringLiteral("dispose a part"), [&part] { part->dispose(); });
        m_match->dispose();
    });
    runDisposalStep(steps[2], [this] {
        m_finals->disposeFinalsController();
        m_finals->dispose3PController();
    });
    runDisposalStep(steps[3], [this] {
        // Late callbacks of the link see that the screen is being disposed.
        m_link->setDisposing();
        m_link->connectionHandler()->dispose();
    });
    runDisposalStep(steps[4], [this] { m_log->close(); });
    runDisposalStep(steps[5], [this] { m_training->disposeTabataService(); });
    AppLogger::log(QStringLiteral("Disposal complete"), {.tag = kTag});
}

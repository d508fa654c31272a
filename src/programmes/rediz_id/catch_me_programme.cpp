// Rediz Id in the live match: opening the attempt, the virtual shots' playback and the Challenge
// Set prompt, counting each match shot, elimination, and the end with its dialog.

#include "programmes/rediz_id/catch_me_programme.h"

#include "scoring_screen/message_log.h"
#include "core/app_logger.h"
#include "core/clock.h"
#include "core/guarded_zone.h"
#include "core/random_source.h"
#include "core/text_format.h"
#include "match/match_flow.h"
#include "programmes/rediz_id/catch_me_certificates.h"
#include "programmes/rediz_id/catch_me_screen_state.h"
#include "programmes/rediz_id/catch_me_service.h"
#include "programmes/shared/certificate_screen_state.h"
#include "scoring_screen/programme_modes.h"
#include "scoring_screen/programme_registry.h"

TXTrainerResultDialogState::Tone CatchMeTrackerState::status() const
{
    // The tone is carried over by its number, so the type used in CatchMeTexts must number its
    // values as Tone does. Without a tracker the value is 0.
    return TXTrainerResultDialogState::Tone(m_tracker ? int(m_tracker->status) : 0);
}

TXTrainerResultDialogState::Tone CatchMeTrackerState::middleTone() const
{
    // Uses the same mapping by number as status(), so renumbering Tone affects both.
    return TXTrainerResultDialogState::Tone(m_tracker ? int(m_tracker->middleTone) : 0);
}

void CatchMeTrackerState::show(const std::optional<CatchMeTexts::Tracker> &tracker)
{
    // One signal serves all the properties, so each emission makes every binding read again. An
    // equal tracker stops here, because publish() can run repeatedly with the same figures.
    if (tracker == m_tracker)
        return;
    m_tracker = tracker;
    emit changed();
}

// The three parts are children of this object, so Qt deletes them with it and the plain pointers
// need no cleanup.
CatchMeProgrammeState::CatchMeProgrammeState(QObject *parent)
    : QObject(parent), m_tracker(new CatchMeTrackerState(this)), m_result(new TXTrainerResultDialogState(this)),
      m_overlays(new CatchMeOverlays(this))
{
}

CatchMeProgramme::CatchMeProgramme(CatchMeService &service, RandomSource &random, MatchFlow &match, MessageLog &log,
                                   ProgrammeModes &screen)
    : AttemptProgramme(match, QStringLiteral("Rediz Id")), m_service(service), m_random(random), m_log(log),
      m_screen(screen), m_state(std::make_unique<CatchMeProgrammeState>())
{
    // m_state is the context object of all three connections and belongs to the programme, so they
    // end with it and the captured this is not used afterwards.
    QObject::connect(m_state->result(), &TXTrainerResultDialogState::acknowledged, m_state.get(),
                     [this] { m_screen.leaveScreen(); });
    // A session change in the service refreshes the panel, covers and caption through this one
    // connection, so the code that counts shots need not push the figures itself.
    QObject::connect(&m_service, &CatchMeService::sessionChanged, m_state.get(), [this] { publish(); });
    QObject::connect(m_state->overlays(), &CatchMeOverlays::challengeStarted, m_state.get(), [this] { startChallenge(); });
}

QUrl CatchMeProgramme::panel() const
{
    return QUrl(QStringLiteral("qrc:/Tarvex/Programmes/rediz_id/qml/CatchMePanel.qml"));
}

QList<QUrl> CatchMeProgramme::overlays() const
{
    return {QUrl(QStringLiteral("qrc:/Tarvex/Programmes/rediz_id/qml/CatchMePlaybackOverlay.qml")),
            QUrl(QStringLiteral("qrc:/Tarvex/Programmes/rediz_id/qml/CatchMeChallengeSetOverlay.qml"))};
}

ProgrammeDisplay CatchMeProgramme::display(double targetScore, bool targetReached)
{
    return {.caption = CatchMeTexts::targetCaption(targetScore, true),
            .integerCaption = CatchMeTexts::targetCaption(targetScore, false),
            .captionTone = targetReached ? ProgrammeDisplay::Tone::good : ProgrammeDisplay::Tone::warning,
            .captionBold = true};
}

MatchCompleteView CatchMeProgramme::matchCompleteView() const
{
    // The match-complete overlay is only an interim view here: complete() dismisses it before it
    // opens the dialog or the full certificate.
    return {.overlay = true,
            .certificateTimer = false,
            .skippedLine = QStringLiteral("Rediz Id mode: Skipping auto-certificate timer")};
}

bool CatchMeProgramme::attemptOpen() const
{
    // The service outlives a single programme and can still hold another match's attempt.
    // Comparing the ids keeps that attempt from being shown, played back or completed here.
    return m_service.session() && m_service.session()->sessionId == m_match.sessionId();
}

int CatchMeProgramme::getTimerJumpForVirtualShot()
{
    // Thirty virtual shots cost between 30 × 50 = 1500 and 30 × 70 = 2100 seconds, as long as
    // playVirtualShots does not have to apply its floor.
    return 50 + m_random.between(0, 20);
}

void CatchMeProgramme::publish()
{
    // The service can signal after this programme is disposed; without this check the caption that
    // disposed() cleared could come back.
    if (m_disposed)
        return;
    // With no attempt for this match, everything is emptied together, so that no figures of an
    // earlier attempt stay on the screen.
    if (!attemptOpen()) {
        m_state->tracker()->show(std::nullopt);
        m_state->overlays()->setAttempt(std::nullopt);
        m_screen.setDisplay({});
        return;
    }
    const CatchMeSession &attempt = *m_service.session();
    m_state->tracker()->show(CatchMeTexts::tracker(attempt));
    m_state->overlays()->setAttempt(CatchMeOverlays::Attempt{attempt.targetScore, attempt.virtualShotCount,
                                                             attempt.virtualTotalAll(), attempt.eventType});
    m_screen.setDisplay(display(attempt.targetScore, m_targetReached));
}

// Reached through challengeStarted, which the overlays emit after clearing the prompt. admitsShot
// therefore already lets target shots in when the clock starts again.
void CatchMeProgramme::startChallenge()
{
    // The prompt has gone; the clock runs in the same step, then the log lines.
    m_match.clock()->setPaused(false);
    m_log.addMessage(QStringLiteral("Your turn! Fire %1 shots to catch up.").arg(m_state->overlays()->shotsToFire()));
    AppLogger::log(QStringLiteral("Shooter started — Challenge accepted, timer resumed"),
                   {.tag = QStringLiteral("HomeScreen")});
}

QCoro::Task<> CatchMeProgramme::openAttempt(Player player, EventType event)
{
    // The coroutine keeps its own copy of the flag, because the programme may be destroyed while
    // it waits. After a wait *alive must be tested first: m_disposed is a member and can be read
    // only while the object exists.
    const std::shared_ptr<bool> alive = m_alive;
    auto loading = m_service.initializeForPlayer(player.id, event);
    const bool loaded = co_await std::move(loading);
    if (!*alive || m_disposed)
        co_return;
    // Only the progress just loaded for this player and event opens an attempt.
    const std::optional<CatchMeProgress> &progress = m_service.progress();
    if (loaded && progress && progress->playerId == player.id && progress->eventType == event) {
        const CatchMeStage stage = progress->currentStage;
        auto starting = m_service.startSession(m_match.sessionId(), stage);
        const std::optional<QList<Shot>> shots = co_await std::move(starting);
        if (!*alive || m_disposed)
            co_return;
        // Without a value m_virtualShots stays empty, so sightingEnded() returns false and no
        // playback is scheduled.
        if (shots) {
            m_virtualShots = *shots;
            log(QStringLiteral("Rediz Id session started: %1, %2 virtual shots generated")
                    .arg(CatchMeStageExtension::displayName(stage))
                    .arg(shots->size()));
        }
    } else {
        log(QStringLiteral("Rediz Id: the progress could not be loaded; no attempt is started"), true);
    }
    // Runs after success and failure alike: with an open attempt it fills the panel, without one
    // it clears it.
    publish();
    log(QStringLiteral("Rediz Id mode initialization complete. Virtual shots: %1, Target reached: %2")
            .arg(m_virtualShots.size())
            .arg(m_targetReached ? QStringLiteral("true") : QStringLiteral("false")));
}

bool CatchMeProgramme::admitsShot(const ShotSource &source) const
{
    // The playback's own shots arrive while the covers hold the target, so they must pass before
    // that test is made.
    if (source.isVirtualShot)
        return true;
    // The pending flag covers the delay before the playback; holdsTarget() covers the playback and
    // the prompt after it.
    return !m_playbackPending && !m_state->overlays()->holdsTarget();
}

bool CatchMeProgramme::holdsMatchClock() const
{
    // Covers the delay and the playback but not the waiting prompt, which admitsShot does take
    // into account.
    return m_playbackPending || m_state->overlays()->playing();
}

bool CatchMeProgramme::sightingEnded()
{
    // False means there is nothing to play, and neither the pending flag nor the timer has been
    // touched.
    if (m_virtualShots.isEmpty() || !attemptOpen() || m_disposed)
        return false;
    // The step that pauses the clock also closes the target: a shot in the 2 seconds before the
    // playback is not the shooter's.
    m_playbackPending = true;
    std::shared_ptr<bool> alive = m_alive;
    // The handle is kept in a member so that disposed() can drop it. The callback still checks the
    // flag and m_disposed itself before it starts the playback.
    m_playbackTimer = Clock::instance().singleShot(kPlaybackDelayMs, [this, alive] {
        if (*alive && !m_disposed)
            GuardedZone::spawn(playVirtualShots());
    });
    return true;
}

QCoro::Task<> CatchMeProgramme::playVirtualShots()
{
    const std::shared_ptr<bool> alive = m_alive;
    // A local copy keeps the list and its count fixed across the many waits below.
    const QList<Shot> shots = m_virtualShots;
    const int n = int(shots.size());
    if (n == 0) {
        m_playbackPending = false;
        co_return;
    }
    CatchMeOverlays &covers = *m_state->overlays();
    covers.setPlaybackShot(0);
    covers.setPlaying(true);
    // Cleared only after playing is on. In the other order there would be a moment when admitsShot
    // and holdsMatchClock both saw no playback at all.
    m_playbackPending = false;
    log(QStringLiteral("Starting virtual shot playback: %1 shots").arg(n));
    bool interrupted = false;
    for (int i = 0; i < n && !interrupted; ++i) {
        // The cover counts from 1 and the shot index from 0: the third pass shows shot 3 and files
        // it with index 2.
        covers.setPlaybackShot(i + 1);
        // The wait comes before every shot, the first included, so that one is fired about 2 + 5 =
        // 7 seconds after match time begins.
        co_await Clock::instance().sleep(kVirtualShotIntervalMs);
        if (!*alive || m_disposed) {
            interrupted = true;
            break;
        }
        // Works on a copy: the generated score is kept, while the time, index, angle, type and
        // miss flag are set for this match.
        Shot shot = shots[i];
        shot.timestamp = Clock::instance().now();
        shot.shotIndex = i;
        shot.angle = 0.0;
        shot.type = ShotType::match;
        shot.miss = false;
        // The shot takes the match's ordinary road, marked as virtual so that admitsShot lets it
        // through. The clock is cut only once this has finished.
        co_await m_match.road()->handleShot(shot, ShotSource{.isVirtualShot = true});
        // Handling the shot is a second wait in the same pass, so the screen may have closed
        // during it too.
        if (!*alive || m_disposed) {
            interrupted = true;
            break;
        }
        const int jump = getTimerJumpForVirtualShot();
        // With 120 seconds left and a jump of 63, 57 remain. With 40 left the result is -23, so
        // the clock is set to 300 instead. Exactly 0 is kept, since only negative values are
        // replaced.
        const int remaining = m_match.clock()->remainingTime() - jump;
        m_match.clock()->setRemainingTime(remaining < 0 ? kFloorSeconds : remaining);
        log(QStringLiteral("Virtual shot %1/%2: score=%3, timer jump=%4s, remaining=%5")
                .arg(i + 1)
                .arg(n)
                .arg(fixedText(shot.decimalScore, 1))
                .arg(jump)
                .arg(m_match.clock()->remainingTime()));
    }
    if (interrupted) {
        if (*alive)
            covers.setPlaying(false);
        log(QStringLiteral("Virtual shot playback interrupted: the screen was closed"));
        co_return;
    }
    // One step: the prompt is up before the playback flag goes, so no target shot slips between.
    covers.setAwaitingStart(true);
    covers.setPlaying(false);
    log(QStringLiteral("Virtual shot playback complete. Showing Challenge Set dialog. Timer: %1, Shooter fires %2 shots")
            .arg(m_match.clock()->remainingTime())
            .arg(m_match.config().totalShots - n));
}

QCoro::Task<> CatchMeProgramme::matchShotFiled(Shot shot, bool isVirtualShot)
{
    const std::shared_ptr<bool> alive = m_alive;
    // Once complete() has begun, m_completed keeps further shots from being counted in an attempt
    // that is being closed.
    if (m_disposed || m_completed)
        co_return;
    try {
        auto waiting = waitForAttempt(QStringLiteral("CRITICAL: Rediz Id session not initialized after 3 seconds"));
        // openAttempt runs asynchronously, so a shot can be filed before its session exists. If
        // the wait ends with false, the shot is not counted.
        if (!co_await std::move(waiting))
            co_return;
        auto counting = m_service.processShot(shot, isVirtualShot);
        const CatchMeShotResult result = co_await std::move(counting);
        if (!*alive || m_disposed)
            co_return;
        // Leaves before the reached and game-over results are looked at, so a storage failure
        // changes neither the caption nor the course of the match.
        if (result.failed) {
            log(QStringLiteral("Failed to process Rediz Id shot: the shot could not be stored"), true);
            m_log.addMessage(QStringLiteral("Rediz Id: this shot could not be counted"));
            co_return;
        }
        // The caption's tone depends on m_targetReached, which lives here and not in the session,
        // so a change of it needs its own publish(). The flag is stored first because publish()
        // reads it.
        if (m_targetReached != result.reached) {
            m_targetReached = result.reached;
            publish();
        }
        log(QStringLiteral("Rediz Id shot: %1, total: %2/%3, need avg: %4")
                .arg(fixedText(result.score, 1), fixedText(result.total, 1), fixedText(result.target, 1),
                     fixedText(result.needAvg, 2)));
        if (result.gameOver) {
            m_log.addMessage(QStringLiteral("Rediz Id: Game Over - Mathematically eliminated"));
            // The match ends now; the attempt is completed once this shot's hooks are done.
            co_await m_match.handleMatchComplete();
        } else if (result.reached && !result.sessionEnded) {
            // Repeats for each counted shot while the target stays reached, except the one that
            // ends the session. The number is the shooter's whole share, not what is left: 60
            // total less 30 virtual gives 30.
            m_log.addMessage(QStringLiteral("Rediz Id: TARGET REACHED! Keep shooting to finish %1.")
                                 .arg(m_match.config().totalShots - int(m_virtualShots.size())));
        }
    } catch (const std::exception &e) {
        log(QStringLiteral("Failed to process Rediz Id shot: ") + QString::fromUtf8(e.what()), true);
    }
}

QCoro::Task<> CatchMeProgramme::complete(ProgrammeCompletion how)
{
    (void)how;
    const std::shared_ptr<bool> alive = m_alive;
    // Once per match, and only for this match's own attempt.
    if (m_completed || m_disposed || !attemptOpen())
        co_return;
    // Set before the first wait, so a second call that arrives while the session is being
    // completed returns at the check above.
    m_completed = true;
    try {
        auto completing = m_service.completeSession();
        const CatchMeCompletion end = co_await std::move(completing);
        if (!*alive || m_disposed)
            co_return;
        log(QStringLiteral("Rediz Id session completed: ") + (end.won ? QStringLiteral("SUCCESS") : QStringLiteral("FAILED")));
        if (end.failed)
            m_log.addMessage(QStringLiteral("Rediz Id: the result could not be saved completely"));
        // Both are taken as copies, because issuing the certificate waits again and the service's
        // own state may change meanwhile.
        const std::optional<CatchMeSession> ended = m_service.endedSession();
        const std::optional<CatchMeProgress> progress = m_service.progress();
        std::optional<TXTrainerCertificate> certificate;
        // A certificate is requested only for a win with both records at hand; otherwise it stays
        // empty and the choice below falls to a dialog.
        if (end.won && ended && progress) {
            const std::optional<Player> &player = m_match.config().player;
            // The ended attempt, with its duration.
            auto issuing = m_service.generateCertificate(*ended, *progress, player ? player->photoPath : std::nullopt);
            certificate = co_await std::move(issuing);
            if (!*alive || m_disposed)
                co_return;
        }
        // The overlay goes before any result is shown, and also when there is no ended session and
        // so no result to show.
        m_match.end()->dismissMatchComplete();
        if (!ended)
            co_return;
        if (certificate && certificate->certificateType == CatchMeCertificates::kOlympicCompletion) {
            // The olympic certificate is shown whole over the screen, with the match for its
            // review; the attempt stays in the service when it is left.
            log(QStringLiteral("Olympic Recovery Master certificate — showing full certificate screen"));
            m_screen.showResult(QVariant::fromValue(EarnedCertificate{*certificate, certificateSessionOf(m_match), {}}));
        } else if (end.won && progress) {
            // "LEVEL COMPLETE!" only when this win moved the player up the ladder.
            const CatchMeTexts::WinFigures figures{end.advanced, m_match.config().eventType.value_or(EventType::airRifle10m)};
            // The event in the figures falls back to the 10 m air rifle when the match
            // configuration names none.
            m_state->result()->open(CatchMeTexts::win(*ended, *progress, figures));
        } else {
            // The streak from before this attempt is passed on, as the completion reports it.
            m_state->result()->open(CatchMeTexts::fail(*ended, end.streakBefore));
        }
    } catch (const std::exception &e) {
        log(QStringLiteral("Failed to complete Rediz Id session: ") + QString::fromUtf8(e.what()), true);
    }
}

// Clearing the attempt also hides the Challenge Set prompt, since challengeVisible() needs one.
// The empty display takes the target caption off the scoring screen.
void CatchMeProgramme::disposed()
{
    m_playbackTimer.reset();
    m_state->overlays()->setAttempt(std::nullopt);
    m_screen.setDisplay({});
}

ProgrammeCard catchMeCard()
{
    // This name must equal the key under which addCatchMeProgramme registers the stage screen,
    // because the card refers to its screen by name.
    return {.screen = QStringLiteral("catchMe"),
            .section = ProgrammeCard::Section::training,
            .order = 30,
            .title = QStringLiteral("Rediz Id"),
            .iconName = QStringLiteral("speed"),
            .description = QString::fromUtf8("Score recovery training \u2014 overcome a virtual deficit to hit your target")};
}

void addCatchMeProgramme(ProgrammeRegistry &registry, CatchMeService &service, RandomSource &random)
{
    // The factory makes a new programme for each context but captures the service and the random
    // source by reference, so both must live as long as the registry can call it.
    registry.add(MatchMode::catchMe, [&service, &random](const ProgrammeContext &context) {
        return std::make_unique<CatchMeProgramme>(service, random, context.match, context.log, context.screen);
    });
    // The stage screen, opened for a player from its card on the academy hub.
    registry.screens().add(QStringLiteral("catchMe"),
                           {.view = QUrl(QStringLiteral("qrc:/Tarvex/Programmes/rediz_id/qml/CatchMeScreen.qml")),
                            .stateProperty = "chase",
                            .state = [&service](const QVariant &player, QObject *owner) -> QObject * {
                                // The stage screen works on the same service as the live
                                // programme, so both see the same progress and session.
                                return stageScreenFor<CatchMeScreenState>(service, player, owner);
                            }});
    registry.screens().addCard(catchMeCard());
    CatchMeCertificates::registerKinds(registry.certificates());
}

CatchMeService &addCatchMeProgramme(ProgrammeRegistry &registry, ProgrammeStore &store, RandomSource &random)
{
    // The registry takes ownership before the other overload captures the reference, so the
    // service lives as long as the factories that use it. The returned reference is valid only
    // while the registry exists.
    CatchMeService &service = registry.keep(std::make_unique<CatchMeService>(store, random));
    addCatchMeProgramme(registry, service, random);
    return service;
}

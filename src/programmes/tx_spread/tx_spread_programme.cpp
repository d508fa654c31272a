// TX Spread on the scoring screen: opening the attempt, counting each match shot, the breach and
// the win with their dialogs.

#include "programmes/tx_spread/tx_spread_programme.h"

#include "core/app_logger.h"
#include "core/clock.h"
#include "core/guarded_zone.h"
#include "core/text_format.h"
#include "match/match_flow.h"
#include "programmes/shared/certificate_screen_state.h"
#include "programmes/tx_spread/tx_spread_result_texts.h"
#include "programmes/tx_spread/tx_spread_screen_state.h"
#include "programmes/tx_spread/tx_spread_service.h"
#include "scoring_screen/panel_texts.h"
#include "scoring_screen/programme_modes.h"
#include "scoring_screen/programme_registry.h"
#include "programmes/tx_spread/tx_spread_certificates.h"

namespace {

// Between the breach and its dialog.
constexpr int kGameOverDelayMs = 200;

} // namespace

// The dialog state is a QObject child of this one, so Qt deletes it together with the panel state
// and the pointer stays valid for as long as the panel state lives.
TXSpreadProgrammeState::TXSpreadProgrammeState(QObject *parent)
    : QObject(parent), m_result(new TXTrainerResultDialogState(this))
{
}

// Ties the shared service to this screen. The state object is the context of each connection, so
// Qt drops them when the programme destroys its state, and no lambda runs on a programme that is
// gone. The header starts blank, because the attempt is opened later by openAttempt.
TXSpreadProgramme::TXSpreadProgramme(TXSpreadService &service, MatchFlow &match, ProgrammeModes &screen)
    : AttemptProgramme(match, QStringLiteral("TX Spread")), m_service(service), m_screen(screen),
      m_state(std::make_unique<TXSpreadProgrammeState>())
{
    // The shooter has read the dialog: the attempt is dropped, then the screen goes.
    QObject::connect(m_state->result(), &TXTrainerResultDialogState::acknowledged, m_state.get(), [this] {
        // Dropping the attempt leaves the service without one; with the flag up, a shot filed
        // before the screen has closed is turned away instead of waiting for an attempt.
        m_finished = true;
        m_service.clearSession();
        m_screen.leaveScreen();
    });
    QObject::connect(&m_service, &TXSpreadService::groupChanged, m_state.get(), [this] { publishFigures(); });
    QObject::connect(&m_service, &TXSpreadService::sessionChanged, m_state.get(), [this] { publishFigures(); });
    m_screen.setDisplay(display(std::nullopt, 0.0));
}

QString TXSpreadProgramme::spreadLine(double spreadMm, std::optional<double> thresholdMm)
{
    // Without a limit the second number falls back to 0, so the blank header made by
    // display(std::nullopt, 0.0) reads "0.0 / 0mm".
    return QStringLiteral("%1 / %2mm").arg(PanelTexts::oneDecimal(spreadMm),
                                           QString::number(thresholdMm.value_or(0.0), 'f', 0));
}

ProgrammeDisplay TXSpreadProgramme::display(std::optional<double> thresholdMm, double spreadMm)
{
    // The tone turns bad only above the limit: exactly 30 against 30 stays plain. The comparison
    // uses the unrounded spread, so 30.04 reads "30.0 / 30mm" and is already bad. Without a limit
    // the tone stays plain whatever the spread.
    return {.scoreLine = spreadLine(spreadMm, thresholdMm),
            .scoreTone = thresholdMm && spreadMm > *thresholdMm ? ProgrammeDisplay::Tone::bad : ProgrammeDisplay::Tone::plain,
            .compactScoreLine = true,
            .caption = QStringLiteral("Spread / Threshold"),
            .cells = {.kind = CellMarking::Kind::groupDiscs, .spreadThreshold = thresholdMm},
            .rings = false,
            .seriesTotals = false};
}

QUrl TXSpreadProgramme::panel() const
{
    return QUrl(QStringLiteral("qrc:/Tarvex/Programmes/tx_spread/qml/TXSpreadPanel.qml"));
}

bool TXSpreadProgramme::attemptOpen() const
{
    // The service is shared between matches, so having a session is not enough: it must carry this
    // match's id. A session left by another match counts as no attempt here.
    return m_service.session() && m_service.session()->sessionId == m_match.sessionId();
}

// Redraws the header from the service's present state and keeps no figures of its own, so repeated
// calls do no harm. It runs on each groupChanged and sessionChanged and at the end of openAttempt.
void TXSpreadProgramme::publishFigures()
{
    // The service may still signal after disposal; writing then would undo the blank header that
    // disposed() leaves.
    if (m_disposed)
        return;
    if (!attemptOpen()) {
        m_screen.setDisplay(display(std::nullopt, 0.0));
        return;
    }
    m_screen.setDisplay(display(m_service.session()->spreadThreshold, m_service.getCurrentSeriesSpread()));
}

// Loads the player's progress, then starts a session at its current stage. If either step reports
// failure, that is logged and the match goes on without an attempt; the figures are published all
// the same, which then blanks the header.
QCoro::Task<> TXSpreadProgramme::openAttempt(Player player, EventType event)
{
    // Held as a local copy because the programme may be destroyed while the coroutine is
    // suspended. After each co_await here *alive is tested before m_disposed, which is a member
    // and readable only while the programme exists.
    const std::shared_ptr<bool> alive = m_alive;
    // Whatever another screen left in the service is not this match's attempt.
    m_service.clearSession();
    auto loading = m_service.initializeForPlayer(player.id, event);
    const bool loaded = co_await std::move(loading);
    if (!*alive || m_disposed)
        co_return;
    // Only the progress just loaded for this player and event opens an attempt.
    const std::optional<TXSpreadProgress> &progress = m_service.progress();
    if (loaded && progress && progress->playerId == player.id && progress->eventType == event) {
        // Copied before the next co_await, since progress is a reference into the service and may
        // change while the session starts.
        const TXSpreadStage stage = progress->currentStage;
        // The session is started under the match's own id, which is what attemptOpen() compares
        // later.
        auto starting = m_service.startSession(m_match.sessionId(), stage);
        const bool started = co_await std::move(starting);
        if (!*alive || m_disposed)
            co_return;
        if (started)
            log(QStringLiteral("TX Spread session started: ") + TXSpreadStageExtension::displayName(stage));
        else
            log(QStringLiteral("Failed to start TX Spread session"), true);
    } else {
        log(QStringLiteral("Failed to start TX Spread session: the progress could not be loaded"), true);
    }
    publishFigures();
    log(QStringLiteral("TX Spread mode initialization complete"));
}

// Counts one shot: waits for the attempt, lets the service judge the shot, then either ends on a
// breach, completes the attempt at its last shot, or leaves it open for the next one. Real and
// virtual shots count alike.
QCoro::Task<> TXSpreadProgramme::matchShotFiled(Shot shot, bool isVirtualShot)
{
    (void)isVirtualShot;
    const std::shared_ptr<bool> alive = m_alive;
    // The attempt has ended on this screen: its dialog holds the screen, the shot stays out.
    if (m_finished || m_disposed)
        co_return;
    try {
        // A shot can be filed while openAttempt is still loading, so counting waits for the
        // attempt. If none comes, this shot is not counted.
        auto waiting = waitForAttempt(QStringLiteral("TX Spread session still null after waiting"));
        if (!co_await std::move(waiting))
            co_return;
        // Read before the shot is processed, so the game-over dialog gets the streak as it stood
        // before the breach, whatever processShot does to the progress.
        const int streakBefore = m_service.progress() ? m_service.progress()->currentStreak : 0;
        auto counting = m_service.processShot(shot);
        const TXSpreadShotResult result = co_await std::move(counting);
        if (!*alive || m_disposed)
            co_return;
        // The series index counts from 0 and is shown from 1: index 1, shot 3, spread 31.2 and
        // limit 30 log as "series 2, shot 3/10, spread: 31.2mm (threshold: 30mm) OVER".
        log(QStringLiteral("TX Spread shot processed: series %1, shot %2/10, spread: %3mm (threshold: %4mm) %5")
                .arg(result.seriesIndex + 1)
                .arg(result.shotInSeries)
                .arg(fixedText(result.currentSpread, 1), fixedText(result.threshold, 0),
                     result.exceededThreshold ? QStringLiteral("OVER") : QStringLiteral("UNDER")));
        if (result.sessionEnded) {
            // Set at once and not in the timer, or a shot filed during the delay would still reach
            // the service.
            m_finished = true;
            // The dialog follows a moment later on the clock; the shot road does not wait for it,
            // so the match's later shots are filed as usual behind it.
            m_gameOverTimer = Clock::instance().singleShot(kGameOverDelayMs, [this, alive, result, streakBefore] {
                if (!*alive || m_disposed)
                    return;
                // Looked up when the timer fires, not when the shot was counted; if the session
                // has been dropped by then, the dialog opens without a shot total.
                const std::optional<TXSpreadSession> &attempt = m_service.session();
                m_state->result()->open(TXSpreadResultTexts::gameOver(
                    result, streakBefore, attempt ? std::optional(attempt->totalShots) : std::nullopt));
            });
            co_return;
        }
        // A breach has already returned above, so a series whose last shot ends the attempt is not
        // logged here.
        if (result.seriesComplete) {
            log(QStringLiteral("Series %1 completed: %2")
                    .arg(result.seriesIndex + 1)
                    .arg(result.seriesPassed.value_or(false) ? QStringLiteral("PASS") : QStringLiteral("FAIL")));
        }
        // Completes only an attempt that still belongs to this match and has not ended. The flag
        // goes up before the co_await, so a shot filed while the result is being saved cannot be
        // counted or complete the attempt twice.
        if (attemptOpen() && !m_service.sessionEnded() && m_service.session()->totalShots >= TXSpreadService::kAttemptShots) {
            m_finished = true;
            auto completing = m_service.completeSession();
            const bool completed = co_await std::move(completing);
            log(QStringLiteral("TX Spread match completed: ") + (completed ? QStringLiteral("PASSED") : QStringLiteral("FAILED")));
            if (!completed)
                log(QStringLiteral("CRITICAL: TX Spread progression save failed! Player may not see advancement."), true);
            if (!*alive || m_disposed)
                co_return;
            auto showing = showResult(completed);
            co_await std::move(showing);
        }
    } catch (const std::exception &e) {
        log(QStringLiteral("Error processing TX Spread shot: ") + QString::fromUtf8(e.what()));
    }
}

// Shows the end of a completed attempt: issues the certificate if completion succeeded, then opens
// either the full certificate screen or the result dialog. Without a session or progress it logs
// and shows nothing.
QCoro::Task<> TXSpreadProgramme::showResult(bool completed)
{
    const std::shared_ptr<bool> alive = m_alive;
    try {
        // Both are copies, not references, because they are used again after the certificate has
        // been awaited, when the service may hold something else.
        const std::optional<TXSpreadSession> attempt = m_service.session();
        const std::optional<TXSpreadProgress> progress = m_service.progress();
        if (!attempt || !progress) {
            log(QStringLiteral("No active session or progress for TX Spread result"));
            co_return;
        }
        std::optional<TXTrainerCertificate> certificate;
        if (completed) {
            const std::optional<Player> &player = m_match.config().player;
            TXSpreadSessionChanges won;
            won.isSuccess = true;
            // The ended attempt, with its duration: the certificate carries it.
            auto issuing = m_service.generateCertificate(attempt->copyWith(won), *progress,
                                                         player ? player->photoPath : std::nullopt);
            certificate = co_await std::move(issuing);
            if (!*alive || m_disposed)
                co_return;
        }
        // Comes after the early returns, so the match-complete view stays up when there is nothing
        // to put in its place.
        m_match.end()->dismissMatchComplete();
        // Any other kind of certificate, or none, goes on to the dialog below.
        if (certificate && certificate->certificateType == TXSpreadCertificates::kOlympicCompletion) {
            // The olympic certificate is shown whole over the screen, with the match for its
            // review; leaving it drops the attempt and leads to the player's certificates.
            log(QStringLiteral("Olympic Grouper certificate — showing full certificate screen"));
            // The callback runs when the certificate screen is left, and this programme may be
            // gone by then, so it captures the service and not this.
            TXSpreadService &service = m_service;
            m_screen.showResult(QVariant::fromValue(EarnedCertificate{
                *certificate, certificateSessionOf(m_match), [&service] { service.clearSession(); }}));
            co_return;
        }
        // "LEVEL COMPLETE!" only when this win moved the player up the ladder.
        const bool stageCompleted = completed && m_service.lastOutcome() && m_service.lastOutcome()->advanced;
        const TXSpreadResultTexts::WinFigures figures{attempt->spreadThreshold,
                                                      m_match.config().eventType.value_or(EventType::airRifle10m),
                                                      stageCompleted};
        // Takes the stage from the attempt, because the progress may already stand on the next
        // stage after a win.
        m_state->result()->open(TXSpreadResultTexts::win(attempt->stage, *progress, figures));
    } catch (const std::exception &e) {
        log(QStringLiteral("Error showing TX Spread result: ") + QString::fromUtf8(e.what()), true);
        if (*alive)
            m_service.clearSession();
    }
}

// Blanks the header directly, since publishFigures does nothing once the programme is disposed.
// The service's session is left alone here; the next openAttempt clears it.
void TXSpreadProgramme::disposed()
{
    m_gameOverTimer.reset();
    m_screen.setDisplay(display(std::nullopt, 0.0));
}

// The screen name must match the one addTXSpreadProgramme gives the stage screen; change both
// together.
ProgrammeCard txSpreadCard()
{
    return {.screen = QStringLiteral("txSpread"),
            .section = ProgrammeCard::Section::training,
            .order = 20,
            .title = QStringLiteral("TX Spread"),
            .iconName = QStringLiteral("gpsFixed"),
            .description = QStringLiteral("Precision consistency development through grouping challenges")};
}

// The factories keep a reference to the service and run later, once per match or screen, so the
// service must outlive their use by the registry. All programmes made here share that one service.
void addTXSpreadProgramme(ProgrammeRegistry &registry, TXSpreadService &service)
{
    registry.add(MatchMode::txSpread, [&service](const ProgrammeContext &context) {
        return std::make_unique<TXSpreadProgramme>(service, context.match, context.screen);
    });
    // The stage screen, opened for a player from its card on the academy hub.
    registry.screens().add(QStringLiteral("txSpread"),
                           {.view = QUrl(QStringLiteral("qrc:/Tarvex/Programmes/tx_spread/qml/TXSpreadScreen.qml")),
                            .stateProperty = "spread",
                            .state = [&service](const QVariant &player, QObject *owner) -> QObject * {
                                return stageScreenFor<TXSpreadScreenState>(service, player, owner);
                            }});
    registry.screens().addCard(txSpreadCard());
    TXSpreadCertificates::registerKinds(registry.certificates());
}

// The registry owns the new service, so the returned reference is valid only as long as the
// registry keeps it.
TXSpreadService &addTXSpreadProgramme(ProgrammeRegistry &registry, ProgrammeStore &store)
{
    TXSpreadService &service = registry.keep(std::make_unique<TXSpreadService>(store));
    addTXSpreadProgramme(registry, service);
    return service;
}

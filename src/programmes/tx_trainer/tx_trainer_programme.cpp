// The TX Trainer on the scoring screen: opening the attempt, judging each match shot, completing
// the attempt once at the match end, and the result dialogs.

#include "programmes/tx_trainer/tx_trainer_programme.h"

#include "scoring_screen/message_log.h"
#include "core/app_logger.h"
#include "core/clock.h"
#include "core/text_format.h"
#include "data/player_variant.h"
#include "data/programme_store.h"
#include "match/match_flow.h"
#include "programmes/shared/certificate_screen_state.h"
#include "programmes/tx_trainer/tx_trainer_certificates.h"
#include "programmes/tx_trainer/tx_trainer_result_texts.h"
#include "programmes/tx_trainer/tx_trainer_screen_state.h"
#include "programmes/tx_trainer/tx_trainer_service.h"
#include "scoring_screen/panel_texts.h"
#include "scoring_screen/programme_modes.h"
#include "scoring_screen/programme_registry.h"

namespace {

const QString kTag = QStringLiteral("HomeScreen");
// How long a shot waits for the attempt while the screen's start is still opening it.
constexpr int kAttemptWaitMs = 100;
constexpr int kAttemptWaits = 30;
// Between ending a failed attempt and showing why.
constexpr int kFailureDialogDelayMs = 100;

} // namespace

TXTrainerProgrammeState::TXTrainerProgrammeState(TXTrainerService *service, QObject *parent)
    : QObject(parent), m_badge(new TXTrainerBadgeState(service, this)), m_result(new TXTrainerResultDialogState(this))
{
}

void TXTrainerProgrammeState::setSighterDialogShown(bool shown)
{
    if (m_sighterDialogShown == shown)
        return;
    m_sighterDialogShown = shown;
    emit sighterDialogShownChanged();
}

void TXTrainerProgrammeState::deleteSighterSession()
{
    if (!m_sighterDialogShown)
        return;
    setSighterDialogShown(false);
    emit sighterSessionDeleteRequested();
}

TXTrainerProgramme::TXTrainerProgramme(TXTrainerService &service, const ProgrammeContext &context)
    : m_service(service), m_match(context.match), m_log(context.log), m_screen(context.screen),
      m_state(std::make_unique<TXTrainerProgrammeState>(&service))
{
    if (context.resumed)
        m_resumedSessionId = context.resumed->id;
    m_screen.setDisplay(display(std::nullopt));
    // The shooter has read the result: the attempt is dropped, then the screen goes.
    QObject::connect(m_state->result(), &TXTrainerResultDialogState::acknowledged, m_state.get(), [this] {
        m_finished = true;
        m_service.clearSession();
        m_screen.leaveScreen();
    });
    QObject::connect(&m_service, &TXTrainerService::sessionChanged, m_state.get(), [this] { publishFigures(); });
    QObject::connect(m_state.get(), &TXTrainerProgrammeState::sighterSessionDeleteRequested, m_state.get(),
                     [this] { deleteSessionAndLeave(); });
}

TXTrainerProgramme::~TXTrainerProgramme()
{
    *m_alive = false;
}

void TXTrainerProgramme::log(const QString &line, bool error) const
{
    AppLogger::log(line, {.tag = kTag, .level = error ? LogLevel::error : LogLevel::info});
}

int TXTrainerProgramme::totalShots() const
{
    return m_match.config().totalShots;
}

QUrl TXTrainerProgramme::panel() const
{
    return QUrl(QStringLiteral("qrc:/Tarvex/Programmes/tx_trainer/qml/TXTrainerPanel.qml"));
}

MatchCompleteView TXTrainerProgramme::matchCompleteView() const
{
    return {.overlay = true,
            .certificateTimer = false,
            .skippedLine = QStringLiteral("ZA Rezoruvevi mode: Skipping auto-certificate timer")};
}

void TXTrainerProgramme::publishFigures()
{
    if (m_disposed)
        return;
    const std::optional<TXTrainerSession> &attempt = m_service.session();
    if (!attempt || attempt->sessionId != m_match.sessionId())
        return;
    Figures figures;
    figures.scoreThreshold = attempt->scoreThreshold();
    figures.event = attempt->eventType;
    if (const auto criteria = TXTrainerStageExtension::getChampionCriteria(attempt->stage, attempt->eventType))
        figures.championMinimumTotal = int(criteria->minTotal);
    m_screen.setDisplay(display(figures));
}

QString TXTrainerProgramme::thresholdText(double threshold, std::optional<EventType> event)
{
    return QStringLiteral("≥")
           + (event == EventType::airRifle10m ? PanelTexts::oneDecimal(threshold) : PanelTexts::wholePart(threshold));
}

QString TXTrainerProgramme::thresholdCaption(const QString &threshold, std::optional<int> championMinimumTotal)
{
    QString caption = QStringLiteral("Min ") + threshold;
    if (championMinimumTotal)
        caption += QStringLiteral(" + %1").arg(*championMinimumTotal);
    return caption;
}

ProgrammeDisplay TXTrainerProgramme::display(const std::optional<Figures> &attempt)
{
    ProgrammeDisplay shown{.cells = {.kind = CellMarking::Kind::passDiscs}};
    if (!attempt)
        return shown;
    const QString threshold = thresholdText(attempt->scoreThreshold, attempt->event);
    shown.scoreLine = threshold;
    shown.lastShotThreshold = attempt->scoreThreshold;
    shown.caption = thresholdCaption(threshold, attempt->championMinimumTotal);
    shown.headerBadge = QUrl(QStringLiteral("qrc:/Tarvex/Programmes/tx_trainer/qml/TXTrainerHeaderBadge.qml"));
    shown.cells.passThreshold = attempt->scoreThreshold;
    return shown;
}

void TXTrainerProgramme::start()
{
    log(QStringLiteral("ZA Rezoruvevi mode detected via RO Devuzir"));
    m_state->setOpening(true);
    // Not awaited by the screen: shots that arrive meanwhile wait for the attempt.
    [](TXTrainerProgramme *self, std::shared_ptr<bool> alive) -> QCoro::Task<> {
        auto opening = self->initialize();
        co_await std::move(opening);
        if (*alive)
            self->m_state->setOpening(false);
    }(this, m_alive);
}

QCoro::Task<> TXTrainerProgramme::initialize()
{
    const std::shared_ptr<bool> alive = m_alive;
    try {
        const std::optional<Player> player = m_match.config().player;
        // Whatever another screen left in the service is not this match's attempt.
        m_service.clearSession();
        if (!player) {
            log(QStringLiteral("Cannot initialize ZA Rezoruvevi: no selected player"), true);
            co_return;
        }
        log(QStringLiteral("Initializing ZA Rezoruvevi for player: ") + player->name);
        auto loading = m_service.initializeForPlayer(player->id, player->currentEventType());
        const bool loaded = co_await std::move(loading);
        if (!*alive)
            co_return;
        m_stage = loaded ? m_service.currentStage() : std::nullopt;
        if (m_resumedSessionId) {
            auto restoring = m_service.restoreSessionState(*m_resumedSessionId);
            co_await std::move(restoring);
            if (!*alive)
                co_return;
            m_stage = m_service.session() ? std::optional(m_service.session()->stage) : m_service.currentStage();
            if (m_stage)
                log(QStringLiteral("ZA Rezoruvevi session restored: Stage ") + TXTrainerStageExtension::displayName(*m_stage));
        } else if (!m_stage) {
            log(QStringLiteral("Cannot start session: currentTXStage is null"), true);
        } else {
            auto starting = m_service.startSession(m_match.sessionId(), *m_stage);
            const bool started = co_await std::move(starting);
            if (!*alive)
                co_return;
            if (started) {
                log(QStringLiteral("ZA Rezoruvevi session started: ") + TXTrainerStageExtension::displayName(*m_stage));
            } else {
                log(QStringLiteral("Failed to start ZA Rezoruvevi session"), true);
                m_service.clearSession();
            }
        }
        publishFigures();
        log(QStringLiteral("ZA Rezoruvevi mode initialization complete"));
    } catch (const std::exception &e) {
        log(QStringLiteral("❌ CRITICAL: Failed to initialize TX trainer mode!\n  Error: ") + QString::fromUtf8(e.what()), true);
    }
}

QCoro::Task<> TXTrainerProgramme::matchShotFiled(Shot shot, bool isVirtualShot)
{
    (void)isVirtualShot;
    // The queue outlives this programme for as long as a turn is held.
    const std::shared_ptr<SerialQueue> queue = m_turns;
    const std::shared_ptr<bool> alive = m_alive;
    SerialQueue::Turn turn = co_await queue->turn();
    if (!*alive || m_disposed)
        co_return;
    auto judging = judge(shot);
    co_await std::move(judging);
}

QCoro::Task<> TXTrainerProgramme::judge(Shot shot)
{
    const std::shared_ptr<bool> alive = m_alive;
    // The shooter has read the result and is leaving: nothing more to judge.
    if (m_finished)
        co_return;
    const QString sessionId = m_match.sessionId();
    auto ownAttempt = [this, &sessionId] { return m_service.session() && m_service.session()->sessionId == sessionId; };
    // A shot filed while the start still opens the attempt waits for it.
    for (int waits = 0; !ownAttempt() && m_state->opening() && waits < kAttemptWaits; ++waits) {
        co_await Clock::instance().sleep(kAttemptWaitMs);
        if (!*alive || m_disposed)
            co_return;
    }
    if (!ownAttempt()) {
        log(QStringLiteral("CRITICAL: ZA Rezoruvevi session not initialized after 3 seconds"), true);
        const std::optional<Player> player = m_match.config().player;
        const EventType event = player ? player->currentEventType() : EventType::airPistol10m;
        const double threshold = m_stage ? TXTrainerStageExtension::getScoreThreshold(*m_stage, event) : 8.0;
        // The failure dialog of shot #0, as without an attempt; the log says why.
        m_log.addMessage(QStringLiteral("ZA Rezoruvevi: Session initialization failed. Please restart the match."));
        m_state->result()->open(TXTrainerResultTexts::failure(0, m_stage, shot.decimalScore, threshold, 0, totalShots()));
        co_return;
    }
    try {
        const int streakBefore = m_service.progress() ? m_service.progress()->currentStreak : 0;
        auto judging = m_service.processShot(shot, sessionId);
        const TXTrainerShotResult result = co_await std::move(judging);
        if (!*alive || m_disposed)
            co_return;
        if (result.score && result.threshold) {
            log(QStringLiteral("ZA Rezoruvevi shot: %1 (%2 vs ≥%3)")
                    .arg(result.passed ? QStringLiteral("GREEN") : QStringLiteral("RED"), fixedText(*result.score, 1),
                         fixedText(*result.threshold, 1)));
        }
        if (result.showFailureDialog) {
            // The first failed shot ends the attempt: one loss, whatever follows in this match.
            auto ending = m_service.completeSession();
            co_await std::move(ending);
            co_await Clock::instance().sleep(kFailureDialogDelayMs);
            if (!*alive || m_disposed)
                co_return;
            const int n = m_service.session() ? m_service.session()->totalShots : 0;
            m_state->result()->open(TXTrainerResultTexts::failure(n, m_stage, result.score.value_or(0.0),
                                                                  result.threshold.value_or(0.0), streakBefore, totalShots()));
        }
        if (result.sessionEnded)
            m_log.addMessage(QStringLiteral("ZA Rezoruvevi: ") + result.message.value_or(QStringLiteral("Session ended")));
    } catch (const std::exception &e) {
        if (*alive)
            emit m_state->errorNotice(QStringLiteral("ZA Rezoruvevi Error: ") + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<> TXTrainerProgramme::complete(ProgrammeCompletion how)
{
    (void)how;
    const std::shared_ptr<SerialQueue> queue = m_turns;
    const std::shared_ptr<bool> alive = m_alive;
    // After every shot filed before the end has been judged and stored.
    SerialQueue::Turn turn = co_await queue->turn();
    if (!*alive || m_disposed)
        co_return;
    try {
        auto completing = completeAttempt();
        co_await std::move(completing);
    } catch (const std::exception &e) {
        log(QStringLiteral("Error completing ZA Rezoruvevi session: ") + QString::fromUtf8(e.what()), true);
        if (*alive)
            m_service.clearSession();
    }
}

QCoro::Task<> TXTrainerProgramme::completeAttempt()
{
    const std::shared_ptr<bool> alive = m_alive;
    const QString sessionId = m_match.sessionId();
    const std::optional<TXTrainerSession> attempt = m_service.session();
    // No attempt of this match, or one its first failed shot has already ended (and shown).
    if (m_finished || !attempt || attempt->sessionId != sessionId || m_service.sessionEnded())
        co_return;

    const int streakBefore = m_service.progress() ? m_service.progress()->currentStreak : 0;
    if (attempt->totalShots < TXTrainerService::kAttemptShots) {
        // The clock ran out: a loss through the service. A resumed match counts its attempt's
        // own shots, not the shots its preset still had to fire.
        auto expiring = m_service.expireSession();
        co_await std::move(expiring);
        if (*alive && !m_disposed)
            m_state->result()->open(TXTrainerResultTexts::timeExpired(attempt->totalShots, TXTrainerService::kAttemptShots));
        co_return;
    }

    auto completing = m_service.completeSession();
    const bool success = co_await std::move(completing);
    if (!*alive || m_disposed)
        co_return;
    if (!success) {
        // The total-fail dialog, or nothing, takes the place of the match-complete view.
        m_match.end()->dismissMatchComplete();
        const auto criteria = TXTrainerStageExtension::getChampionCriteria(attempt->stage, attempt->eventType);
        if (criteria) {
            const SeriesBook &book = *m_match.book();
            m_state->result()->open(TXTrainerResultTexts::championTotalFail(*criteria, book.totalScore(),
                                                                            book.totalDecimalScore(), streakBefore));
        } else {
            m_service.clearSession();
        }
        co_return;
    }

    const std::optional<TXTrainerSession> ended = m_service.session();
    const std::optional<TXTrainerProgress> progress = m_service.progress();
    if (!ended || !progress) {
        log(QStringLiteral("No active session or progress for certificate"));
        co_return;
    }
    const std::optional<Player> player = m_match.config().player;
    auto issuing = m_service.generateCertificate(*ended, *progress, player ? player->photoPath : std::nullopt);
    const std::optional<TXTrainerCertificate> certificate = co_await std::move(issuing);
    if (!*alive || m_disposed)
        co_return;
    // The result takes the place of the match-complete view.
    m_match.end()->dismissMatchComplete();
    if (certificate && certificate->certificateType == TXTrainerCertificates::kOlympicCompletion) {
        // The olympic certificate is shown whole over the screen, with the match for its review;
        // leaving it drops the attempt and leads to the player's certificates.
        log(QStringLiteral("Olympic certificate — showing full certificate screen"));
        m_finished = true;
        TXTrainerService &service = m_service;
        m_screen.showResult(QVariant::fromValue(
            EarnedCertificate{*certificate, certificateSessionOf(m_match), [&service] { service.clearSession(); }}));
        co_return;
    }
    // LEVEL COMPLETE and the unlock only when this win advanced the stage.
    const bool levelComplete = m_service.lastOutcome() && m_service.lastOutcome()->advanced;
    const SeriesBook &book = *m_match.book();
    const TXTrainerResultTexts::WinFigures figures{m_match.config().eventType.value_or(EventType::airRifle10m), totalShots(),
                                                   double(book.totalScore()), book.totalDecimalScore(),
                                                   book.showDecimalScores()};
    m_state->result()->open(TXTrainerResultTexts::win(ended->stage, *progress, levelComplete, figures));
}

bool TXTrainerProgramme::backRequested()
{
    // A dialog on screen has its own way out; a screen on its way out needs no other.
    if (m_disposed || m_leaving || m_finished || m_state->result()->shown() || m_state->sighterDialogShown())
        return true;
    // Match shots only: sighting shots alone still leave nothing worth keeping.
    if (m_match.book()->matchShotsFired() == 0) {
        m_state->showSighterDialog();
        return true;
    }
    m_leaving = true;
    m_screen.leaveScreen();
    return true;
}

void TXTrainerProgramme::deleteSessionAndLeave()
{
    if (m_disposed || m_leaving)
        return;
    m_leaving = true;
    // A match shot filed while the dialog was open is kept: the match is saved instead.
    if (m_match.book()->matchShotsFired() > 0) {
        m_screen.leaveScreen();
        return;
    }
    m_finished = true;
    // Not awaited: the screen leaves meanwhile, and its save writes nothing of a deleted session.
    [](QCoro::Task<> deleting, QString id) -> QCoro::Task<> {
        try {
            co_await std::move(deleting);
            AppLogger::log(QStringLiteral("ZA Rezoruvevi sighter session deleted: ") + id, {.tag = kTag});
        } catch (const std::exception &e) {
            AppLogger::log(QStringLiteral("Error deleting ZA Rezoruvevi session: ") + QString::fromUtf8(e.what()),
                           {.tag = kTag, .level = LogLevel::error});
        }
    }(m_match.deleteSession(), m_match.sessionId());
    m_screen.leaveScreen();
}

void TXTrainerProgramme::dispose()
{
    m_disposed = true;
}

ProgrammeCard txTrainerCard()
{
    return {.screen = QStringLiteral("txTrainer"),
            .section = ProgrammeCard::Section::training,
            .order = 10,
            .title = QStringLiteral("ZA Rezoruvevi"),
            .iconName = QStringLiteral("psychology"),
            .description = QStringLiteral("Performance development through progressive skill mastery")};
}

TXTrainerService &addTXTrainerProgramme(ProgrammeRegistry &registry, ProgrammeStore &store, CertificateSharing *sharing)
{
    TXTrainerService &service = registry.keep(std::make_unique<TXTrainerService>(store));
    registry.add(MatchMode::txAcademy, [&service](const ProgrammeContext &context) {
        return std::make_unique<TXTrainerProgramme>(service, context);
    });
    TXTrainerCertificates::registerKinds(registry.certificates());
    if (!sharing)
        return service;
    // The ZA Rezoruvevi screen, opened from the academy (and in the place of the scoring screen by
    // an olympic certificate's back action) for a player; one certificate of its list on top.
    registry.screens().add(QStringLiteral("txTrainer"),
                           {.view = QUrl(QStringLiteral("qrc:/Tarvex/Programmes/tx_trainer/qml/TXTrainerScreen.qml")),
                            .stateProperty = "trainer",
                            .state = [&service, sharing, &kinds = registry.certificates()](const QVariant &player,
                                                                                          QObject *owner) -> QObject * {
                                const std::optional<Player> value = playerFromVariant(player);
                                return value ? new TXTrainerScreenState(service, *sharing, kinds, *value, owner) : nullptr;
                            }});
    registry.screens().add(TXTrainerScreenState::kCertificateScreen,
                           {.view = QUrl(QStringLiteral("qrc:/Tarvex/Programmes/shared/qml/CertificateScreen.qml")),
                            .stateProperty = "certificate",
                            .state = [sharing, &kinds = registry.certificates()](const QVariant &certificate,
                                                                                 QObject *owner) -> QObject * {
                                if (!certificate.canConvert<TXTrainerCertificate>())
                                    return nullptr;
                                return new CertificateScreenState(certificate.value<TXTrainerCertificate>(), *sharing,
                                                                  kinds, owner);
                            }});
    registry.screens().addCard(txTrainerCard());
    return service;
}

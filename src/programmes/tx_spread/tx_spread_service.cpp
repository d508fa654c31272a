// The TX Spread programme's live state: progress, the current attempt and its group, the ladder
// and certificates.

#include "programmes/tx_spread/tx_spread_service.h"

#include "core/clock.h"
#include "core/text_format.h"
#include "data/programme_store.h"
#include "programmes/shared/certificate_issuing.h"
#include "programmes/shared/log_category.h"
#include "programmes/shared/progress_loading.h"
#include "programmes/shared/stage_ladder.h"
#include "target/group_analysis.h"
#include "programmes/tx_spread/tx_spread_certificates.h"

#include <stdexcept>

namespace {

const QString kTag = QStringLiteral("TXSpreadService");
// Groups are measured from positions given to a hundredth of a millimetre: a circle that differs
// from the limit by less than this is taken as the limit itself.
constexpr double kLimitTolerance = 1e-9;

void logLine(const QString &line)
{
    logProgrammeDiagnostic(kTag, line);
}

// what() is read as UTF-8, which matches the messages built here with toStdString(), so a stage
// name survives the round trip.
QString errorText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

TXSpreadService::TXSpreadService(ProgrammeStore &store, QObject *parent) : QObject(parent), m_store(store) {}

TXSpreadService::~TXSpreadService() = default;

// Compares ids instead of keeping a flag, so a new attempt with its own id counts as running
// without any reset. Without a current attempt the answer is false, even just after one has ended
// and been cleared.
bool TXSpreadService::sessionEnded() const
{
    return m_session && m_session->id == m_endedAttemptId;
}

void TXSpreadService::setProgress(std::optional<TXSpreadProgress> progress)
{
    // Replaced whole and announced every time: equality looks at the standing only.
    m_progress = std::move(progress);
    emit progressChanged();
}

void TXSpreadService::setSession(std::optional<TXSpreadSession> session)
{
    m_session = std::move(session);
    emit sessionChanged();
}

// Signals just on a real change, unlike the progress and session setters, which announce every
// assignment.
void TXSpreadService::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged();
}

// Derives the size and centre from m_shots, so it must run after each change of that list. The
// centre is dropped first: with fewer than two shots nothing sets it again, and the circle of an
// earlier group would otherwise remain.
void TXSpreadService::measureGroup()
{
    m_groupSize = GroupAnalysis::calculateGroupSize(m_shots, false);
    m_groupCentre.reset();
    if (m_shots.size() >= 2) {
        const MECResult circle = GroupAnalysis::calculateMEC(m_shots, false);
        m_groupCentre = QPointF(circle.centerX, circle.centerY);
    }
    emit groupChanged();
}

QCoro::Task<> TXSpreadService::createOrLoadProgress(QString playerId, EventType eventType)
{
    // The lambdas capture the parameters by reference. That holds because the parameters live in
    // this coroutine's frame, which stays until the awaited load has finished. If the load throws,
    // setProgress is not reached and the progress held before stays.
    auto loading = loadOrCreateProgress(
        [&] { return m_store.getProgress<TXSpreadProgress>(playerId, eventType); },
        [&](TXSpreadProgress fresh) { return m_store.createProgress(std::move(fresh)); },
        TXSpreadProgress::newPlayer(eventType, playerId),
        [&] { logLine(QStringLiteral("Created new TX Spread progress for player ") + playerId); });
    setProgress(co_await std::move(loading));
}

QCoro::Task<bool> TXSpreadService::initializeForPlayer(QString playerId, EventType eventType)
{
    emit statusChanged();
    logLine(QStringLiteral("Initializing TX Spread for player %1, event: %2").arg(playerId, valueName(eventType)));
    try {
        auto loading = createOrLoadProgress(playerId, eventType);
        co_await std::move(loading);
        logLine(QStringLiteral("TX Spread initialized successfully"));
        emit statusChanged();
        co_return true;
    } catch (const std::exception &e) {
        logLine(QStringLiteral("Failed to initialize TX Spread: ") + errorText(e));
        emit statusChanged();
        co_return false;
    }
}

// The checks throw into the function's own catch, so a refused start and a failed write take the
// same way out: a log line and false.
QCoro::Task<bool> TXSpreadService::startSession(QString scoringSessionId, TXSpreadStage stage)
{
    try {
        if (!m_progress)
            throw std::runtime_error("TX Spread not initialized");
        if (!m_progress->isStageUnlocked(stage))
            throw std::runtime_error(
                QStringLiteral("Stage %1 is not unlocked").arg(TXSpreadStageExtension::displayName(stage)).toStdString());
        const TXSpreadSession attempt =
            TXSpreadSession::create(m_progress->eventType, m_progress->playerId, scoringSessionId, stage);
        // The row is written before anything in memory changes. If the write throws, the previous
        // attempt, its shots and its group are still in place.
        auto storing = m_store.insert(attempt);
        co_await std::move(storing);
        // The old shots go before the new attempt is published, so a listener on sessionChanged
        // does not find the new attempt together with the previous group.
        m_shots.clear();
        measureGroup();
        setSession(attempt);
        setActive(true);
        logLine(QStringLiteral("Started TX Spread session: %1 (threshold: %2mm)")
                    .arg(attempt.id, fixedText(attempt.spreadThreshold, 1)));
        emit statusChanged();
        co_return true;
    } catch (const std::exception &e) {
        logLine(QStringLiteral("Failed to start TX Spread session: ") + errorText(e));
        co_return false;
    }
}

QCoro::Task<TXSpreadShotResult> TXSpreadService::processShot(Shot shot)
{
    // The turn is held in this frame across the awaits below. Without it, a second shot arriving
    // during the first one's write would start from the same totalShots and overwrite the first.
    SerialQueue::Turn turn = co_await m_queue.turn();
    try {
        auto counting = countShot(shot);
        co_return co_await std::move(counting);
    } catch (const std::exception &e) {
        logLine(QStringLiteral("Failed to process shot: ") + errorText(e));
        // A result made by countShot has shotInSeries of at least 1, so a 0 there tells a caller
        // that the shot gave no result.
        co_return TXSpreadShotResult{};
    }
}

QCoro::Task<TXSpreadShotResult> TXSpreadService::countShot(Shot shot)
{
    if (!m_session)
        throw std::runtime_error("No active TX Spread session");
    if (sessionEnded())
        throw std::runtime_error("the attempt has ended; the shot is not counted");
    const TXSpreadSession attempt = *m_session; // a copy: the held one is replaced below
    // n is the number of shots before this one. With n = 19 the shot is number 10 of series index
    // 1; with n = 20 it is number 1 of series index 2.
    const int n = attempt.totalShots;
    TXSpreadShotResult result;
    result.seriesIndex = n / kSeriesShots;
    result.shotInSeries = n % kSeriesShots + 1;
    result.threshold = attempt.spreadThreshold;

    // The shot is judged on a local copy, so m_shots stays as it was if measuring or storing
    // throws. The spread covers all shots of the attempt, not just the running series.
    QList<Shot> shots = m_shots;
    shots.append(shot);
    result.currentSpread = GroupAnalysis::calculateGroupSize(shots, false);
    // Landing on the limit is allowed. With a limit of 20 mm, a computed 20.0000000001 still
    // passes, while 20.01 is a breach.
    result.exceededThreshold = result.currentSpread > attempt.spreadThreshold + kLimitTolerance;
    // A breach ends the attempt before anything is stored: whatever fails below, no later shot
    // and no completion can count for it again.
    if (result.exceededThreshold)
        m_endedAttemptId = attempt.id;

    TXSpreadSessionChanges counted;
    counted.totalShots = n + 1;
    // Appends to a copy of the score list, since attempt is const and has to keep the state before
    // the shot.
    counted.shotScores = QList<double>(attempt.shotScores) << shot.decimalScore;
    TXSpreadSession updated = attempt.copyWith(counted);
    try {
        auto storing = m_store.updateAttempt(updated);
        co_await std::move(storing);
    } catch (const std::exception &e) {
        // A shot within the limit whose write fails is given up here, before m_shots and the
        // session change, so memory does not count it. A breach carries on, because the attempt is
        // already marked ended and the loss still has to be recorded.
        if (!result.exceededThreshold)
            throw;
        logLine(QStringLiteral("Failed to store the breaching shot: ") + errorText(e));
    }
    // The group is brought up to date before the session is published, so listeners on
    // sessionChanged read a group that includes this shot.
    m_shots = shots;
    measureGroup();
    setSession(updated);

    if (result.exceededThreshold) {
        result.sessionEnded = true;
        logLine(QStringLiteral("GAME OVER! Spread %1mm > %2mm")
                    .arg(fixedText(result.currentSpread, 1), fixedText(attempt.spreadThreshold, 1)));
        TXSpreadSessionChanges failed;
        // The stored index counts from 0, as in the result, while the reason text below adds 1 for
        // the reader.
        failed.failedSeriesIndex = result.seriesIndex;
        failed.failedAtShot = result.shotInSeries;
        updated = updated.copyWith(failed);
        setSession(updated);
        const QString reason = QStringLiteral("Spread exceeded threshold at Series %1, Shot %2 (%3mm > %4mm)")
                                   .arg(result.seriesIndex + 1)
                                   .arg(result.shotInSeries)
                                   .arg(fixedText(result.currentSpread, 1), fixedText(attempt.spreadThreshold, 1));
        // These writes have their own try. An exception passing on to processShot would be
        // answered with the all-zero result, and the caller would not learn of the breach.
        try {
            auto storing = m_store.updateAttempt(updated);
            co_await std::move(storing);
            auto ending = endSession(false, reason);
            co_await std::move(ending);
        } catch (const std::exception &e) {
            // The breach stands and is shown; what could not be stored is in the log.
            logLine(QStringLiteral("Failed to end session: ") + errorText(e));
        }
        co_return result;
    }
    // A breach has returned above, so a tenth shot that gets here closes a passed series. The
    // sixtieth shot closes its series in the same way but does not end the attempt; that takes a
    // separate call of completeSession.
    if (result.shotInSeries == kSeriesShots) {
        auto closing = closeSeries(result.currentSpread);
        co_await std::move(closing);
        result.seriesComplete = true;
        result.seriesPassed = true;
    }
    co_return result;
}

// groupSize is the group of all shots so far, so the entry added for the third series covers 30
// shots, not 10. The result is always true, because countShot calls this just for a shot within
// the limit. The record is stored first and published after, so a failed write leaves the held
// session without the new entry.
QCoro::Task<> TXSpreadService::closeSeries(double groupSize)
{
    if (!m_session)
        co_return;
    const TXSpreadSession attempt = *m_session;
    TXSpreadSessionChanges changes;
    changes.seriesSpreads = QList<double>(attempt.seriesSpreads) << groupSize;
    changes.seriesResults = QList<bool>(attempt.seriesResults) << true;
    // Both counts are taken afresh from the extended list instead of being incremented, which
    // keeps them in step with it.
    changes.seriesPassed = int(changes.seriesResults->count(true));
    changes.seriesFailed = int(changes.seriesResults->count(false));
    const TXSpreadSession updated = attempt.copyWith(changes);
    auto storing = m_store.updateAttempt(updated);
    co_await std::move(storing);
    setSession(updated);
    logLine(QStringLiteral("Series %1/6 completed: spread=%2mm, threshold=%3mm, passed=%4, failed=%5")
                .arg(updated.seriesResults.size())
                .arg(fixedText(groupSize, 1), fixedText(updated.spreadThreshold, 1))
                .arg(updated.seriesPassed)
                .arg(updated.seriesFailed));
}

QCoro::Task<bool> TXSpreadService::completeSession()
{
    // Shares the queue with processShot, so a completion asked for right after the last shot waits
    // until that shot is stored and published. The number of shots is not tested here: the caller
    // has to call this after the sixtieth clean shot.
    SerialQueue::Turn turn = co_await m_queue.turn();
    try {
        if (!m_session)
            throw std::runtime_error("No active TX Spread session");
        if (sessionEnded())
            throw std::runtime_error("the attempt has already ended");
        // Set before the first write, so a shot waiting in the queue is refused afterwards. It
        // stays set if storing fails, and a second call then answers false instead of counting the
        // win twice.
        m_endedAttemptId = m_session->id;
        logLine(QStringLiteral("TX SPREAD SESSION COMPLETION: shots=%1, threshold=%2mm, series spreads=%3")
                    .arg(m_session->totalShots)
                    .arg(fixedText(m_session->spreadThreshold, 1), m_session->toMap().value(QStringLiteral("seriesSpreads")).toString()));
        const QString reason =
            QStringLiteral("All 6 series clean! Threshold: %1mm").arg(fixedText(m_session->spreadThreshold, 1));
        auto ending = endSession(true, reason);
        co_await std::move(ending);
        co_return true;
    } catch (const std::exception &e) {
        logLine(QStringLiteral("Failed to complete session: ") + errorText(e));
        co_return false;
    }
}

// Works in a fixed order: store the ended attempt, publish it, work out the ladder step, store the
// new progress, publish it, read it back. A throw at any step skips the rest, so progress is not
// moved for an attempt whose end could not be written. Callers mark the attempt as ended
// beforehand and catch what is thrown here.
QCoro::Task<> TXSpreadService::endSession(bool success, QString reason)
{
    if (!m_session || !m_progress)
        co_return;
    const QDateTime now = Clock::instance().now();
    // Copies, because other calls can replace the held session and progress while this coroutine
    // waits for the store.
    const TXSpreadSession attempt = *m_session;
    const TXSpreadProgress progress = *m_progress;
    // Progress can be loaded for another player or event while an attempt is still held. Checking
    // before the first write keeps this result off the wrong ladder.
    if (progress.playerId != attempt.playerId || progress.eventType != attempt.eventType)
        throw std::runtime_error("the progress held is not the attempt's player's and event's");

    TXSpreadSessionChanges ending;
    ending.isSuccess = success;
    ending.endTime = now;
    // Uses the same now as endTime, so start plus duration gives the end exactly; 25 minutes are
    // stored as 1500000 ms.
    ending.duration = std::chrono::milliseconds(attempt.startTime.msecsTo(now));
    // Just a loss keeps its reason in the record; the text passed for a win is not stored.
    if (!success)
        ending.failureReason = reason;
    const TXSpreadSession ended = attempt.copyWith(ending);
    auto storingAttempt = m_store.updateAttempt(ended);
    co_await std::move(storingAttempt);
    // Published with its end, so that what is made of it (a certificate) carries its duration.
    setSession(ended);

    const LadderStep<TXSpreadStage> step = ladderStep(progress, attempt.stage, success, now);
    TXSpreadProgressChanges changes;
    // The ladder step fills the part of the changes that is common to staged programmes. Assigning
    // through the base reference copies that part alone, and lastPlayed is added to the derived
    // part afterwards.
    static_cast<StageProgressChanges<TXSpreadStage> &>(changes) = step.changes;
    changes.lastPlayed = now;
    const TXSpreadProgress updated = progress.copyWith(changes);
    if (step.newBest) {
        logLine(QStringLiteral("NEW PERSONAL BEST! Stage: %1, Streak: %2")
                    .arg(TXSpreadStageExtension::displayName(attempt.stage))
                    .arg(updated.getBestStreakForStage(attempt.stage)));
    }
    if (step.advanced)
        logLine(QStringLiteral("STAGE ADVANCEMENT! ") + TXSpreadStageExtension::displayName(updated.currentStage));
    auto storingProgress = m_store.updateProgress(updated);
    co_await std::move(storingProgress);
    // Set after the progress is stored and before it is published, so a listener on
    // progressChanged finds the outcome that belongs to it. The streak comes from the progress
    // before this end, because the updated one no longer tells what a loss has cost.
    m_lastOutcome = TXSpreadOutcome{success, attempt.stage, progress.currentStreak, step.advanced};
    setProgress(updated);

    auto reading = m_store.getProgress<TXSpreadProgress>(updated.playerId, updated.eventType);
    const std::optional<TXSpreadProgress> stored = co_await std::move(reading);
    // A missing row is passed as a null pointer. The new progress is already published here, so a
    // failed comparison changes the answer and the log but does not bring the earlier progress
    // back.
    verifyReadBack<TXSpreadStage>(stored ? &*stored : nullptr, updated, logLine);
    logLine(QStringLiteral("DB VERIFICATION PASSED: stage=%1, streak=%2").arg(valueName(updated.currentStage)).arg(updated.currentStreak));
    logLine(QStringLiteral("TX Spread session ended: %1 (sessions: %2, wins: %3, losses: %4)")
                .arg(success ? QStringLiteral("SUCCESS") : QStringLiteral("FAILURE"))
                .arg(updated.totalSessions)
                .arg(updated.totalWins)
                .arg(updated.totalLosses));
    emit statusChanged();
}

// Takes the attempt and progress by value, so clearing or replacing the held ones while
// certificates are being stored does not affect them. A short or lost attempt is an ordinary
// answer of none with a log line, and so is a failure while issuing.
QCoro::Task<std::optional<TXTrainerCertificate>> TXSpreadService::generateCertificate(TXSpreadSession attempt,
                                                                                      TXSpreadProgress progress,
                                                                                      std::optional<QString> photoPath)
{
    try {
        if (attempt.totalShots < kAttemptShots) {
            logLine(QStringLiteral("No certificate - incomplete session (%1/60 shots)").arg(attempt.totalShots));
            co_return std::nullopt;
        }
        if (!attempt.isSuccess) {
            logLine(QStringLiteral("No certificate - session not successful"));
            co_return std::nullopt;
        }
        const CertificateHolder holder{progress.playerId, attempt.eventType, photoPath};
        const JourneyDates journey = journeyDatesOf(progress.stageUnlockedAt);
        const CertificateAttempt achieved{attempt.seriesPassed, attempt.totalShots, attempt.spreadThreshold,
                                          attempt.duration};
        // The certificates are given as functions, so one is built just when its function is
        // called; certificateDue picks from the attempt's stage and the progress. The lambdas
        // refer to holder, journey and achieved in this frame, so the issuing has to be awaited
        // before the function returns.
        const EarnedCertificates earned{
            .olympic = [&] { return TXSpreadCertificates::olympicCompletion(holder, journey, attempt.spreadThreshold); },
            .stage = [&] { return TXSpreadCertificates::stageCompletion(holder, attempt.stage, achieved); },
            .championUnlock = [&] { return TXSpreadCertificates::championUnlock(holder, journey, achieved); },
            .olympicLine = QStringLiteral("OLYMPIC GROUPER CERTIFICATE GENERATED!"),
            .stageLine = QStringLiteral("Stage completion certificate saved: ") + TXSpreadStageExtension::displayName(attempt.stage)};
        auto issuing = issueCertificates(m_store, certificateDue(attempt.stage, progress), earned, logLine);
        co_return co_await std::move(issuing);
    } catch (const std::exception &e) {
        logLine(QStringLiteral("Failed to generate certificate: ") + errorText(e));
        co_return std::nullopt;
    }
}

// The shots go first and the group is measured again, which gives size 0 and no centre before the
// session is announced as gone. The last outcome and the ended id are kept; with no session held,
// sessionEnded() answers false all the same.
void TXSpreadService::clearSession()
{
    m_shots.clear();
    measureGroup();
    setSession(std::nullopt);
    setActive(false);
}

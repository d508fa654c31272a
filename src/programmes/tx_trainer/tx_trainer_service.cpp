// The TX Trainer's live state: progress, the current attempt, judging, the ladder and certificates.

#include "programmes/tx_trainer/tx_trainer_service.h"

#include "core/clock.h"
#include "core/text_format.h"
#include "data/programme_store.h"
#include "programmes/shared/log_category.h"
#include "programmes/tx_trainer/tx_trainer_certificates.h"
#include "rules/decimal_total.h"

#include <cmath>
#include <stdexcept>

namespace {

const QString kTag = QStringLiteral("TXTrainerService");
const QString kPerfect = QStringLiteral("Perfect session completed");
// This text and the next are also what endedInRow looks for in a stored row. Changing either
// wording would make losses already stored under the old one read as attempts that are still open.
const QString kWithFailures = QStringLiteral("Session completed with failures");
const QString kTimeExpired = QStringLiteral("Timer expired with unfired shots");

void logLine(const QString &line)
{
    logProgrammeDiagnostic(kTag, line);
}

// Decodes as UTF-8, which matches the toStdString used for messages thrown here, so a stage name
// in such a message survives the round trip.
QString errorText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// An attempt whose row says it has ended: won, or ended as a loss (an ended loss carries the
// reason of its end, which a later judgement never writes over).
bool endedInRow(const TXTrainerSession &attempt)
{
    // While shots are being judged, failureReason may hold a text such as "Shot 12: 9.8 < 10.0".
    // That matches neither constant, so an attempt with failed shots stays open until endSession
    // writes one of them.
    return attempt.isSuccess || attempt.failureReason == kWithFailures || attempt.failureReason == kTimeExpired;
}

// The score a single shot must reach. Where the stage and event have champion criteria their
// per-shot minimum decides; otherwise the attempt's own threshold does.
double thresholdOf(const TXTrainerSession &attempt)
{
    if (const auto criteria = TXTrainerStageExtension::getChampionCriteria(attempt.stage, attempt.eventType))
        return criteria->minPerShot;
    return attempt.scoreThreshold();
}

// The answer for a shot that could not be judged or stored. Score and threshold stay empty and
// showFailureDialog stays false. The sessionEnded flag is only part of the answer: the held
// attempt is not ended by it.
TXTrainerShotResult errorResult(const QString &error)
{
    TXTrainerShotResult result;
    result.sessionEnded = true;
    result.message = QStringLiteral("Error processing shot: ") + error;
    return result;
}

// Clean shots, and at champion a total that reaches the event's minimum.
bool attemptSucceeded(const TXTrainerSession &attempt)
{
    // An attempt without a shot has no failures either, so the count is checked too: ending it at
    // once is a loss, not a win.
    const bool clean = attempt.failedShots == 0 && attempt.totalShots > 0;
    const auto criteria = TXTrainerStageExtension::getChampionCriteria(attempt.stage, attempt.eventType);
    if (!clean || !criteria)
        return clean;
    // Scores carry one decimal: the total is compared as it is shown (40 x 10.5 + 20 x 10.6 is
    // 632.0, not the 631.99999 the binary sum gives).
    const double total =
        DecimalTotal::sum(attempt.shotScores, [&](double score) { return criteria->decimalScoring ? score : std::floor(score); });
    // Reaching the minimum exactly is enough. Without decimal scoring each score was cut to its
    // whole ring before summing, so a 10.9 adds 10.
    return total >= criteria->minTotal;
}

} // namespace

TXTrainerService::TXTrainerService(ProgrammeStore &store, QObject *parent) : QObject(parent), m_store(store) {}

TXTrainerService::~TXTrainerService() = default;

std::optional<TXTrainerStage> TXTrainerService::currentStage() const
{
    if (!m_progress)
        return std::nullopt;
    return m_progress->currentStage;
}

// Either sign is enough. The remembered id covers an attempt ended by this object, the row covers
// one ended earlier and loaded again by restoreSessionState.
bool TXTrainerService::sessionEnded() const
{
    return m_session && (m_session->id == m_endedAttemptId || endedInRow(*m_session));
}

void TXTrainerService::setProgress(std::optional<TXTrainerProgress> progress)
{
    // Replaced whole even when equal: equality compares only the standing, not the totals.
    const bool differs = !(m_progress.has_value() == progress.has_value()
                           && (!m_progress || (*m_progress == *progress && m_progress->toMap() == progress->toMap())));
    // The comparison has to come before this move, because `progress` is not usable for it
    // afterwards. The signal comes after it, so a slot that calls progress() reads the new record.
    m_progress = std::move(progress);
    if (differs)
        emit progressChanged();
}

void TXTrainerService::setSession(std::optional<TXTrainerSession> session)
{
    // Compared before the move, as in setProgress, and signalled after it; setting an equal
    // attempt again stays silent.
    const bool differs = m_session != session;
    m_session = std::move(session);
    if (differs)
        emit sessionChanged();
}

void TXTrainerService::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged();
}

// Reads the progress row or creates it, and publishes only at the very end. Until then the
// previously held progress stays visible, and an exception on the way leaves it to
// initializeForPlayer to drop it.
QCoro::Task<> TXTrainerService::createOrLoadProgress(QString playerId, EventType eventType)
{
    auto reading = m_store.getProgress<TXTrainerProgress>(playerId, eventType);
    std::optional<TXTrainerProgress> stored = co_await std::move(reading);
    if (!stored) {
        // Only a missing row gets a fresh record, and the insert never replaces: a row stored in
        // the meantime wins and is read instead.
        const TXTrainerProgress fresh = TXTrainerProgress::newPlayer(eventType, playerId);
        auto creating = m_store.createProgress(fresh);
        if (co_await std::move(creating)) {
            logLine(QStringLiteral("Created new TX Trainer progress for player ") + playerId);
            stored = fresh;
        } else {
            // The insert was refused because a row is already there, so that row is read. If it is
            // still not found, the load fails rather than publishing an empty progress as if it
            // had succeeded.
            auto rereading = m_store.getProgress<TXTrainerProgress>(playerId, eventType);
            stored = co_await std::move(rereading);
            if (!stored)
                throw std::runtime_error("progress row neither created nor found");
        }
    }
    setProgress(std::move(stored));
}

// Emits statusChanged at the start and again at the end, whether the load worked or not. It takes
// no turn in the queue and does not touch the held attempt, so progress and attempt can belong to
// different players for a while; endSession checks for that before it writes.
QCoro::Task<bool> TXTrainerService::initializeForPlayer(QString playerId, EventType eventType)
{
    emit statusChanged();
    logLine(QStringLiteral("Initializing TX Trainer for player %1, event: %2").arg(playerId, textForm(eventType)));
    try {
        auto loading = createOrLoadProgress(playerId, eventType);
        co_await std::move(loading);
        logLine(QStringLiteral("TX Trainer initialized successfully"));
        emit statusChanged();
        co_return true;
    } catch (const std::exception &e) {
        logLine(QStringLiteral("Failed to initialize TX Trainer: ") + errorText(e));
        // Whatever was held before belongs to another load, perhaps another player's.
        setProgress(std::nullopt);
        emit statusChanged();
        co_return false;
    }
}

QCoro::Task<bool> TXTrainerService::startSession(QString scoringSessionId, TXTrainerStage stage)
{
    try {
        // The exceptions thrown here are caught at the end of this same function: each is logged
        // and becomes the answer false.
        if (!m_progress)
            throw std::runtime_error("TX Trainer not initialized");
        if (!m_progress->isStageUnlocked(stage))
            throw std::runtime_error(
                QStringLiteral("Stage %1 is not unlocked").arg(TXTrainerStageExtension::displayName(stage)).toStdString());
        // Player and event are taken from the held progress, which is what lets the later check in
        // endSession match.
        const TXTrainerSession attempt =
            TXTrainerSession::create(m_progress->eventType, m_progress->playerId, scoringSessionId, stage);
        auto storing = m_store.insert(attempt);
        co_await std::move(storing);
        // Reached only once the row is stored; a failed insert jumps to the handler and the
        // earlier attempt stays current. The attempt is set before the active flag, so a slot on
        // activeChanged already finds it.
        setSession(attempt);
        setActive(true);
        logLine(QStringLiteral("Started TX Trainer session: ") + attempt.id);
        emit statusChanged();
        co_return true;
    } catch (const std::exception &e) {
        logLine(QStringLiteral("Failed to start TX Trainer session: ") + errorText(e));
        co_return false;
    }
}

QCoro::Task<TXTrainerShotResult> TXTrainerService::processShot(Shot shot, QString scoringSessionId)
{
    // `turn` is a local of the coroutine and lives until judge has answered. Judging therefore
    // covers reading the held attempt, storing it and replacing it as one step; without the turn,
    // two shots could start from the same counts and one would be lost.
    SerialQueue::Turn turn = co_await m_queue.turn();
    auto judging = judge(shot, scoringSessionId);
    co_return co_await std::move(judging);
}

// Must run while the caller holds the queue's turn. Failures come back as an errorResult, never as
// an exception derived from std::exception.
QCoro::Task<TXTrainerShotResult> TXTrainerService::judge(Shot shot, QString scoringSessionId)
{
    try {
        // An empty scoring session id skips the match check and judges against whatever attempt is
        // held.
        if (!m_session || (!scoringSessionId.isEmpty() && m_session->sessionId != scoringSessionId))
            throw std::runtime_error("No active TX Trainer session");
        const TXTrainerSession attempt = *m_session; // a copy: the held one is replaced below
        const double threshold = thresholdOf(attempt);
        const double score = shot.decimalScore;
        // A score equal to the threshold passes, so 10.0 against 10.0 is good. A NaN score counts
        // as a failed shot.
        const bool passed = !std::isnan(score) && score >= threshold;

        TXTrainerShotResult result;
        result.passed = passed;
        result.score = score;
        result.threshold = threshold;
        if (sessionEnded()) {
            // The outcome stands: the shot is shown against the threshold but not added.
            result.message = QStringLiteral("Attempt already ended");
            // sessionEnded and showFailureDialog are left false here, so a late shot does not
            // announce the end a second time.
            co_return result;
        }

        const int n = attempt.totalShots + 1;
        // Everything is worked out from the copy, and both lists grow by one so that they stay
        // parallel. With 11 shots held, 10 passed and 1 failed, a 9.8 against 10.0 gives 12 shots,
        // 10 passed, 2 failed and the reason "Shot 12: 9.8 < 10.0".
        TXTrainerSessionChanges changes;
        changes.totalShots = n;
        changes.successfulShots = attempt.successfulShots + (passed ? 1 : 0);
        changes.failedShots = attempt.failedShots + (passed ? 0 : 1);
        changes.shotScores = QList<double>(attempt.shotScores) << score;
        changes.shotResults = QList<bool>(attempt.shotResults) << passed;
        if (!passed)
            changes.failureReason = QStringLiteral("Shot %1: %2 < %3").arg(n).arg(fixedText(score, 1), fixedText(threshold, 1));
        const TXTrainerSession updated = attempt.copyWith(changes);
        // Stored before it is published. If the write throws, the held attempt keeps its old
        // counts without this shot and the caller gets an error answer.
        auto storing = m_store.updateAttempt(updated);
        co_await std::move(storing);
        setSession(updated);

        if (passed)
            co_return result;
        // The first failure only tells the caller to end the attempt; nothing is ended here. Shots
        // judged before completeSession gets its turn are still added, and further failures take
        // the other branch, so the dialog is asked for once.
        if (*changes.failedShots == 1) {
            result.sessionEnded = true;
            result.showFailureDialog = true;
            result.message = attempt.stage == TXTrainerStage::champion
                                 ? QStringLiteral("Shot failed Champion per-shot requirement")
                                 : QStringLiteral("Shot failed to meet threshold");
        } else {
            result.message = QStringLiteral("Additional failed shot");
        }
        co_return result;
    } catch (const std::exception &e) {
        co_return errorResult(errorText(e));
    }
}

QCoro::Task<bool> TXTrainerService::completeSession()
{
    SerialQueue::Turn turn = co_await m_queue.turn();
    try {
        if (!m_session)
            throw std::runtime_error("No active TX Trainer session");
        // A repeated call answers the outcome already recorded, which is false for an attempt that
        // ran out of time.
        if (sessionEnded())
            co_return m_session->isSuccess;
        // Decided after the turn was granted, so shots queued earlier are already in the held
        // attempt.
        const bool success = attemptSucceeded(*m_session);
        auto ending = endSession(success, success ? kPerfect : kWithFailures);
        co_await std::move(ending);
        co_return success;
    } catch (const std::exception &) {
        // Logged by endSession where it failed; no attempt is no error worth a line.
        co_return false;
    }
}

// Ends the attempt as a loss whatever its shots so far, even when all of them passed. True means
// that this call ended it.
QCoro::Task<bool> TXTrainerService::expireSession()
{
    SerialQueue::Turn turn = co_await m_queue.turn();
    try {
        if (!m_session || sessionEnded())
            co_return false;
        auto ending = endSession(false, kTimeExpired);
        co_await std::move(ending);
        co_return true;
    } catch (const std::exception &) {
        co_return false;
    }
}

// Writes the attempt first, then the progress, and publishes each after its own write. Must run
// inside the queue's turn, which completeSession and expireSession hold when they call it.
QCoro::Task<> TXTrainerService::endSession(bool success, QString reason)
{
    if (!m_session || !m_progress)
        co_return;
    try {
        // One reading of the clock serves the attempt's end, the best streak date, the unlock date
        // and the progress update, so they agree to the millisecond.
        const QDateTime now = Clock::instance().now();
        // Copies: the held records are replaced while this runs.
        const TXTrainerSession attempt = *m_session;
        const TXTrainerProgress progress = *m_progress;
        const TXTrainerStage stage = attempt.stage;
        // Checked before the first write, because otherwise the win or loss would be counted on
        // another player's or event's ladder.
        if (progress.playerId != attempt.playerId || progress.eventType != attempt.eventType)
            throw std::runtime_error("the progress held is not the attempt's player's and event's");

        TXTrainerSessionChanges ending;
        ending.isSuccess = success;
        ending.endTime = now;
        ending.duration = std::chrono::milliseconds(attempt.startTime.msecsTo(now));
        if (!success)
            ending.failureReason = reason;
        const TXTrainerSession ended = attempt.copyWith(ending);
        auto storingAttempt = m_store.updateAttempt(ended);
        co_await std::move(storingAttempt);
        // From here the attempt counts as ended, even if the progress write below throws, so a
        // further call does not end it a second time.
        m_endedAttemptId = ended.id;
        // Slots on sessionChanged run now, before the ladder has moved: they still see the old
        // progress and the previous lastOutcome.
        setSession(ended);

        TXTrainerOutcome outcome{success, stage, progress.currentStreak, false};
        TXTrainerProgressChanges changes;
        changes.totalSessions = progress.totalSessions + 1;
        changes.updatedAt = now;
        if (success) {
            // Whole copies of the per-stage tables, since the changes replace each table as a
            // unit; the entries of the other stages have to be carried along.
            StageCounts<TXTrainerStage> wins = progress.stageWins;
            wins[stage] = progress.getWinsForStage(stage) + 1;
            StageCounts<TXTrainerStage> best = progress.bestStreakPerStage;
            StageDates<TXTrainerStage> bestDates = progress.bestStreakAchievedAt;
            StageDates<TXTrainerStage> unlocked = progress.stageUnlockedAt;
            const int streak = progress.currentStreak + 1;
            const int bestBefore = progress.getBestStreakForStage(stage);
            // Only a longer streak counts. Equalling the best keeps the date on which it was first
            // reached.
            if (streak > bestBefore) {
                best[stage] = streak;
                bestDates[stage] = now;
                logLine(QStringLiteral("🏆 NEW PERSONAL BEST! Stage: %1, Streak: %2 (was: %3)")
                            .arg(TXTrainerStageExtension::displayName(stage))
                            .arg(streak)
                            .arg(bestBefore));
            }
            const auto next = TXTrainerStageExtension::nextStage(stage);
            // Three conditions: the streak is long enough, the attempt was shot at the player's
            // current stage, and there is a stage above. With 5 wins required and a streak of 4,
            // this win makes 5, the next stage opens and the streak restarts at 0. At a stage with
            // nothing above it the streak simply goes on growing.
            outcome.advanced = streak >= TXTrainerStageExtension::requiredWins(stage) && progress.currentStage == stage
                               && next.has_value();
            if (outcome.advanced) {
                changes.currentStage = *next;
                changes.currentStreak = 0;
                unlocked[*next] = now;
            } else {
                changes.currentStreak = streak;
            }
            changes.totalWins = progress.totalWins + 1;
            changes.stageWins = wins;
            changes.stageUnlockedAt = unlocked;
            changes.bestStreakPerStage = best;
            changes.bestStreakAchievedAt = bestDates;
        } else {
            // A loss costs only the streak. The current stage, the stage wins and the personal
            // bests are not touched, so a player never moves down the ladder.
            changes.currentStreak = 0;
            changes.totalLosses = progress.totalLosses + 1;
        }
        const TXTrainerProgress updated = progress.copyWith(changes);
        auto storingProgress = m_store.updateProgress(updated);
        co_await std::move(storingProgress);
        // Set before setProgress, so a slot on progressChanged can already read what this end did.
        m_lastOutcome = outcome;
        setProgress(updated);

        // What was written is read back; a difference is reported, but the outcome stands: the
        // attempt and the progress have been written and the shooter is shown what happened.
        auto reading = m_store.getProgress<TXTrainerProgress>(updated.playerId, updated.eventType);
        const auto stored = co_await std::move(reading);
        QStringList differences;
        if (!stored) {
            differences << QStringLiteral("read-back returned null after write");
        } else {
            // Collects a readable note for each value that differs, in text form so that stages
            // and numbers share one comparison.
            auto compare = [&differences](const char *what, const QString &saved, const QString &expected) {
                if (saved != expected)
                    differences << QStringLiteral("%1: saved=%2, expected=%3").arg(QLatin1String(what), saved, expected);
            };
            compare("stage", valueName(stored->currentStage), valueName(updated.currentStage));
            compare("streak", QString::number(stored->currentStreak), QString::number(updated.currentStreak));
            compare("totalWins", QString::number(stored->totalWins), QString::number(updated.totalWins));
            compare("totalLosses", QString::number(stored->totalLosses), QString::number(updated.totalLosses));
        }
        if (!differences.isEmpty())
            logLine(QStringLiteral("DB verification failed: ") + differences.join(QStringLiteral("; ")));
        emit statusChanged();
    } catch (const std::exception &e) {
        logLine(QStringLiteral("Failed to end session: ") + errorText(e));
        // Passed on so that completeSession and expireSession answer false instead of reporting an
        // end that was not fully stored.
        throw;
    }
}

// Expects the attempt as ended and the progress as it stands after that end, since the win just
// shot must already be in the counts compared below.
QCoro::Task<std::optional<TXTrainerCertificate>> TXTrainerService::generateCertificate(TXTrainerSession attempt,
                                                                                       TXTrainerProgress progress,
                                                                                       std::optional<QString> photoPath)
{
    try {
        // completeSession asks for no particular number of shots, so the full match length is
        // checked here.
        if (attempt.totalShots < kAttemptShots) {
            logLine(QStringLiteral("No certificate - incomplete session (%1/60 shots)").arg(attempt.totalShots));
            co_return std::nullopt;
        }
        if (!attempt.isSuccess || attempt.isPracticeMode) {
            logLine(QStringLiteral("No certificate - session not successful or is practice mode"));
            co_return std::nullopt;
        }
        const CertificateHolder holder{progress.playerId, attempt.eventType, photoPath};
        const double championThreshold =
            TXTrainerStageExtension::getScoreThreshold(TXTrainerStage::champion, attempt.eventType);
        if (attempt.stage == TXTrainerStage::champion) {
            // Champion is measured by the streak, which endSession keeps when there is no stage to
            // advance to. Below champion, the win that advances the player has already set the
            // streak to 0, which is why the stage's wins are compared there instead.
            if (progress.currentStreak < TXTrainerStageExtension::requiredWins(TXTrainerStage::champion))
                co_return std::nullopt;
            const TXTrainerCertificate olympic =
                TXTrainerCertificates::olympicCompletion(holder, progress.stageUnlockedAt, championThreshold);
            auto storing = m_store.insertCertificate(olympic);
            co_await std::move(storing);
            logLine(QStringLiteral("🏆 OLYMPIC CERTIFICATE GENERATED and saved!"));
            co_return olympic;
        }
        const int wins = progress.getWinsForStage(attempt.stage);
        const int required = TXTrainerStageExtension::requiredWins(attempt.stage);
        // Equality, not "at least": with 5 required, the fourth win earns nothing, the fifth earns
        // the certificate and the sixth does not earn it again.
        if (wins != required) {
            logLine(QStringLiteral("Stage progress: %1/%2 (no certificate)").arg(wins).arg(required));
            co_return std::nullopt;
        }
        const CertificateAttempt achieved{attempt.successfulShots, attempt.totalShots, attempt.scoreThreshold(),
                                          attempt.duration};
        const TXTrainerCertificate stageCertificate = TXTrainerCertificates::stageCompletion(holder, attempt.stage, achieved);
        auto storing = m_store.insertCertificate(stageCertificate);
        co_await std::move(storing);
        logLine(QStringLiteral("✅ Stage completion certificate saved: ") + TXTrainerStageExtension::displayName(attempt.stage));
        // Completing pro stores a second certificate with the same shots and duration but the
        // champion threshold in place of pro's. Only the stage certificate is returned; the other
        // is found through getCertificates.
        if (attempt.stage == TXTrainerStage::pro) {
            CertificateAttempt unlock = achieved;
            unlock.threshold = championThreshold;
            auto storingUnlock = m_store.insertCertificate(
                TXTrainerCertificates::championUnlock(holder, progress.stageUnlockedAt, unlock));
            co_await std::move(storingUnlock);
            logLine(QStringLiteral("⭐ Champion Unlock certificate also saved!"));
        }
        co_return stageCertificate;
    } catch (const std::exception &e) {
        logLine(QStringLiteral("Failed to generate certificate: ") + errorText(e));
        co_return std::nullopt;
    }
}

QCoro::Task<> TXTrainerService::restoreSessionState(QString scoringSessionId)
{
    try {
        const QString id = TXTrainerSession::attemptId(scoringSessionId);
        logLine(QStringLiteral("Restoring TX Trainer session: ") + id);
        auto reading = m_store.getAttempt<TXTrainerSession>(id);
        const std::optional<TXTrainerSession> attempt = co_await std::move(reading);
        if (!attempt) {
            logLine(QStringLiteral("No TX Trainer session found for: ") + id);
            co_return;
        }
        // The progress is loaded for the player and event named in the attempt's row, replacing
        // whatever progress was held, and the attempt is published only after that succeeded.
        auto loading = initializeForPlayer(attempt->playerId, attempt->eventType);
        if (!co_await std::move(loading)) {
            // Without its player's progress the attempt could not be ended: it is not made current.
            logLine(QStringLiteral("Failed to restore TX Trainer session: the progress of its player could not be loaded"));
            co_return;
        }
        // The restored attempt stays current: loading the progress never swaps in another one.
        setSession(attempt);
        // Set even when the restored attempt had already ended; sessionEnded recognises that from
        // the row, so it is not judged or ended again.
        setActive(true);
        logLine(QStringLiteral("TX Trainer session restored successfully"));
    } catch (const std::exception &e) {
        logLine(QStringLiteral("Failed to restore TX Trainer session: ") + errorText(e));
    }
}

// The progress, the last outcome and the remembered id of the ended attempt all stay. Slots on
// sessionChanged run while isActive still answers true.
void TXTrainerService::clearSession()
{
    setSession(std::nullopt);
    setActive(false);
}

QCoro::Task<QList<TXTrainerCertificate>> TXTrainerService::getCertificates()
{
    // The list depends on the held progress for its player and event; before a successful load it
    // is empty, just as it is after a failed read.
    if (!m_progress)
        co_return {};
    try {
        auto reading = m_store.getCertificates(m_progress->playerId, m_progress->eventType);
        co_return co_await std::move(reading);
    } catch (const std::exception &e) {
        logLine(QStringLiteral("Failed to get certificates: ") + errorText(e));
        co_return {};
    }
}

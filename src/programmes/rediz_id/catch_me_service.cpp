// The Rediz Id programme's live state: progress, the attempt with its virtual shots, counting,
// the ladder and certificates.

#include "programmes/rediz_id/catch_me_service.h"

#include "core/clock.h"
#include "core/text_format.h"
#include "data/programme_store.h"
#include "programmes/shared/certificate_issuing.h"
#include "core/random_source.h"
#include "programmes/shared/log_category.h"
#include "programmes/shared/progress_loading.h"
#include "programmes/shared/stage_ladder.h"
#include "rules/target_scorer.h"
#include "programmes/rediz_id/catch_me_certificates.h"
#include "rules/decimal_total.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// The tag put on every diagnostic line this service logs through logLine.
const QString kTag = QStringLiteral("CatchMeService");

void logLine(const QString &line)
{
    logProgrammeDiagnostic(kTag, line);
}

QString errorText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// Only the 10 m air rifle counts in tenths; other events count whole rings. Drawing, counting and
// the elimination limit all ask this function, so they must keep agreeing on it.
bool decimalScoring(EventType event)
{
    return event == EventType::airRifle10m;
}

// The best a shot can score in the event's counting.
double bestShot(EventType event)
{
    return decimalScoring(event) ? 10.9 : 10.0;
}

// What the attempt still lacks, in tenths as the scores are counted: sums of one-decimal scores
// are compared as they are shown, never by their binary remainder.
double deficitOf(const CatchMeSession &attempt)
{
    // A positive result is still missing, zero means the target is met exactly, and a negative one
    // is a lead.
    return DecimalTotal::tenthExact(attempt.targetScore - attempt.combinedTotal());
}

} // namespace

QString CatchMeServiceStatus::toString() const
{
    return QStringLiteral("CatchMeServiceStatus(initialized: %1, message: %2)")
        .arg(initialized ? QStringLiteral("true") : QStringLiteral("false"), message);
}

CatchMeService::CatchMeService(ProgrammeStore &store, RandomSource &random, QObject *parent)
    : QObject(parent), m_store(store), m_random(random)
{
}

CatchMeService::~CatchMeService() = default;

// Empty until a progress has been loaded or created.
std::optional<CatchMeStage> CatchMeService::currentStage() const
{
    if (!m_progress)
        return std::nullopt;
    return m_progress->currentStage;
}

// The member is replaced before the signal goes out, so a slot that reads progress() gets the new
// value. setSession and setStatus keep the same order.
void CatchMeService::setProgress(std::optional<CatchMeProgress> progress)
{
    m_progress = std::move(progress);
    emit progressChanged();
}

void CatchMeService::setSession(std::optional<CatchMeSession> session)
{
    m_session = std::move(session);
    emit sessionChanged();
}

void CatchMeService::setStatus(bool initialized, const QString &message)
{
    m_status = CatchMeServiceStatus{initialized, message};
    emit statusChanged();
}

QCoro::Task<> CatchMeService::createOrLoadProgress(QString playerId, EventType eventType)
{
    // The lambdas hold playerId and eventType by reference. Both are by-value parameters living in
    // this coroutine's frame, which lasts until the await below has finished.
    auto loading = loadOrCreateProgress(
        [&] { return m_store.getProgress<CatchMeProgress>(playerId, eventType); },
        [&](CatchMeProgress fresh) { return m_store.createProgress(std::move(fresh)); },
        CatchMeProgress::newPlayer(eventType, playerId),
        [&] { logLine(QStringLiteral("Created new Rediz Id progress for player ") + playerId); });
    setProgress(co_await std::move(loading));
}

QCoro::Task<bool> CatchMeService::initializeForPlayer(QString playerId, EventType eventType)
{
    setStatus(false, QStringLiteral("Initializing..."));
    try {
        auto loading = createOrLoadProgress(playerId, eventType);
        co_await std::move(loading);
        // The progress can be dereferenced here because createOrLoadProgress either sets it or
        // throws, and a throw goes to the catch below.
        setStatus(true, QStringLiteral("Ready - Stage: ") + CatchMeStageExtension::displayName(m_progress->currentStage));
        co_return true;
    } catch (const std::exception &e) {
        logLine(QStringLiteral("Failed to initialize Rediz Id: ") + errorText(e));
        setStatus(false, QStringLiteral("Initialization failed: ") + errorText(e));
        co_return false;
    }
}

// Works backwards from a wanted score to a position, then scores that position. Each shot takes
// its random numbers in a fixed order (score, radial jitter, angle), so reordering the draws gives
// different shots from the same random sequence.
CatchMeVirtualShots CatchMeService::generateVirtualShots(EventType event, CatchMeStage stage, int count, double target)
{
    const double mean = CatchMeStageExtension::getVirtualShotAvg(stage, event, target);
    const double ring = CatchMeStageExtension::get10Radius(stage, event);
    const std::unique_ptr<TargetScorer> scorer = TargetScorerFactory::createScorer(event);
    const bool decimal = decimalScoring(event);
    CatchMeVirtualShots set;
    for (int i = 0; i < count; ++i) {
        // Tenths events spread evenly around the mean: with mean 9.0 and a draw of 0.75 the score
        // is 9.0 + 1.5 - 1.0 = 9.5. Whole-ring events move by whole steps instead, a draw of 4
        // adding 2 and a draw of 0 taking 2 away. The clamp keeps both within what one shot can
        // score.
        const double drawn = decimal ? std::clamp(mean + 2.0 * m_random.uniform() - 1.0, 1.0, 10.9)
                                     : std::clamp(mean + double(m_random.between(0, 4)) - 2.0, 1.0, 10.0);
        // Each point below 11 lies one ring width further out: a drawn 9.5 lands 1.5 widths from
        // the centre, give or take 0.05 of a width. The clamp keeps a poor draw from leaving the
        // face.
        const double r = std::clamp((11.0 - drawn) * ring + (m_random.uniform() - 0.5) * ring * 0.1, 0.0,
                                    scorer->getOuterRadius());
        const double angle = 2.0 * M_PI * m_random.uniform();
        // The score the face gives the drawn position, as the shot will be scored.
        double verified = std::floor(scorer->getScore(r) * 10.0) / 10.0;
        // Scores are cut, not rounded: 9.87 becomes 9.8, and in a whole-ring event 9. The jitter
        // can move a shot across a ring line, so this score, not the drawn one, goes into the
        // attempt.
        if (!decimal)
            verified = std::floor(verified);
        set.scores.append(verified);
        set.coordinates.append(QPointF(r * std::cos(angle), r * std::sin(angle)));
    }
    return set;
}

// Rebuilds full shots from the positions alone; the scores in the set are not read. The radius is
// scored and cut to tenths just as in generateVirtualShots, and the two must stay alike or the
// shots shown would disagree with the attempt's total.
QList<Shot> CatchMeService::createVirtualShotObjects(const CatchMeVirtualShots &set, EventType event)
{
    const std::unique_ptr<TargetScorer> scorer = TargetScorerFactory::createScorer(event);
    const QDateTime now = Clock::instance().now();
    const qsizetype n = set.coordinates.size();
    QList<Shot> shots;
    for (qsizetype i = 0; i < n; ++i) {
        Shot shot;
        shot.x = set.coordinates[i].x();
        shot.y = set.coordinates[i].y();
        shot.radius = std::hypot(shot.x, shot.y);
        shot.decimalScore = std::floor(scorer->getScore(shot.radius) * 10.0) / 10.0;
        shot.score = int(std::floor(shot.decimalScore));
        shot.isInnerTen = shot.radius <= scorer->getInnerTenRadius();
        // Times step one second apart in firing order and all lie before now: three shots are
        // stamped 3, 2 and 1 seconds ago, so match shots fired afterwards sort behind them.
        shot.timestamp = now.addSecs(-(n - i));
        shot.type = ShotType::match;
        shot.shotIndex = int(i) + 1;
        shots.append(shot);
    }
    return shots;
}

// A missing progress, a locked stage and a failed write all end in the catch below, which logs the
// cause and answers nothing. Until the insert has succeeded, the held session and virtual shots
// stay as they were.
QCoro::Task<std::optional<QList<Shot>>> CatchMeService::startSession(QString scoringSessionId, CatchMeStage stage)
{
    try {
        if (!m_progress)
            throw std::runtime_error("Rediz Id not initialized");
        if (!m_progress->isStageUnlocked(stage))
            throw std::runtime_error(
                QStringLiteral("Stage %1 is not unlocked").arg(CatchMeStageExtension::displayName(stage)).toStdString());
        const EventType event = m_progress->eventType;
        // The order matters: the target depends on how many virtual shots are drawn, and their
        // mean score depends on that target.
        const int count = m_random.between(CatchMeStageExtension::minVirtualShots(stage),
                                           CatchMeStageExtension::maxVirtualShots(stage));
        const double target = CatchMeStageExtension::getProRataTargetScore(stage, event, count);
        const CatchMeVirtualShots set = generateVirtualShots(event, stage, count, target);
        const CatchMeSession attempt = CatchMeSession::create(event, m_progress->playerId, scoringSessionId, stage,
                                                              target, set.scores, set.coordinates);
        auto storing = m_store.insert(attempt);
        co_await std::move(storing);
        // Set before the session is published, so a slot on sessionChanged already finds the
        // matching virtual shots.
        m_virtualShots = createVirtualShotObjects(set, event);
        setSession(attempt);
        logLine(QStringLiteral("Started Rediz Id session: %1, %2 virtual shots, target %3")
                    .arg(attempt.id)
                    .arg(count)
                    .arg(attempt.formatScore(target)));
        setStatus(true, QStringLiteral("Session active - ") + CatchMeStageExtension::displayName(stage));
        co_return m_virtualShots;
    } catch (const std::exception &e) {
        logLine(QStringLiteral("Failed to start Rediz Id session: ") + errorText(e));
        co_return std::nullopt;
    }
}

QCoro::Task<CatchMeShotResult> CatchMeService::processShot(Shot shot, bool isVirtualShot)
{
    // Holding the turn to the end of the coroutine makes the next queued call start from the
    // session this one publishes. Two overlapping calls would read the same shot count, and one
    // shot would be lost.
    SerialQueue::Turn turn = co_await m_queue.turn();
    try {
        auto counting = countShot(shot, isVirtualShot);
        co_return co_await std::move(counting);
    } catch (const std::exception &e) {
        logLine(QStringLiteral("Failed to process shot: ") + errorText(e));
        co_return CatchMeShotResult::error();
    }
}

// Expects the caller to hold the queue's turn. It works on a copy of the session, derives the
// result from the copy with this shot added, stores it and only then publishes it.
QCoro::Task<CatchMeShotResult> CatchMeService::countShot(Shot shot, bool isVirtualShot)
{
    // The id check also refuses an attempt whose end has begun while m_session still holds it.
    if (!m_session || m_session->id == m_endedAttemptId)
        throw std::runtime_error("No active Rediz Id session");
    const CatchMeSession attempt = *m_session;
    const EventType event = attempt.eventType;
    const double value = decimalScoring(event) ? shot.decimalScore : double(shot.score);
    const int n = attempt.totalShots;

    CatchMeSessionChanges changes;
    changes.totalShots = n + 1;
    // A virtual shot only moves the shot count on, since its score went into the attempt at the
    // start. Adding it to shotScores would count it twice and spoil the shooter's own average.
    if (!isVirtualShot) {
        changes.shooterShots = attempt.shooterShots + 1;
        changes.shotScores = QList<double>(attempt.shotScores) << value;
    }
    CatchMeSession updated = attempt.copyWith(changes);
    const double deficit = deficitOf(updated);
    const int left = kMatchShots - (n + 1);
    // The average needed over the remaining shots; the guard avoids dividing by zero on the last
    // one.
    const double need = left > 0 ? deficit / left : 0.0;

    CatchMeShotResult result;
    result.score = value;
    result.total = updated.combinedTotal();
    result.target = updated.targetScore;
    result.remaining = left;
    // Eliminated only when even perfect shots fall short. With 10 shots left in the air rifle, a
    // deficit of 109.0 needs 10.9 and is still open, while 110.0 needs 11.0 and ends it.
    result.gameOver = !isVirtualShot && left > 0 && deficit > 0.0 && need > bestShot(event);
    result.reached = !isVirtualShot && deficit <= 0.0;
    // Reaching the target does not end the attempt; it runs on to the last match shot. The flag
    // only reports the end, and completeSession has to be called to carry it out.
    result.sessionEnded = !isVirtualShot && (n + 1 >= kMatchShots || result.gameOver);
    // Zero once nothing is needed, so a lead does not show up as a negative average.
    result.needAvg = (left <= 0 || deficit <= 0.0) ? 0.0 : need;

    CatchMeSessionChanges outcome;
    if (result.gameOver) {
        outcome.isGameOver = true;
        outcome.failureReason = QStringLiteral("Mathematically eliminated after %1 shots").arg(n + 1);
    }
    // Tested against the attempt before this shot, so the line is logged only on the shot that
    // first reaches the target.
    if (result.reached && !attempt.isTargetReached) {
        outcome.isTargetReached = true;
        logLine(QStringLiteral("TARGET REACHED! Combined: ") + updated.formatScore(result.total));
    }
    updated = updated.copyWith(outcome);
    // The write comes before publishing: if it throws, m_session keeps the count it had and
    // processShot answers with an error.
    auto storing = m_store.updateAttempt(updated);
    co_await std::move(storing);
    setSession(updated);
    co_return result;
}

// Waits its turn behind shots already queued, so they are counted before the result is judged.
QCoro::Task<CatchMeCompletion> CatchMeService::completeSession()
{
    SerialQueue::Turn turn = co_await m_queue.turn();
    CatchMeCompletion completion;
    if (!m_session || m_session->id == m_endedAttemptId) {
        logLine(QStringLiteral("Failed to complete session: No active Rediz Id session"));
        completion.failed = true;
        co_return completion;
    }
    const CatchMeSession attempt = *m_session;
    // Ended before anything is stored: the attempt is never counted or ended again.
    m_endedAttemptId = attempt.id;
    // Kept at once so that endedSession() answers even if endSession throws early; endSession
    // replaces it with the copy carrying the end time.
    m_ended = attempt;
    const double deficit = deficitOf(attempt);
    // Judged afresh from the totals, with an exact match counting as a win. A recorded elimination
    // rules a win out.
    completion.won = deficit <= 0.0 && !attempt.isGameOver;
    // Read before endSession, which replaces the progress and its streak.
    completion.streakBefore = m_progress ? m_progress->currentStreak : 0;
    QString reason;
    if (completion.won)
        reason = QStringLiteral("Target reached! Combined: ") + attempt.formatScore(attempt.combinedTotal());
    else if (attempt.isGameOver)
        reason = QStringLiteral("Mathematically eliminated");
    else
        reason = QStringLiteral("Short by ") + attempt.formatScore(deficit);
    logLine(QStringLiteral("Rediz Id session completion: %1, combined %2 / %3, %4 shots")
                .arg(completion.won ? QStringLiteral("WIN") : QStringLiteral("LOSS"),
                     attempt.formatScore(attempt.combinedTotal()), attempt.formatScore(attempt.targetScore))
                .arg(attempt.totalShots));
    // A storage failure sets only the failed flag; the win or loss decided above stands.
    try {
        auto ending = endSession(completion.won, reason, completion);
        co_await std::move(ending);
    } catch (const std::exception &e) {
        logLine(QStringLiteral("Failed to complete session: ") + errorText(e));
        completion.failed = true;
    }
    // Runs after success and failure alike, so the attempt is closed either way.
    m_virtualShots.clear();
    setSession(std::nullopt);
    setStatus(true, completion.won ? QStringLiteral("Session completed successfully!") : QStringLiteral("Session failed"));
    co_return completion;
}

// Writes the attempt first, then the progress, then reads the progress back. The completion is the
// caller's local, which stays alive because completeSession awaits this task.
QCoro::Task<> CatchMeService::endSession(bool success, QString reason, CatchMeCompletion &completion)
{
    if (!m_session || !m_progress)
        throw std::runtime_error("no attempt or no progress loaded");
    const QDateTime now = Clock::instance().now();
    const CatchMeSession attempt = *m_session;
    const CatchMeProgress progress = *m_progress;
    // initializeForPlayer can replace the progress while an attempt runs; without this test the
    // result would be credited to another player or event.
    if (progress.playerId != attempt.playerId || progress.eventType != attempt.eventType)
        throw std::runtime_error("the progress held is not the attempt's player's and event's");
    try {
        CatchMeSessionChanges ending;
        ending.isSuccess = success;
        ending.endTime = now;
        ending.duration = std::chrono::milliseconds(attempt.startTime.msecsTo(now));
        // On a loss this replaces the reason countShot stored at an elimination; a win records
        // none.
        if (!success)
            ending.failureReason = reason;
        m_ended = attempt.copyWith(ending);
        auto storingAttempt = m_store.updateAttempt(*m_ended);
        co_await std::move(storingAttempt);

        const LadderStep<CatchMeStage> step = ladderStep(progress, attempt.stage, success, now);
        completion.advanced = step.advanced;
        // Both dereferenced values must be filled in by ladderStep, for a loss as well as a win.
        const CatchMeProgress updated =
            progress.copyWith(*step.changes.currentStreak, now, *step.changes.totalSessions, now, step.changes);
        if (step.newBest) {
            logLine(QStringLiteral("NEW PERSONAL BEST! Stage: %1, Streak: %2")
                        .arg(CatchMeStageExtension::displayName(attempt.stage))
                        .arg(updated.getBestStreakForStage(attempt.stage)));
        }
        if (step.advanced)
            logLine(QStringLiteral("STAGE ADVANCEMENT! ") + CatchMeStageExtension::displayName(updated.currentStage));
        auto storingProgress = m_store.updateProgress(updated);
        co_await std::move(storingProgress);
        // Published only after the write, so the progress in memory does not run ahead of the
        // store.
        setProgress(updated);

        auto reading = m_store.getProgress<CatchMeProgress>(updated.playerId, updated.eventType);
        const std::optional<CatchMeProgress> stored = co_await std::move(reading);
        // A null pointer stands for no stored progress found. An exception from here on leaves the
        // published progress in place and marks the completion failed.
        verifyReadBack<CatchMeStage>(stored ? &*stored : nullptr, updated, logLine);
        logLine(QStringLiteral("DB VERIFICATION PASSED: stage=%1, streak=%2")
                    .arg(valueName(updated.currentStage))
                    .arg(updated.currentStreak));
    } catch (const std::exception &e) {
        logLine(QStringLiteral("Failed to end session: ") + errorText(e));
        // Rethrown so that completeSession can set its failed flag.
        throw;
    }
}

QCoro::Task<std::optional<TXTrainerCertificate>> CatchMeService::generateCertificate(CatchMeSession attempt,
                                                                                     CatchMeProgress progress,
                                                                                     std::optional<QString> photoPath)
{
    try {
        // isSuccess is set when endSession closes a win, so pass the attempt from endedSession(),
        // not a copy taken while it was running.
        if (!attempt.isSuccess)
            co_return std::nullopt;
        const CertificateHolder holder{progress.playerId, attempt.eventType, photoPath};
        const JourneyDates journey = journeyDatesOf(progress.stageUnlockedAt);
        const CertificateAttempt achieved{attempt.shooterShots, attempt.totalShots, attempt.targetScore, attempt.duration};
        // The certificates are built on demand: each lambda runs only if issueCertificates calls
        // it. They refer to locals of this coroutine, which stay alive through the await below.
        const EarnedCertificates earned{
            .olympic = [&] {
                return CatchMeCertificates::olympicCompletion(
                    holder, journey, CatchMeStageExtension::getBaseTargetScore(CatchMeStage::champion, attempt.eventType));
            },
            .stage = [&] { return CatchMeCertificates::stageCompletion(holder, attempt.stage, achieved); },
            .championUnlock = [&] { return CatchMeCertificates::championUnlock(holder, journey, achieved); },
            .olympicLine = QStringLiteral("OLYMPIC RECOVERY MASTER CERTIFICATE GENERATED!"),
            .stageLine = QStringLiteral("Stage completion certificate saved: ") + CatchMeStageExtension::displayName(attempt.stage)};
        auto issuing = issueCertificates(m_store, certificateDue(attempt.stage, progress), earned, logLine);
        co_return co_await std::move(issuing);
    } catch (const std::exception &e) {
        // A failure here costs only the certificate; the stored win is not touched.
        logLine(QStringLiteral("Failed to generate Rediz Id certificate: ") + errorText(e));
        co_return std::nullopt;
    }
}

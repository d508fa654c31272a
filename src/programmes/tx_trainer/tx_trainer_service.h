#pragma once

#include "data/programme_stages.h"
#include "data/shot.h"
#include "data/tx_trainer_certificate.h"
#include "data/tx_trainer_records.h"
#include "programmes/shared/serial_queue.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class ProgrammeStore;

// What the judgement of one match shot answers.
struct TXTrainerShotResult
{
    bool passed = false;
    // The attempt is over: at its first failed shot and on an error.
    bool sessionEnded = false;
    // Only at the attempt's first failed shot: the caller ends the attempt and shows why.
    bool showFailureDialog = false;
    std::optional<QString> message;
    std::optional<double> score;
    std::optional<double> threshold;

    bool operator==(const TXTrainerShotResult &) const = default;
};

// What the end of an attempt did to the player's ladder.
struct TXTrainerOutcome
{
    bool success = false;
    TXTrainerStage stage = TXTrainerStage::beginner; // the attempt's stage
    int streakBefore = 0;
    // The win completed the stage and unlocked the next one.
    bool advanced = false;

    bool operator==(const TXTrainerOutcome &) const = default;
};

// The one owner of the TX Trainer's live state: the player's progress in the event, the attempt
// being shot, the judgement of each match shot, the end of an attempt with its move along the
// ladder, and the certificates. Every change is stored before it is published; the records held
// are values, replaced whole and never changed in place.
//
// The operations that judge or end the current attempt (processShot, completeSession,
// expireSession) run one at a time in call order, each after the stored result of the one before:
// two shots a few milliseconds apart are both judged, and an end waits for every shot before it.
// An attempt that has ended is never judged or ended again, so a failure followed by the match's
// end stays one loss.
//
// Errors are logged under "TXTrainerService" and answered as false, none or an empty list; none
// reaches the caller.
class TXTrainerService : public QObject
{
    Q_OBJECT

public:
    // Every attempt is a 60-shot match.
    static constexpr int kAttemptShots = 60;

    explicit TXTrainerService(ProgrammeStore &store, QObject *parent = nullptr);
    ~TXTrainerService() override;

    const std::optional<TXTrainerProgress> &progress() const { return m_progress; }
    const std::optional<TXTrainerSession> &session() const { return m_session; }
    bool isActive() const { return m_active; }
    std::optional<TXTrainerStage> currentStage() const;
    // The current attempt has ended (won, lost or run out of time).
    bool sessionEnded() const;
    // What the last end of an attempt did; none before the first.
    const std::optional<TXTrainerOutcome> &lastOutcome() const { return m_lastOutcome; }
    // How many judgements and ends wait behind the one running.
    int pendingWork() const { return m_queue.waiting(); }

    // Loads the player's progress in the event, or creates and stores the first one when none is
    // stored. A progress that cannot be read answers false and is never replaced; the service then
    // holds no progress.
    QCoro::Task<bool> initializeForPlayer(QString playerId, EventType eventType);
    // Creates, stores and makes current a new attempt of the scoring session at `stage`; false
    // without progress or when the stage is locked (the held attempt stays as it was).
    QCoro::Task<bool> startSession(QString scoringSessionId, TXTrainerStage stage);
    // Judges `shot`'s decimal score against the attempt's threshold, stores the attempt with it
    // and publishes it. `scoringSessionId`, when given, must be the current attempt's scoring
    // session: a shot of another match is never judged against this attempt.
    QCoro::Task<TXTrainerShotResult> processShot(Shot shot, QString scoringSessionId = QString());
    // Ends the current attempt: a success when every judged shot passed (and, at champion, the
    // total reaches the event's minimum). Answers the outcome; false without an attempt. An ended
    // attempt keeps its outcome and is not ended again.
    QCoro::Task<bool> completeSession();
    // The match clock ran out before the attempt's 60 shots: ends the attempt as a loss. False
    // without an attempt or when it had already ended.
    QCoro::Task<bool> expireSession();
    // The certificate the ended attempt earned, stored; none when it earned none.
    QCoro::Task<std::optional<TXTrainerCertificate>> generateCertificate(TXTrainerSession attempt,
                                                                         TXTrainerProgress progress,
                                                                         std::optional<QString> photoPath);
    // Loads the player's progress of the scoring session's attempt (found by its id) and makes the
    // attempt current; nothing changes when the session has no attempt, and the attempt is not
    // made current when its player's progress cannot be loaded.
    QCoro::Task<> restoreSessionState(QString scoringSessionId);
    // Drops the current attempt (its row stays).
    void clearSession();
    // The certificates of the progress's player and event, of all three programmes, newest first.
    QCoro::Task<QList<TXTrainerCertificate>> getCertificates();

signals:
    void progressChanged();
    void sessionChanged();
    void activeChanged();
    // The service's state has changed (start and end of a load, a new attempt, an end).
    void statusChanged();

private:
    QCoro::Task<TXTrainerShotResult> judge(Shot shot, QString scoringSessionId);
    // Ends the current attempt and moves the ladder; errors are logged and passed on. A progress
    // held of another player or event than the attempt's is an error, and nothing is written. A
    // read-back of the stored progress that differs from what was written is logged, not raised.
    QCoro::Task<> endSession(bool success, QString reason);
    QCoro::Task<> createOrLoadProgress(QString playerId, EventType eventType);

    void setProgress(std::optional<TXTrainerProgress> progress);
    void setSession(std::optional<TXTrainerSession> session);
    void setActive(bool active);

    ProgrammeStore &m_store;
    SerialQueue m_queue;
    std::optional<TXTrainerProgress> m_progress;
    std::optional<TXTrainerSession> m_session;
    bool m_active = false;
    // The id of the current attempt once it has ended.
    QString m_endedAttemptId;
    std::optional<TXTrainerOutcome> m_lastOutcome;
};

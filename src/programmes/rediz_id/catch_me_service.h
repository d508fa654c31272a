#pragma once

#include "programmes/rediz_id/catch_me_records.h"
#include "data/programme_stages.h"
#include "data/shot.h"
#include "data/tx_trainer_certificate.h"
#include "programmes/shared/serial_queue.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>

#include <optional>

class RandomSource;
class ProgrammeStore;

// The service's last state, with a line that says it.
struct CatchMeServiceStatus
{
    bool initialized = false;
    QString message = QStringLiteral("Not initialized");

    // "CatchMeServiceStatus(initialized: true, message: Ready - Stage: Beginner)"
    QString toString() const;
    bool operator==(const CatchMeServiceStatus &) const = default;
};

// How the end of an attempt went: the sporting outcome, and whether storing it failed. A failure
// to store or verify never turns a win into a loss.
struct CatchMeCompletion
{
    bool won = false;
    bool failed = false;
    // The win completed the stage and unlocked the next one.
    bool advanced = false;
    // The streak the progress held before the end.
    int streakBefore = 0;

    bool operator==(const CatchMeCompletion &) const = default;
};

// The generated virtual shots of one attempt: scores and positions, index for index.
struct CatchMeVirtualShots
{
    QList<double> scores;
    QList<QPointF> coordinates; // mm from the centre
};

// The Rediz Id programme's live state: the player's progress in the event, the attempt with its
// virtual shots drawn a little below the target's pace, every match shot of the attempt (virtual
// first), the win or loss, the move along the ladder (written, then read back and compared), and
// the certificates. Draws come from the random source it is given.
//
// processShot and completeSession run one at a time in call order. An attempt is marked ended in
// memory before its end is stored: it counts no further shot and is never ended twice. A failure
// to count or store carries its own flag and is never reported as an elimination or a loss.
class CatchMeService : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMatchShots = CatchMeSession::kMatchShots;

    CatchMeService(ProgrammeStore &store, RandomSource &random, QObject *parent = nullptr);
    ~CatchMeService() override;

    const std::optional<CatchMeProgress> &progress() const { return m_progress; }
    // The running attempt; none before a start and after its end.
    const std::optional<CatchMeSession> &session() const { return m_session; }
    // The last attempt that ended, as stored with its end time and duration.
    const std::optional<CatchMeSession> &endedSession() const { return m_ended; }
    bool isActive() const { return m_session.has_value(); }
    std::optional<CatchMeStage> currentStage() const;
    const CatchMeServiceStatus &status() const { return m_status; }
    const QList<Shot> &virtualShots() const { return m_virtualShots; }

    // Loads the player's progress in the event, or creates and stores the first one when none is
    // stored. A progress that cannot be read answers false and is never replaced.
    QCoro::Task<bool> initializeForPlayer(QString playerId, EventType eventType);
    // Draws the attempt's virtual shots and target, stores and publishes the attempt, and answers
    // its virtual shots; none without progress, when the stage is locked or the write fails.
    QCoro::Task<std::optional<QList<Shot>>> startSession(QString scoringSessionId, CatchMeStage stage);
    // Counts one match shot of the running attempt (a virtual one adds through its drawn score).
    QCoro::Task<CatchMeShotResult> processShot(Shot shot, bool isVirtualShot);
    // Ends the running attempt: won when the combined total reaches the target and it was not
    // eliminated. Without an attempt: not won, failed.
    QCoro::Task<CatchMeCompletion> completeSession();
    // Stores the certificate the ended winning attempt earned (and at pro the champion unlock).
    QCoro::Task<std::optional<TXTrainerCertificate>> generateCertificate(CatchMeSession attempt,
                                                                         CatchMeProgress progress,
                                                                         std::optional<QString> photoPath);

    // The scores and positions of `count` virtual shots for an attempt at `target`.
    CatchMeVirtualShots generateVirtualShots(EventType event, CatchMeStage stage, int count, double target);
    // The shots fired for them: scored by the event's face, the latest stamped now.
    static QList<Shot> createVirtualShotObjects(const CatchMeVirtualShots &set, EventType event);

signals:
    void progressChanged();
    void sessionChanged();
    void statusChanged();

private:
    QCoro::Task<CatchMeShotResult> countShot(Shot shot, bool isVirtualShot);
    QCoro::Task<> endSession(bool success, QString reason, CatchMeCompletion &completion);
    QCoro::Task<> createOrLoadProgress(QString playerId, EventType eventType);

    void setProgress(std::optional<CatchMeProgress> progress);
    void setSession(std::optional<CatchMeSession> session);
    void setStatus(bool initialized, const QString &message);

    ProgrammeStore &m_store;
    RandomSource &m_random;
    SerialQueue m_queue;
    std::optional<CatchMeProgress> m_progress;
    std::optional<CatchMeSession> m_session;
    std::optional<CatchMeSession> m_ended;
    CatchMeServiceStatus m_status;
    QList<Shot> m_virtualShots;
    // The id of the running attempt once its end has begun.
    QString m_endedAttemptId;
};

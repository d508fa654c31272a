#pragma once

#include "data/programme_stages.h"
#include "data/shot.h"
#include "programmes/tx_spread/tx_spread_records.h"
#include "data/tx_trainer_certificate.h"
#include "programmes/shared/serial_queue.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>

#include <optional>

class ProgrammeStore;

// What counting one match shot in a TX Spread attempt answers.
struct TXSpreadShotResult
{
    double currentSpread = 0.0; // mm, the group of every shot of the attempt so far
    bool exceededThreshold = false;
    int seriesIndex = 0;  // from 0
    int shotInSeries = 0; // 1 to 10
    // The tenth shot of a series and the attempt goes on (the series closed clean).
    bool seriesComplete = false;
    std::optional<bool> seriesPassed;
    double threshold = 0.0; // mm
    // This shot broke the limit and ended the attempt as a loss.
    bool sessionEnded = false;

    bool operator==(const TXSpreadShotResult &) const = default;
};

// What the end of an attempt did to the player's ladder.
struct TXSpreadOutcome
{
    bool success = false;
    TXSpreadStage stage = TXSpreadStage::beginner; // the attempt's stage
    int streakBefore = 0;
    // The win completed the stage and unlocked the next one.
    bool advanced = false;

    bool operator==(const TXSpreadOutcome &) const = default;
};

// The TX Spread programme's live state: the player's progress in the event, the attempt being
// shot, the group of its shots after every match shot, the end of the attempt at the first shot
// that takes the group beyond the stage's limit or after 60 clean shots, the move along the ladder
// (written, then read back and compared), and the certificates.
//
// The operations on the current attempt (processShot, completeSession) run one at a time in call
// order. An attempt is marked ended in memory before its end is stored, and an ended attempt
// counts no further shot and is never ended again: a breach is one loss, never followed by a win.
// The ended attempt stays published, with its end time and duration, until clearSession.
//
// Errors are logged under "TXSpreadService" and answered as false, none or an all-zero result.
class TXSpreadService : public QObject
{
    Q_OBJECT

public:
    static constexpr int kAttemptShots = 60;
    static constexpr int kSeriesShots = 10;

    explicit TXSpreadService(ProgrammeStore &store, QObject *parent = nullptr);
    ~TXSpreadService() override;

    const std::optional<TXSpreadProgress> &progress() const { return m_progress; }
    const std::optional<TXSpreadSession> &session() const { return m_session; }
    bool isActive() const { return m_active; }
    // The current attempt has ended (breached or completed).
    bool sessionEnded() const;
    // What the last end of an attempt did; none before the first.
    const std::optional<TXSpreadOutcome> &lastOutcome() const { return m_lastOutcome; }

    // Loads the player's progress in the event, or creates and stores the first one when none is
    // stored. A progress that cannot be read answers false and is never replaced; the progress
    // held before stays held.
    QCoro::Task<bool> initializeForPlayer(QString playerId, EventType eventType);
    // Starts, stores and publishes a new attempt of the scoring session at `stage`; false without
    // progress, when the stage is locked or the write fails (nothing is published then).
    QCoro::Task<bool> startSession(QString scoringSessionId, TXSpreadStage stage);
    // Counts one match shot. Without an attempt, after the attempt has ended, or on a failure
    // before the shot was judged: an all-zero result.
    QCoro::Task<TXSpreadShotResult> processShot(Shot shot);
    // Ends a running attempt as a win; false without one, when it has ended already or when the
    // end could not be stored and verified.
    QCoro::Task<bool> completeSession();
    // Stores the certificates an ended winning attempt earned and answers the main one.
    QCoro::Task<std::optional<TXTrainerCertificate>> generateCertificate(TXSpreadSession attempt,
                                                                         TXSpreadProgress progress,
                                                                         std::optional<QString> photoPath);
    // The group of every shot of the attempt, in mm: 0 without an attempt or under two shots.
    double getCurrentSeriesSpread() const { return m_groupSize; }
    // The centre of the group's circle, none under two shots.
    std::optional<QPointF> getCumulativeMecCenter() const { return m_groupCentre; }
    const QList<Shot> &getAllCumulativeShots() const { return m_shots; }
    // Drops the attempt (its row stays); the progress stays.
    void clearSession();

signals:
    void progressChanged();
    void sessionChanged();
    void activeChanged();
    void statusChanged();
    // The group of the attempt's shots has changed.
    void groupChanged();

private:
    QCoro::Task<TXSpreadShotResult> countShot(Shot shot);
    // Stores the end of the attempt and the new progress, then reads it back; throws on a failed
    // write or a read-back that differs.
    QCoro::Task<> endSession(bool success, QString reason);
    QCoro::Task<> closeSeries(double groupSize);
    QCoro::Task<> createOrLoadProgress(QString playerId, EventType eventType);

    void setProgress(std::optional<TXSpreadProgress> progress);
    void setSession(std::optional<TXSpreadSession> session);
    void setActive(bool active);
    void measureGroup();

    ProgrammeStore &m_store;
    SerialQueue m_queue;
    std::optional<TXSpreadProgress> m_progress;
    std::optional<TXSpreadSession> m_session;
    bool m_active = false;
    QList<Shot> m_shots;
    double m_groupSize = 0.0;
    std::optional<QPointF> m_groupCentre;
    // The id of the current attempt once it has ended (set before its end is stored).
    QString m_endedAttemptId;
    std::optional<TXSpreadOutcome> m_lastOutcome;
};

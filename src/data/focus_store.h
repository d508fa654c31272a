#pragma once

#include "data/focus_sample.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QVariantMap>

class DatabaseWorker;

// The focus samples of the headband. Every operation runs on the database worker it is given.
class FocusStore
{
public:
    explicit FocusStore(DatabaseWorker &worker);
    FocusStore(const FocusStore &) = delete;
    FocusStore &operator=(const FocusStore &) = delete;

    QCoro::Task<> insertFocusSamplesBatch(QList<QVariantMap> samples);
    // These three log a failed read and give an empty list.
    QCoro::Task<QList<QVariantMap>> getFocusSamplesForSession(QString sessionId);
    QCoro::Task<QList<QVariantMap>> getFocusHistoryForPlayer(QString playerId);
    QCoro::Task<QList<QVariantMap>> getSessionsWithFocusData(QString playerId);

    // The same reads for a caller that must tell a failure from no rows: they throw
    // DatabaseException. The samples come oldest first; the history has one row per session of
    // the player with samples (session_id, avg_focus, sample_count, total_blinks, startTime,
    // totalScore, decimalTotalScore, eventType, matchType), oldest session first.
    QCoro::Task<QList<QVariantMap>> readFocusSamplesForSession(QString sessionId);
    QCoro::Task<QList<QVariantMap>> readFocusHistoryForPlayer(QString playerId);
    QCoro::Task<QList<QVariantMap>> readSessionsWithFocusData(QString playerId);

    // The session's samples as the focus analysis opens them: decoded and grouped by series on the
    // worker, each list oldest first. A row whose time is not an integer or whose focus is not a
    // number raises RecordFormatError; a failed read raises DatabaseException.
    QCoro::Task<FocusSamplesBySeries> readFocusSamplesBySeries(QString sessionId);

private:
    DatabaseWorker &m_worker;
};

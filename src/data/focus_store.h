#pragma once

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
    QCoro::Task<QList<QVariantMap>> getFocusSamplesForSession(QString sessionId);
    QCoro::Task<QList<QVariantMap>> getFocusHistoryForPlayer(QString playerId);
    QCoro::Task<QList<QVariantMap>> getSessionsWithFocusData(QString playerId);

private:
    DatabaseWorker &m_worker;
};

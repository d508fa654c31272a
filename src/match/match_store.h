#pragma once

#include "data/session.h"
#include "data/session_metadata.h"

#include <QCoroTask>
#include <QString>
#include <QVariantMap>

#include <optional>

class SessionStore;

// What the match flow keeps in the database: the live session, the resume record beside it, the
// state of a 10 m final and the completion of a session. Writes raise on failure.
class MatchStore
{
public:
    virtual ~MatchStore() = default;

    virtual QCoro::Task<> saveSession(Session session) = 0;
    virtual QCoro::Task<> saveFinalsState(QString sessionId, QVariantMap state) = 0;
    virtual QCoro::Task<> updateSessionMetadata(SessionMetadata metadata) = 0;
    // Empty when the session has no resume record.
    virtual QCoro::Task<QVariantMap> getSessionMetadata(QString sessionId) = 0;
    virtual QCoro::Task<std::optional<QVariantMap>> loadFinalsState(QString sessionId) = 0;
    virtual QCoro::Task<> completeSession(QString sessionId, QString playerId, double score) = 0;
    // The session goes with everything stored of it; a failure is passed on.
    virtual QCoro::Task<> deleteSession(QString sessionId) = 0;
};

// The match store over the database's session store.
class DatabaseMatchStore final : public MatchStore
{
public:
    explicit DatabaseMatchStore(SessionStore &sessions) : m_sessions(sessions) {}

    QCoro::Task<> saveSession(Session session) override;
    QCoro::Task<> saveFinalsState(QString sessionId, QVariantMap state) override;
    QCoro::Task<> updateSessionMetadata(SessionMetadata metadata) override;
    QCoro::Task<QVariantMap> getSessionMetadata(QString sessionId) override;
    QCoro::Task<std::optional<QVariantMap>> loadFinalsState(QString sessionId) override;
    QCoro::Task<> completeSession(QString sessionId, QString playerId, double score) override;
    QCoro::Task<> deleteSession(QString sessionId) override;

private:
    SessionStore &m_sessions;
};

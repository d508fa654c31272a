#pragma once

#include "data/enums.h"
#include "data/session.h"

#include <QCoroTask>
#include <QList>
#include <QString>

class SessionStore;

// What the session list needs of the stored sessions. The application reads and deletes through
// the database owner's session store; tests put a fake in its place to make a call fail.
class SessionArchive
{
public:
    virtual ~SessionArchive() = default;

    // The player's sessions of one mode, newest first, after a recovery of orphaned sessions when
    // the first read finds none. An unreadable session is left out, never the whole list.
    virtual QCoro::Task<QList<Session>> sessionsWithRecovery(QString playerId, MatchMode mode) = 0;
    // The sessions a repair of orphaned rows rebuilt in this run.
    virtual QCoro::Task<QList<Session>> recoverOrphanedSessions() = 0;
    // Deletes one session with its series and shots. Raises on failure.
    virtual QCoro::Task<> deleteSession(QString sessionId) = 0;
};

// The session archive over the database's session store.
class DatabaseSessionArchive final : public SessionArchive
{
public:
    explicit DatabaseSessionArchive(SessionStore &sessions) : m_sessions(sessions) {}

    QCoro::Task<QList<Session>> sessionsWithRecovery(QString playerId, MatchMode mode) override;
    QCoro::Task<QList<Session>> recoverOrphanedSessions() override;
    QCoro::Task<> deleteSession(QString sessionId) override;

private:
    SessionStore &m_sessions;
};

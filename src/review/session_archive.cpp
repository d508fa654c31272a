/*
 * Forwards each request to the session store and returns the store's own task, so a failure
 * surfaces where the caller awaits it.
 */
#include "review/session_archive.h"

#include "data/session_store.h"

QCoro::Task<QList<Session>> DatabaseSessionArchive::sessionsWithRecovery(QString playerId, MatchMode mode)
{
    return m_sessions.getAllSessionsByMatchTypeWithRecovery(std::move(playerId), mode);
}

QCoro::Task<QList<Session>> DatabaseSessionArchive::recoverOrphanedSessions()
{
    return m_sessions.findAndRecoverOrphanedSessions();
}

QCoro::Task<> DatabaseSessionArchive::deleteSession(QString sessionId)
{
    return m_sessions.deleteSession(std::move(sessionId));
}

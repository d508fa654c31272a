#include "review/session_archive.h"

#include "data/database_helper.h"

QCoro::Task<QList<Session>> DatabaseSessionArchive::sessionsWithRecovery(QString playerId, MatchMode mode)
{
    return m_database.sessions().getAllSessionsByMatchTypeWithRecovery(std::move(playerId), mode);
}

QCoro::Task<QList<Session>> DatabaseSessionArchive::recoverOrphanedSessions()
{
    return m_database.sessions().findAndRecoverOrphanedSessions();
}

QCoro::Task<> DatabaseSessionArchive::deleteSession(QString sessionId)
{
    return m_database.sessions().deleteSession(std::move(sessionId));
}

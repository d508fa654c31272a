/*
 * Forwards each storage request of the match flow to the session store, so that the flow needs to
 * know only the abstract MatchStore. No method here awaits anything: each hands back the session
 * store's own task, adds no error handling, and moves its by-value arguments on. The session store
 * is held by reference and must outlive this object.
 */
#include "match/match_store.h"

#include "data/session_store.h"

QCoro::Task<> DatabaseMatchStore::saveSession(Session session)
{
    return m_sessions.saveSession(std::move(session));
}

QCoro::Task<> DatabaseMatchStore::saveFinalsState(QString sessionId, QVariantMap state)
{
    return m_sessions.saveFinalsState(std::move(sessionId), std::move(state));
}

QCoro::Task<> DatabaseMatchStore::updateSessionMetadata(SessionMetadata metadata)
{
    return m_sessions.updateSessionMetadata(std::move(metadata));
}

QCoro::Task<QVariantMap> DatabaseMatchStore::getSessionMetadata(QString sessionId)
{
    return m_sessions.getSessionMetadata(std::move(sessionId));
}

QCoro::Task<std::optional<QVariantMap>> DatabaseMatchStore::loadFinalsState(QString sessionId)
{
    return m_sessions.loadFinalsState(std::move(sessionId));
}

QCoro::Task<> DatabaseMatchStore::completeSession(QString sessionId, QString playerId, double score)
{
    return m_sessions.completeSession(std::move(sessionId), std::move(playerId), score);
}

QCoro::Task<> DatabaseMatchStore::deleteSession(QString sessionId)
{
    return m_sessions.deleteSession(std::move(sessionId));
}

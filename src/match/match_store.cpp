#include "match/match_store.h"

#include "data/database_helper.h"

QCoro::Task<> DatabaseMatchStore::saveSession(Session session)
{
    return m_database.saveSession(std::move(session));
}

QCoro::Task<> DatabaseMatchStore::saveFinalsState(QString sessionId, QVariantMap state)
{
    return m_database.saveFinalsState(std::move(sessionId), std::move(state));
}

QCoro::Task<> DatabaseMatchStore::updateSessionMetadata(SessionMetadata metadata)
{
    return m_database.updateSessionMetadata(std::move(metadata));
}

QCoro::Task<QVariantMap> DatabaseMatchStore::getSessionMetadata(QString sessionId)
{
    return m_database.getSessionMetadata(std::move(sessionId));
}

QCoro::Task<std::optional<QVariantMap>> DatabaseMatchStore::loadFinalsState(QString sessionId)
{
    return m_database.loadFinalsState(std::move(sessionId));
}

QCoro::Task<> DatabaseMatchStore::completeSession(QString sessionId, QString playerId, double score)
{
    return m_database.completeSession(std::move(sessionId), std::move(playerId), score);
}

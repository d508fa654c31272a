#include "players/player_directory.h"

#include "data/database_helper.h"

QCoro::Task<QList<Player>> DatabasePlayerDirectory::listPlayers()
{
    return m_database.loadAllPlayers();
}

QCoro::Task<QString> DatabasePlayerDirectory::insertPlayer(Player player)
{
    return m_database.insertPlayer(std::move(player));
}

QCoro::Task<> DatabasePlayerDirectory::deletePlayer(QString id)
{
    return m_database.deletePlayer(std::move(id));
}

QCoro::Task<bool> DatabasePlayerDirectory::verifyPlayerPin(QString id, QString entered)
{
    return m_database.verifyPlayerPin(std::move(id), std::move(entered));
}

QCoro::Task<> DatabasePlayerDirectory::updatePlayerLastActive(QString id)
{
    return m_database.updatePlayerLastActive(std::move(id));
}

QCoro::Task<> DatabasePlayerDirectory::updateEventLastUsed(QString id, EventType event)
{
    return m_database.updateEventLastUsed(std::move(id), event);
}

QCoro::Task<std::optional<Player>> DatabasePlayerDirectory::getPlayerById(QString id)
{
    return m_database.getPlayerById(std::move(id));
}

QCoro::Task<QList<SessionSummary>> DatabasePlayerDirectory::loadSessionSummaries(QString playerId)
{
    return m_database.sessions().readPlayerSessionSummaries(std::move(playerId));
}

QCoro::Task<QList<PlayerEvent>> DatabasePlayerDirectory::getPlayerEvents(QString playerId)
{
    return m_database.getPlayerEvents(std::move(playerId));
}

QCoro::Task<> DatabasePlayerDirectory::updatePlayerPin(QString id, QString pin)
{
    return m_database.updatePlayerPin(std::move(id), std::move(pin));
}

QCoro::Task<> DatabasePlayerDirectory::updatePlayerPhoto(QString id, QString photoPath)
{
    return m_database.players().updatePlayerPhoto(std::move(id), std::move(photoPath));
}

QCoro::Task<> DatabasePlayerDirectory::saveProfileFields(QString id, PlayerStore::PlayerProfileChanges changes)
{
    return m_database.players().saveProfileFields(std::move(id), std::move(changes));
}

QCoro::Task<> DatabasePlayerDirectory::addPlayerEvent(PlayerEvent event)
{
    return m_database.players().addPlayerEvent(std::move(event));
}

QCoro::Task<> DatabasePlayerDirectory::mergeProfiles(QString keepId, QString mergeId)
{
    return m_database.mergeProfiles(std::move(keepId), std::move(mergeId));
}

/*
 * Passes each directory call on to a store: session summaries come from m_sessions, everything
 * else goes to m_players. The methods are plain functions, not coroutines, and return the store's
 * own task, so its result or error reaches the awaiting caller unchanged. Arguments are taken by
 * value and moved on, which leaves nothing tied to the caller's variables. No checking or caching
 * happens in this layer.
 */
#include "players/player_directory.h"

QCoro::Task<QList<Player>> DatabasePlayerDirectory::listPlayers()
{
    return m_players.loadAllPlayers();
}

QCoro::Task<QString> DatabasePlayerDirectory::insertPlayer(Player player)
{
    return m_players.insertPlayer(std::move(player));
}

QCoro::Task<> DatabasePlayerDirectory::deletePlayer(QString id)
{
    return m_players.deletePlayer(std::move(id));
}

// Wrong entries are not counted here; PinStep does that around this call, with the limiter.
QCoro::Task<bool> DatabasePlayerDirectory::verifyPlayerPin(QString id, QString entered)
{
    return m_players.verifyPlayerPin(std::move(id), std::move(entered));
}

QCoro::Task<> DatabasePlayerDirectory::updatePlayerLastActive(QString id)
{
    return m_players.updatePlayerLastActive(std::move(id));
}

QCoro::Task<> DatabasePlayerDirectory::updateEventLastUsed(QString id, EventType event)
{
    return m_players.updateEventLastUsed(std::move(id), event);
}

// An empty result and a raised error both pass through; PinStep's look-up takes either as a player
// with a PIN.
QCoro::Task<std::optional<Player>> DatabasePlayerDirectory::getPlayerById(QString id)
{
    return m_players.getPlayerById(std::move(id));
}

QCoro::Task<QList<SessionSummary>> DatabasePlayerDirectory::loadSessionSummaries(QString playerId)
{
    return m_sessions.readPlayerSessionSummaries(std::move(playerId));
}

QCoro::Task<QList<PlayerEvent>> DatabasePlayerDirectory::getPlayerEvents(QString playerId)
{
    return m_players.getPlayerEvents(std::move(playerId));
}

// The PIN goes on exactly as given.
QCoro::Task<> DatabasePlayerDirectory::updatePlayerPin(QString id, QString pin)
{
    return m_players.updatePlayerPin(std::move(id), std::move(pin));
}

QCoro::Task<std::optional<QString>> DatabasePlayerDirectory::updatePlayerPhoto(QString id, QString photoPath)
{
    return m_players.updatePlayerPhoto(std::move(id), std::move(photoPath));
}

QCoro::Task<bool> DatabasePlayerDirectory::removePhotoIfUnnamed(QString path)
{
    return m_players.removePhotoIfUnnamed(std::move(path));
}

QCoro::Task<> DatabasePlayerDirectory::saveProfileFields(QString id, PlayerStore::PlayerProfileChanges changes)
{
    return m_players.saveProfileFields(std::move(id), std::move(changes));
}

QCoro::Task<> DatabasePlayerDirectory::addPlayerEvent(PlayerEvent event)
{
    return m_players.addPlayerEvent(std::move(event));
}

// Both ids are strings, so a call with the two swapped still compiles; the profile to keep comes
// first.
QCoro::Task<> DatabasePlayerDirectory::mergeProfiles(QString keepId, QString mergeId)
{
    return m_players.mergeProfiles(std::move(keepId), std::move(mergeId));
}

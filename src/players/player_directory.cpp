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

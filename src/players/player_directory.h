#pragma once

#include "data/enums.h"
#include "data/player.h"
#include "data/player_store.h"
#include "data/session_store.h"

#include <QCoroTask>
#include <QList>
#include <QString>

// What the player screens need of the player store. The application uses the database owner's
// player store; tests put a fake in its place to make a call fail or never answer.
class PlayerDirectory
{
public:
    virtual ~PlayerDirectory() = default;

    // Every readable player, most recently active first. Raises when the players cannot be read.
    virtual QCoro::Task<QList<Player>> listPlayers() = 0;
    // Writes the player and its event rows in one transaction; yields its id. Raises on failure.
    virtual QCoro::Task<QString> insertPlayer(Player player) = 0;
    // Removes the player with every row tied to it. Raises on failure.
    virtual QCoro::Task<> deletePlayer(QString id) = 0;
    // True only when the player exists, has a PIN, and `entered` is that PIN.
    virtual QCoro::Task<bool> verifyPlayerPin(QString id, QString entered) = 0;
    // Failures are logged by the store, never raised.
    virtual QCoro::Task<> updatePlayerLastActive(QString id) = 0;
    virtual QCoro::Task<> updateEventLastUsed(QString id, EventType event) = 0;

    // The profile's reads and writes. Each write raises when it did not store what it was given.
    // The player with its events; nothing when there is no such player or it cannot be read.
    virtual QCoro::Task<std::optional<Player>> getPlayerById(QString id) = 0;
    // The player's sessions as summaries, newest first; no series or shots are read. Raises when
    // the sessions cannot be read.
    virtual QCoro::Task<QList<SessionSummary>> loadSessionSummaries(QString playerId) = 0;
    virtual QCoro::Task<QList<PlayerEvent>> getPlayerEvents(QString playerId) = 0;
    virtual QCoro::Task<> updatePlayerPin(QString id, QString pin) = 0;
    // Yields the photo path the player had until then, when it was another one.
    virtual QCoro::Task<std::optional<QString>> updatePlayerPhoto(QString id, QString photoPath) = 0;
    // Removes the photo file `path` unless a player's photo is that file; raises when the players
    // cannot be read. Only for the application's own photo copies (PlayerPhotos::isPhotoCopy).
    virtual QCoro::Task<bool> removePhotoIfUnnamed(QString path) = 0;
    virtual QCoro::Task<> saveProfileFields(QString id, PlayerStore::PlayerProfileChanges changes) = 0;
    virtual QCoro::Task<> addPlayerEvent(PlayerEvent event) = 0;
    virtual QCoro::Task<> mergeProfiles(QString keepId, QString mergeId) = 0;
};

// The player directory over the database's player and session stores.
class DatabasePlayerDirectory : public PlayerDirectory
{
public:
    DatabasePlayerDirectory(PlayerStore &players, SessionStore &sessions) : m_players(players), m_sessions(sessions) {}

    QCoro::Task<QList<Player>> listPlayers() override;
    QCoro::Task<QString> insertPlayer(Player player) override;
    QCoro::Task<> deletePlayer(QString id) override;
    QCoro::Task<bool> verifyPlayerPin(QString id, QString entered) override;
    QCoro::Task<> updatePlayerLastActive(QString id) override;
    QCoro::Task<> updateEventLastUsed(QString id, EventType event) override;
    QCoro::Task<std::optional<Player>> getPlayerById(QString id) override;
    QCoro::Task<QList<SessionSummary>> loadSessionSummaries(QString playerId) override;
    QCoro::Task<QList<PlayerEvent>> getPlayerEvents(QString playerId) override;
    QCoro::Task<> updatePlayerPin(QString id, QString pin) override;
    QCoro::Task<std::optional<QString>> updatePlayerPhoto(QString id, QString photoPath) override;
    QCoro::Task<bool> removePhotoIfUnnamed(QString path) override;
    QCoro::Task<> saveProfileFields(QString id, PlayerStore::PlayerProfileChanges changes) override;
    QCoro::Task<> addPlayerEvent(PlayerEvent event) override;
    QCoro::Task<> mergeProfiles(QString keepId, QString mergeId) override;

private:
    PlayerStore &m_players;
    SessionStore &m_sessions;
};

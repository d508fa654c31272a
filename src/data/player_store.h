#pragma once

#include "data/announcement_preferences.h"
#include "data/hardware_preferences.h"
#include "data/player.h"
#include "data/player_event.h"
#include "data/training_preferences.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class DatabaseWorker;

// The player store: shooters and their registered events, PIN checks, deletion with every row tied
// to a player, per-event statistics and the merge of two players. PINs are kept as salted hashes;
// no PIN reaches any log. Every operation runs on the database worker it is given.
class PlayerStore
{
public:
    explicit PlayerStore(DatabaseWorker &worker);
    PlayerStore(const PlayerStore &) = delete;
    PlayerStore &operator=(const PlayerStore &) = delete;

    QCoro::Task<QString> insertPlayer(Player player);
    // Every readable player, most recently active first; a row that cannot be read is skipped.
    // Gives an empty list when the players cannot be read at all.
    QCoro::Task<QList<Player>> getAllPlayers();
    // As getAllPlayers, but a failure to read the players raises DatabaseException, so that a
    // screen can tell an error from an empty table.
    QCoro::Task<QList<Player>> loadAllPlayers();
    QCoro::Task<std::optional<Player>> getPlayerById(QString id);
    QCoro::Task<QList<PlayerEvent>> getPlayerEvents(QString playerId);
    QCoro::Task<> updatePlayer(Player player);
    // The profile fields to set; those left empty keep their value.
    struct PlayerProfileChanges
    {
        std::optional<QDate> dob;
        std::optional<QString> mobile;
        std::optional<QString> email;
        std::optional<QString> club;
        std::optional<QString> state;
        std::optional<QString> country;
        std::optional<int> profileVersion;
    };
    QCoro::Task<> updatePlayerProfile(QString id, PlayerProfileChanges changes);
    QCoro::Task<> updatePlayerLastActive(QString id);
    // Each writes only its own preference column of the player, never the rest of the row; false
    // when no row was updated (there is no such player).
    QCoro::Task<bool> updatePlayerTrainingPreferences(QString id, TrainingPreferences preferences);
    QCoro::Task<bool> updatePlayerHardwarePreferences(QString id, HardwarePreferences preferences);
    QCoro::Task<bool> updatePlayerAnnouncementPreferences(QString id, AnnouncementPreferences preferences);
    // False for a wrong PIN, an unknown player, or a player without a PIN (empty or placeholder).
    // A legacy four-digit value that matches is replaced by its hash.
    QCoro::Task<bool> verifyPlayerPin(QString id, QString entered);
    // Only exactly four digits; raises DatabaseException "Failed to update PIN" otherwise.
    QCoro::Task<> updatePlayerPin(QString id, QString newPin);
    QCoro::Task<> deletePlayer(QString id);
    QCoro::Task<> insertPlayerEvent(PlayerEvent event);
    QCoro::Task<> updateEventLastUsed(QString playerId, EventType event);
    QCoro::Task<> updatePlayerEventStats(QString playerId, EventType event);
    QCoro::Task<> mergeProfiles(QString keepId, QString mergeId);

private:
    // UPDATE players SET <column> = json WHERE id = ?; `column` is a players column of the schema.
    QCoro::Task<bool> updatePreferenceColumn(QString id, QString column, QString json);

    DatabaseWorker &m_worker;
};

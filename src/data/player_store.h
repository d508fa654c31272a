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
#include <QVariant>

#include <optional>

class DatabaseWorker;
class SqliteDb;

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
    // As getPlayerEvents, but a failure of the read reaches the caller instead of reading as a
    // player without events.
    QCoro::Task<QList<PlayerEvent>> readPlayerEvents(QString playerId);
    // The same read on a connection the caller holds (worker-side); a failure raises.
    static QList<PlayerEvent> readPlayerEvents(SqliteDb &db, const QString &playerId);
    // Worker-side: writes the figures of the player's row of `event` from its complete sessions
    // (the readers derive the same figures themselves). A failure raises.
    static void updateEventStatsOnWorker(SqliteDb &db, const QString &playerId, EventType event);
    // Worker-side: writes the player's totals from its complete sessions (their count, best and
    // mean decimal total, as completing each would have counted them) with `trainingMinutes` as
    // its training time. A failure raises.
    static void recountTotalsOnWorker(SqliteDb &db, const QString &playerId, qint64 trainingMinutes);
    QCoro::Task<> updatePlayer(Player player);
    // The profile fields to set (those PlayerFields marks as profile fields: the date of birth,
    // which sets the age too, the contact texts and the profile version); those left empty keep
    // their value. A change of any other field of the file is refused.
    using PlayerProfileChanges = PlayerChanges;
    // Failures are logged, never raised.
    QCoro::Task<> updatePlayerProfile(QString id, PlayerProfileChanges changes);
    // As updatePlayerProfile, but a failure, or no such player, raises DatabaseException, so
    // that a screen never shows as stored what was not.
    QCoro::Task<> saveProfileFields(QString id, PlayerProfileChanges changes);
    // Writes the photo path and the last-active time of the player, nothing else of the row, and
    // yields the photo path the row held until then when it was another one (read in the same
    // write). Raises DatabaseException on failure or when there is no such player.
    QCoro::Task<std::optional<QString>> updatePlayerPhoto(QString id, QString photoPath);
    QCoro::Task<> updatePlayerLastActive(QString id);
    // Removes the file `path` unless a player's photo is that file (as stored); true when it was
    // removed. Runs on the worker behind every write queued before it, so the rows it looks at
    // are those the earlier writes left. Only for the application's own photo copies: the caller
    // decides which files those are. Raises DatabaseException when the players cannot be read.
    QCoro::Task<bool> removePhotoIfUnnamed(QString path);
    // Each writes only its own preference column of the player, never the rest of the row; false
    // when no row was updated (there is no such player).
    QCoro::Task<bool> updatePlayerTrainingPreferences(QString id, TrainingPreferences preferences);
    QCoro::Task<bool> updatePlayerHardwarePreferences(QString id, HardwarePreferences preferences);
    QCoro::Task<bool> updatePlayerAnnouncementPreferences(QString id, AnnouncementPreferences preferences);
    // False for a wrong PIN or an unknown player. A player without a PIN (empty, the migration's
    // placeholder, or a damaged value) passes with a four-digit PIN, which becomes his PIN, and
    // with nothing else.
    // A legacy four-digit value that matches is replaced by its hash.
    QCoro::Task<bool> verifyPlayerPin(QString id, QString entered);
    // Only exactly four digits; raises DatabaseException "Failed to update PIN" otherwise.
    QCoro::Task<> updatePlayerPin(QString id, QString newPin);
    QCoro::Task<> deletePlayer(QString id);
    // Ignored when the player has a row for the event already; failures are logged, never raised.
    QCoro::Task<> insertPlayerEvent(PlayerEvent event);
    // As insertPlayerEvent, but a failure raises DatabaseException.
    QCoro::Task<> addPlayerEvent(PlayerEvent event);
    QCoro::Task<> updateEventLastUsed(QString playerId, EventType event);
    QCoro::Task<> updatePlayerEventStats(QString playerId, EventType event);
    // One transaction: the merged player's sessions move to the kept player, its events that the
    // kept player lacks are registered for the kept player (its current event among them, unless
    // that is the kept player's current event), missing contact values are taken over, the kept
    // player's totals (sessions, best, average over its complete sessions; training time added)
    // are recomputed, and the merged player is deleted. Then every event's statistics of the kept
    // player are recomputed. A failure stores nothing and raises.
    QCoro::Task<> mergeProfiles(QString keepId, QString mergeId);

private:
    // UPDATE players SET <column> = json WHERE id = ?; `column` is a players column of the schema.
    QCoro::Task<bool> updatePreferenceColumn(QString id, QString column, QString json);
    // Stores the hash of `pin` (made off the worker) where the row still holds `was`.
    QCoro::Task<bool> replacePin(QString id, QString pin, QVariant was);

    DatabaseWorker &m_worker;
};

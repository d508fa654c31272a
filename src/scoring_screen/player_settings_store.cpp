/*
 * Gives the scoring screen its preference store in two forms, one that forwards to the player
 * database and one that holds nothing. Writes answer with a bool, and requireRowUpdated() turns
 * false into an exception, so a caller can handle a missing row and a failed write in one catch
 * block. The empty store answers false to every write, so a save checked this way ends in that
 * same error.
 */
#include "scoring_screen/player_settings_store.h"

#include "data/player_store.h"

NoRowsUpdatedError::NoRowsUpdatedError(const QString &playerId) : std::runtime_error(textFor(playerId).toStdString()) {}

QString NoRowsUpdatedError::textFor(const QString &playerId)
{
    return QStringLiteral("No rows updated for player: ") + playerId;
}

void requireRowUpdated(bool updated, const QString &playerId)
{
    if (!updated)
        throw NoRowsUpdatedError(playerId);
}

namespace {

class NoPlayerSettingsStore final : public PlayerSettingsStore
{
public:
    QCoro::Task<QList<Player>> getAllPlayers() override { co_return QList<Player>{}; }
    QCoro::Task<bool> updateTrainingPreferences(QString, TrainingPreferences) override { co_return false; }
    QCoro::Task<bool> updateHardwarePreferences(QString, HardwarePreferences) override { co_return false; }
    QCoro::Task<bool> updateAnnouncementPreferences(QString, AnnouncementPreferences) override { co_return false; }
};

} // namespace

PlayerSettingsStore &PlayerSettingsStore::none()
{
    // Built on the first call and kept until the program ends, so callers may hold its address
    // without owning it.
    static NoPlayerSettingsStore store;
    return store;
}

QCoro::Task<QList<Player>> DatabasePlayerSettingsStore::getAllPlayers()
{
    // The database's task is handed on as it is; this method is no coroutine itself, and the
    // caller awaits that task directly.
    return m_players.getAllPlayers();
}

QCoro::Task<bool> DatabasePlayerSettingsStore::updateTrainingPreferences(QString playerId, TrainingPreferences preferences)
{
    return m_players.updatePlayerTrainingPreferences(std::move(playerId), std::move(preferences));
}

QCoro::Task<bool> DatabasePlayerSettingsStore::updateHardwarePreferences(QString playerId, HardwarePreferences preferences)
{
    return m_players.updatePlayerHardwarePreferences(std::move(playerId), std::move(preferences));
}

QCoro::Task<bool> DatabasePlayerSettingsStore::updateAnnouncementPreferences(QString playerId,
                                                                             AnnouncementPreferences preferences)
{
    return m_players.updatePlayerAnnouncementPreferences(std::move(playerId), std::move(preferences));
}

#pragma once

#include "data/announcement_preferences.h"
#include "data/hardware_preferences.h"
#include "data/player.h"
#include "data/training_preferences.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <stdexcept>

class PlayerStore;

// A preference write that updated no row: what() is "No rows updated for player: <id>".
class NoRowsUpdatedError : public std::runtime_error
{
public:
    explicit NoRowsUpdatedError(const QString &playerId);
    static QString textFor(const QString &playerId);
};

// Raises NoRowsUpdatedError when a preference write of the player `playerId` updated no row.
void requireRowUpdated(bool updated, const QString &playerId);

// What the scoring screen keeps of its player in the database: the player read again at start,
// and each preference block written into its own column of the player's row alone, so a save
// never rewrites totals or any other field from the screen's copy of the player. A write answers
// false when no row was updated; other failures raise.
class PlayerSettingsStore
{
public:
    virtual ~PlayerSettingsStore() = default;

    virtual QCoro::Task<QList<Player>> getAllPlayers() = 0;
    virtual QCoro::Task<bool> updateTrainingPreferences(QString playerId, TrainingPreferences preferences) = 0;
    virtual QCoro::Task<bool> updateHardwarePreferences(QString playerId, HardwarePreferences preferences) = 0;
    virtual QCoro::Task<bool> updateAnnouncementPreferences(QString playerId, AnnouncementPreferences preferences) = 0;

    // A store without a database: no players, and no write ever updates a row.
    static PlayerSettingsStore &none();
};

// The store over the database's player store.
class DatabasePlayerSettingsStore final : public PlayerSettingsStore
{
public:
    explicit DatabasePlayerSettingsStore(PlayerStore &players) : m_players(players) {}

    QCoro::Task<QList<Player>> getAllPlayers() override;
    QCoro::Task<bool> updateTrainingPreferences(QString playerId, TrainingPreferences preferences) override;
    QCoro::Task<bool> updateHardwarePreferences(QString playerId, HardwarePreferences preferences) override;
    QCoro::Task<bool> updateAnnouncementPreferences(QString playerId, AnnouncementPreferences preferences) override;

private:
    PlayerStore &m_players;
};

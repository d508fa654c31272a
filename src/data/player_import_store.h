#pragma once

#include "data/enums.h"
#include "data/player.h"
#include "data/player_event.h"
#include "data/session.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class DatabaseWorker;

// One session of an imported player, with the event it was shot in when the file names one.
struct ImportedSession
{
    Session session;
    std::optional<EventType> event;
};

// Everything an import stores for one player, read and checked before anything is written.
struct PlayerImport
{
    // `pin` holds a stored hash or a legacy four-digit PIN (hashed before it is stored).
    Player player{QString(), 25, true, true, QString()};
    // Inserted or ignored per event type (a stored row keeps its values), before the row of the
    // player's own event type that a new player gets. Empty: one row for the current event.
    QList<PlayerEvent> events;
    QList<ImportedSession> sessions;
    // Overwrite a stored player with the same id; otherwise a stored id refuses the import.
    bool replace = false;
};

// What an import stored.
struct PlayerImportOutcome
{
    int sessionsStored = 0;
    // Sessions (or series) whose id belonged to another stored player and were stored under a
    // new id, so that no other player's history moved.
    int sessionsRenumbered = 0;
    // The photo path the stored player named until the import replaced it with another one.
    std::optional<QString> replacedPhotoPath;
};

// Writes an imported player, its events and its sessions with their series and shots in one
// transaction on the database worker: a failure stores nothing and raises DatabaseException.
class PlayerImportStore
{
public:
    explicit PlayerImportStore(DatabaseWorker &worker);
    PlayerImportStore(const PlayerImportStore &) = delete;
    PlayerImportStore &operator=(const PlayerImportStore &) = delete;

    // Raises DatabaseException "Player with ID <id> already exists" for a stored id without
    // `replace`.
    QCoro::Task<PlayerImportOutcome> importPlayer(PlayerImport import);

private:
    DatabaseWorker &m_worker;
};

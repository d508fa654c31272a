#pragma once

#include "data/database_checks.h"
#include "data/database_worker.h"
#include "data/focus_store.h"
#include "data/player_history_reader.h"
#include "data/player_import_store.h"
#include "data/player_store.h"
#include "data/programme_store.h"
#include "data/saved_device_store.h"
#include "data/session_store.h"

#include <QString>

#include <memory>

// The owner of the application's database: the worker (the file's open, repair and connection on
// a thread of its own, see DatabaseWorker) and the typed stores over it. It does no work of its
// own: each consumer is handed the one store it needs, the start-up sequence the file's checks
// and the backup its history readers. The worker itself stays inside the data library (and the
// tests' access class).
class DatabaseHelper
{
public:
    // `databasePath` empty: "tarvex.db" in the application-support folder.
    explicit DatabaseHelper(QString databasePath = QString());
    ~DatabaseHelper();
    DatabaseHelper(const DatabaseHelper &) = delete;
    DatabaseHelper &operator=(const DatabaseHelper &) = delete;

    // The file's checks, repair and reset, for the start-up sequence.
    DatabaseChecks &checks() { return *m_worker; }
    // Readers with connections of their own beside the worker's (the automatic backup's).
    PlayerHistoryReaders &historyReaders() { return *m_historyReaders; }
    SessionStore &sessions() { return *m_sessions; }
    PlayerStore &players() { return *m_players; }
    ProgrammeStore &programmes() { return *m_programmes; }
    FocusStore &focus() { return *m_focus; }
    SavedDeviceStore &savedDevices() { return *m_savedDevices; }
    PlayerImportStore &imports() { return *m_imports; }

private:
    friend class DatabaseTestAccess;

    std::unique_ptr<DatabaseWorker> m_worker;
    std::unique_ptr<SessionStore> m_sessions;
    std::unique_ptr<PlayerStore> m_players;
    std::unique_ptr<ProgrammeStore> m_programmes;
    std::unique_ptr<FocusStore> m_focus;
    std::unique_ptr<SavedDeviceStore> m_savedDevices;
    std::unique_ptr<PlayerImportStore> m_imports;
    std::unique_ptr<PlayerHistoryReaders> m_historyReaders;
};

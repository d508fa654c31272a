#include "data/database_helper.h"

DatabaseHelper::DatabaseHelper(QString databasePath)
    : m_worker(std::make_unique<DatabaseWorker>(std::move(databasePath)))
    , m_sessions(std::make_unique<SessionStore>(*m_worker))
    , m_players(std::make_unique<PlayerStore>(*m_worker))
    , m_programmes(std::make_unique<ProgrammeStore>(*m_worker))
    , m_focus(std::make_unique<FocusStore>(*m_worker))
    , m_savedDevices(std::make_unique<SavedDeviceStore>(*m_worker))
    , m_imports(std::make_unique<PlayerImportStore>(*m_worker))
    , m_historyReaders(std::make_unique<PlayerHistoryReaders>(*m_worker))
{
}

DatabaseHelper::~DatabaseHelper()
{
    // The worker first: it finishes the jobs under way, which may still touch a store's state.
    m_worker.reset();
}

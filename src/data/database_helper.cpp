#include "data/database_helper.h"

#include "core/shared_instance.h"

namespace {

SharedInstance<DatabaseHelper> g_installed("DatabaseHelper");

} // namespace

DatabaseHelper::DatabaseHelper(QString databasePath)
    : m_worker(std::make_unique<DatabaseWorker>(std::move(databasePath)))
    , m_sessions(std::make_unique<SessionStore>(*m_worker))
    , m_players(std::make_unique<PlayerStore>(*m_worker))
    , m_programmes(std::make_unique<ProgrammeStore>(*m_worker))
    , m_focus(std::make_unique<FocusStore>(*m_worker))
{
}

DatabaseHelper::~DatabaseHelper()
{
    g_installed.release(this);
    // The worker first: it finishes the jobs under way, which may still touch a store's state.
    m_worker.reset();
}

DatabaseHelper &DatabaseHelper::instance()
{
    return g_installed.get();
}

void DatabaseHelper::setInstance(DatabaseHelper *helper)
{
    g_installed.install(helper);
}

// Each operation is done by the worker or the store that owns its tables.
QCoro::Task<> DatabaseHelper::saveSession(Session session) { return m_sessions->saveSession(std::move(session)); }
QCoro::Task<> DatabaseHelper::safeTransaction(std::function<void(SqliteDb &)> action, QString name, std::function<void()> committed) { return m_sessions->safeTransaction(std::move(action), std::move(name), std::move(committed)); }
QCoro::Task<bool> DatabaseHelper::verifyPlayerExists(QString playerId) { return m_sessions->verifyPlayerExists(std::move(playerId)); }
QCoro::Task<> DatabaseHelper::updateSessionMetadata(SessionMetadata metadata) { return m_sessions->updateSessionMetadata(std::move(metadata)); }
QCoro::Task<> DatabaseHelper::saveFinalsState(QString sessionId, QVariantMap finalsState) { return m_sessions->saveFinalsState(std::move(sessionId), std::move(finalsState)); }
QCoro::Task<std::optional<QVariantMap>> DatabaseHelper::loadFinalsState(QString sessionId) { return m_sessions->loadFinalsState(std::move(sessionId)); }
QCoro::Task<QVariantMap> DatabaseHelper::getSessionMetadata(QString sessionId) { return m_sessions->getSessionMetadata(std::move(sessionId)); }
QCoro::Task<std::optional<Session>> DatabaseHelper::getSessionById(QString sessionId) { return m_sessions->getSessionById(std::move(sessionId)); }
QCoro::Task<QList<Session>> DatabaseHelper::getAllPlayerSessions(QString playerId) { return m_sessions->getAllPlayerSessions(std::move(playerId)); }
QCoro::Task<QList<Session>> DatabaseHelper::readPlayerSessions(QString playerId) { return m_sessions->readPlayerSessions(std::move(playerId)); }
QCoro::Task<QList<Session>> DatabaseHelper::getAllSessionsByMatchType(QString playerId, MatchMode mode) { return m_sessions->getAllSessionsByMatchType(std::move(playerId), mode); }
QCoro::Task<> DatabaseHelper::completeSession(QString sessionId, QString playerId, double score) { return m_sessions->completeSession(std::move(sessionId), std::move(playerId), score); }
QCoro::Task<> DatabaseHelper::deleteSession(QString sessionId) { return m_sessions->deleteSession(std::move(sessionId)); }
QCoro::Task<int> DatabaseHelper::deleteUnfiredSessions(QString playerId) { return m_sessions->deleteUnfiredSessions(std::move(playerId)); }
QCoro::Task<QList<Session>> DatabaseHelper::getAllSessionsByMatchTypeWithRecovery(QString playerId, MatchMode mode) { return m_sessions->getAllSessionsByMatchTypeWithRecovery(std::move(playerId), mode); }
QCoro::Task<QList<Session>> DatabaseHelper::findAndRecoverOrphanedSessions() { return m_sessions->findAndRecoverOrphanedSessions(); }
QCoro::Task<QString> DatabaseHelper::insertPlayer(Player player) { return m_players->insertPlayer(std::move(player)); }
QCoro::Task<QList<Player>> DatabaseHelper::getAllPlayers() { return m_players->getAllPlayers(); }
QCoro::Task<QList<Player>> DatabaseHelper::loadAllPlayers() { return m_players->loadAllPlayers(); }
QCoro::Task<std::optional<Player>> DatabaseHelper::getPlayerById(QString id) { return m_players->getPlayerById(std::move(id)); }
QCoro::Task<QList<PlayerEvent>> DatabaseHelper::getPlayerEvents(QString playerId) { return m_players->getPlayerEvents(std::move(playerId)); }
QCoro::Task<> DatabaseHelper::updatePlayer(Player player) { return m_players->updatePlayer(std::move(player)); }
QCoro::Task<> DatabaseHelper::updatePlayerProfile(QString id, PlayerProfileChanges changes) { return m_players->updatePlayerProfile(std::move(id), std::move(changes)); }
QCoro::Task<> DatabaseHelper::updatePlayerLastActive(QString id) { return m_players->updatePlayerLastActive(std::move(id)); }
QCoro::Task<bool> DatabaseHelper::updatePlayerTrainingPreferences(QString id, TrainingPreferences preferences) { return m_players->updatePlayerTrainingPreferences(std::move(id), std::move(preferences)); }
QCoro::Task<bool> DatabaseHelper::updatePlayerHardwarePreferences(QString id, HardwarePreferences preferences) { return m_players->updatePlayerHardwarePreferences(std::move(id), std::move(preferences)); }
QCoro::Task<bool> DatabaseHelper::updatePlayerAnnouncementPreferences(QString id, AnnouncementPreferences preferences) { return m_players->updatePlayerAnnouncementPreferences(std::move(id), std::move(preferences)); }
QCoro::Task<bool> DatabaseHelper::verifyPlayerPin(QString id, QString entered) { return m_players->verifyPlayerPin(std::move(id), std::move(entered)); }
QCoro::Task<> DatabaseHelper::updatePlayerPin(QString id, QString newPin) { return m_players->updatePlayerPin(std::move(id), std::move(newPin)); }
QCoro::Task<> DatabaseHelper::deletePlayer(QString id) { return m_players->deletePlayer(std::move(id)); }
QCoro::Task<> DatabaseHelper::insertPlayerEvent(PlayerEvent event) { return m_players->insertPlayerEvent(std::move(event)); }
QCoro::Task<> DatabaseHelper::updateEventLastUsed(QString playerId, EventType event) { return m_players->updateEventLastUsed(std::move(playerId), event); }
QCoro::Task<> DatabaseHelper::updatePlayerEventStats(QString playerId, EventType event) { return m_players->updatePlayerEventStats(std::move(playerId), event); }
QCoro::Task<> DatabaseHelper::mergeProfiles(QString keepId, QString mergeId) { return m_players->mergeProfiles(std::move(keepId), std::move(mergeId)); }
QCoro::Task<std::optional<TXTrainerProgress>> DatabaseHelper::getTXTrainerProgress(QString playerId, EventType eventType) { return m_programmes->getTXTrainerProgress(std::move(playerId), eventType); }
QCoro::Task<> DatabaseHelper::insertTXTrainerProgress(TXTrainerProgress progress) { return m_programmes->insertTXTrainerProgress(std::move(progress)); }
QCoro::Task<> DatabaseHelper::updateTXTrainerProgress(TXTrainerProgress progress) { return m_programmes->updateTXTrainerProgress(std::move(progress)); }
QCoro::Task<> DatabaseHelper::insertTXTrainerSession(TXTrainerSession attempt) { return m_programmes->insertTXTrainerSession(std::move(attempt)); }
QCoro::Task<> DatabaseHelper::updateTXTrainerSession(TXTrainerSession attempt) { return m_programmes->updateTXTrainerSession(std::move(attempt)); }
QCoro::Task<std::optional<TXTrainerSession>> DatabaseHelper::getUnfinishedTXTrainerSession(QString playerId, EventType eventType) { return m_programmes->getUnfinishedTXTrainerSession(std::move(playerId), eventType); }
QCoro::Task<> DatabaseHelper::insertTXTrainerCertificate(TXTrainerCertificate certificate) { return m_programmes->insertTXTrainerCertificate(std::move(certificate)); }
QCoro::Task<QList<TXTrainerCertificate>> DatabaseHelper::getTXTrainerCertificates(QString playerId, EventType eventType) { return m_programmes->getTXTrainerCertificates(std::move(playerId), eventType); }
QCoro::Task<std::optional<TXSpreadProgress>> DatabaseHelper::getTXSpreadProgress(QString playerId, EventType eventType) { return m_programmes->getTXSpreadProgress(std::move(playerId), eventType); }
QCoro::Task<> DatabaseHelper::insertTXSpreadProgress(TXSpreadProgress progress) { return m_programmes->insertTXSpreadProgress(std::move(progress)); }
QCoro::Task<> DatabaseHelper::updateTXSpreadProgress(TXSpreadProgress progress) { return m_programmes->updateTXSpreadProgress(std::move(progress)); }
QCoro::Task<> DatabaseHelper::insertTXSpreadSession(TXSpreadSession attempt) { return m_programmes->insertTXSpreadSession(std::move(attempt)); }
QCoro::Task<> DatabaseHelper::updateTXSpreadSession(TXSpreadSession attempt) { return m_programmes->updateTXSpreadSession(std::move(attempt)); }
QCoro::Task<std::optional<CatchMeProgress>> DatabaseHelper::getCatchMeProgress(QString playerId, EventType eventType) { return m_programmes->getCatchMeProgress(std::move(playerId), eventType); }
QCoro::Task<> DatabaseHelper::insertCatchMeProgress(CatchMeProgress progress) { return m_programmes->insertCatchMeProgress(std::move(progress)); }
QCoro::Task<> DatabaseHelper::updateCatchMeProgress(CatchMeProgress progress) { return m_programmes->updateCatchMeProgress(std::move(progress)); }
QCoro::Task<> DatabaseHelper::insertCatchMeSession(CatchMeSession attempt) { return m_programmes->insertCatchMeSession(std::move(attempt)); }
QCoro::Task<> DatabaseHelper::updateCatchMeSession(CatchMeSession attempt) { return m_programmes->updateCatchMeSession(std::move(attempt)); }
QCoro::Task<> DatabaseHelper::insertFocusSamplesBatch(QList<QVariantMap> samples) { return m_focus->insertFocusSamplesBatch(std::move(samples)); }
QCoro::Task<QList<QVariantMap>> DatabaseHelper::getFocusSamplesForSession(QString sessionId) { return m_focus->getFocusSamplesForSession(std::move(sessionId)); }
QCoro::Task<QList<QVariantMap>> DatabaseHelper::getFocusHistoryForPlayer(QString playerId) { return m_focus->getFocusHistoryForPlayer(std::move(playerId)); }
QCoro::Task<QList<QVariantMap>> DatabaseHelper::getSessionsWithFocusData(QString playerId) { return m_focus->getSessionsWithFocusData(std::move(playerId)); }

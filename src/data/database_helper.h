#pragma once

#include "data/database_worker.h"
#include "data/focus_store.h"
#include "data/player_store.h"
#include "data/programme_store.h"
#include "data/session_store.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>

// The front of the data layer: owns the database worker (the open, the repair and the connection
// on its own thread, see DatabaseWorker) and the typed stores given that worker, and forwards each
// operation to the one that does it. New code may reach a store directly (`sessions()`,
// `players()`, `programmes()`, `focus()`).
class DatabaseHelper
{
public:
    static constexpr int kSchemaVersion = DatabaseWorker::kSchemaVersion;
    static constexpr const char *kFileName = DatabaseWorker::kFileName;
    static constexpr int kWriteTimeoutMs = DatabaseWorker::kWriteTimeoutMs;
    static constexpr const char *kPracticePlayerId = SessionStore::kPracticePlayerId;
    using PlayerProfileChanges = PlayerStore::PlayerProfileChanges;

    // `databasePath` empty: "tarvex.db" in the application-support folder.
    explicit DatabaseHelper(QString databasePath = QString());
    ~DatabaseHelper();
    DatabaseHelper(const DatabaseHelper &) = delete;
    DatabaseHelper &operator=(const DatabaseHelper &) = delete;

    // The instance the composition root made and installed; stops the process when none was.
    static DatabaseHelper &instance();
    // Installs `helper` as the instance (nullptr uninstalls). The caller keeps ownership.
    static void setInstance(DatabaseHelper *helper);

    DatabaseWorker &worker() { return *m_worker; }
    SessionStore &sessions() { return *m_sessions; }
    PlayerStore &players() { return *m_players; }
    ProgrammeStore &programmes() { return *m_programmes; }
    FocusStore &focus() { return *m_focus; }

    // DatabaseWorker
    void setWriteTimeoutClock(Clock *clock) { m_worker->setWriteTimeoutClock(clock); }
    static QString getDatabasePath() { return DatabaseWorker::getDatabasePath(); }
    const QString &databasePath() const { return m_worker->databasePath(); }
    QCoro::Task<> database() { return m_worker->database(); }
    bool isOpen() const { return m_worker->isOpen(); }
    int openCount() const { return m_worker->openCount(); }
    QCoro::Task<bool> ensureAnnouncementPreferencesForAllPlayers() { return m_worker->ensureAnnouncementPreferencesForAllPlayers(); }
    QCoro::Task<> initializeAnnouncementPreferences() { return m_worker->initializeAnnouncementPreferences(); }
    QCoro::Task<> ensureDatabaseReady() { return m_worker->ensureDatabaseReady(); }
    QCoro::Task<> checkAndFixDatabaseSchema() { return m_worker->checkAndFixDatabaseSchema(); }
    QCoro::Task<> runDatabaseDiagnostics() { return m_worker->runDatabaseDiagnostics(); }
    QCoro::Task<> fixShotsTimestampColumnType() { return m_worker->fixShotsTimestampColumnType(); }
    QCoro::Task<> checkSessionSaving() { return m_worker->checkSessionSaving(); }
    QCoro::Task<> ensureSightingShotsTableExists() { return m_worker->ensureSightingShotsTableExists(); }
    QCoro::Task<bool> isDatabaseHealthy() { return m_worker->isDatabaseHealthy(); }
    QCoro::Task<DatabaseHealth> databaseHealth() { return m_worker->databaseHealth(); }
    QCoro::Task<bool> verifyDataIntegrity() { return m_worker->verifyDataIntegrity(); }
    QCoro::Task<QString> storageProblem() { return m_worker->storageProblem(); }
    QCoro::Task<> resetDatabase() { return m_worker->resetDatabase(); }
    const QString &lastSetAsidePath() const { return m_worker->lastSetAsidePath(); }
    QCoro::Task<SalvageReport> salvageDatabase() { return m_worker->salvageDatabase(); }

    // SessionStore
    const QStringList &activeTransactions() const { return m_sessions->activeTransactions(); }
    QCoro::Task<> saveSession(Session session);
    QCoro::Task<> safeTransaction(std::function<void(SqliteDb &)> action, QString name,
                                  std::function<void()> committed = {});
    QCoro::Task<bool> verifyPlayerExists(QString playerId);
    QCoro::Task<> updateSessionMetadata(SessionMetadata metadata);
    QCoro::Task<> saveFinalsState(QString sessionId, QVariantMap finalsState);
    QCoro::Task<std::optional<QVariantMap>> loadFinalsState(QString sessionId);
    QCoro::Task<QVariantMap> getSessionMetadata(QString sessionId);
    QCoro::Task<std::optional<Session>> getSessionById(QString sessionId);
    QCoro::Task<QList<Session>> getAllPlayerSessions(QString playerId);
    // As getAllPlayerSessions, but a failure of the read itself (the database cannot be opened or
    // queried) reaches the caller instead of reading as an empty history.
    QCoro::Task<QList<Session>> readPlayerSessions(QString playerId);
    QCoro::Task<QList<Session>> getAllSessionsByMatchType(QString playerId, MatchMode mode);
    QCoro::Task<> completeSession(QString sessionId, QString playerId, double score);
    QCoro::Task<> deleteSession(QString sessionId);
    QCoro::Task<int> deleteUnfiredSessions(QString playerId);
    QCoro::Task<QList<Session>> getAllSessionsByMatchTypeWithRecovery(QString playerId, MatchMode mode);
    QCoro::Task<QList<Session>> findAndRecoverOrphanedSessions();
    static int recoverySeriesCount(MatchMode mode) { return SessionStore::recoverySeriesCount(mode); }
    static QString storedSeriesId(const QString &sessionId, const Series &series) { return SessionStore::storedSeriesId(sessionId, series); }
    // PlayerStore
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
    QCoro::Task<> updatePlayerProfile(QString id, PlayerProfileChanges changes);
    QCoro::Task<> updatePlayerLastActive(QString id);
    QCoro::Task<bool> updatePlayerTrainingPreferences(QString id, TrainingPreferences preferences);
    QCoro::Task<bool> updatePlayerHardwarePreferences(QString id, HardwarePreferences preferences);
    QCoro::Task<bool> updatePlayerAnnouncementPreferences(QString id, AnnouncementPreferences preferences);
    QCoro::Task<bool> verifyPlayerPin(QString id, QString entered);
    QCoro::Task<> updatePlayerPin(QString id, QString newPin);
    QCoro::Task<> deletePlayer(QString id);
    QCoro::Task<> insertPlayerEvent(PlayerEvent event);
    QCoro::Task<> updateEventLastUsed(QString playerId, EventType event);
    QCoro::Task<> updatePlayerEventStats(QString playerId, EventType event);
    QCoro::Task<> mergeProfiles(QString keepId, QString mergeId);
    // ProgrammeStore (the records; see ProgrammeStore for what a row that cannot be read does)
    QCoro::Task<std::optional<TXTrainerProgress>> getTXTrainerProgress(QString playerId, EventType eventType);
    QCoro::Task<> insertTXTrainerProgress(TXTrainerProgress progress);
    QCoro::Task<> updateTXTrainerProgress(TXTrainerProgress progress);
    QCoro::Task<> insertTXTrainerSession(TXTrainerSession attempt);
    QCoro::Task<> updateTXTrainerSession(TXTrainerSession attempt);
    QCoro::Task<std::optional<TXTrainerSession>> getUnfinishedTXTrainerSession(QString playerId, EventType eventType);
    QCoro::Task<> insertTXTrainerCertificate(TXTrainerCertificate certificate);
    QCoro::Task<QList<TXTrainerCertificate>> getTXTrainerCertificates(QString playerId, EventType eventType);
    QCoro::Task<std::optional<TXSpreadProgress>> getTXSpreadProgress(QString playerId, EventType eventType);
    QCoro::Task<> insertTXSpreadProgress(TXSpreadProgress progress);
    QCoro::Task<> updateTXSpreadProgress(TXSpreadProgress progress);
    QCoro::Task<> insertTXSpreadSession(TXSpreadSession attempt);
    QCoro::Task<> updateTXSpreadSession(TXSpreadSession attempt);
    QCoro::Task<std::optional<CatchMeProgress>> getCatchMeProgress(QString playerId, EventType eventType);
    QCoro::Task<> insertCatchMeProgress(CatchMeProgress progress);
    QCoro::Task<> updateCatchMeProgress(CatchMeProgress progress);
    QCoro::Task<> insertCatchMeSession(CatchMeSession attempt);
    QCoro::Task<> updateCatchMeSession(CatchMeSession attempt);
    // FocusStore
    QCoro::Task<> insertFocusSamplesBatch(QList<QVariantMap> samples);
    QCoro::Task<QList<QVariantMap>> getFocusSamplesForSession(QString sessionId);
    QCoro::Task<QList<QVariantMap>> getFocusHistoryForPlayer(QString playerId);
    QCoro::Task<QList<QVariantMap>> getSessionsWithFocusData(QString playerId);

private:
    std::unique_ptr<DatabaseWorker> m_worker;
    std::unique_ptr<SessionStore> m_sessions;
    std::unique_ptr<PlayerStore> m_players;
    std::unique_ptr<ProgrammeStore> m_programmes;
    std::unique_ptr<FocusStore> m_focus;
};

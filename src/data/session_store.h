#pragma once

#include "data/session.h"
#include "data/session_metadata.h"
#include "data/session_rows.h"
#include "data/sqlite_db.h"

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

class DatabaseWorker;

// What a list of sessions shows of one session, read from its sessions row alone: no series or
// shots are read for it.
struct SessionSummary
{
    QString id;
    MatchMode matchType = MatchMode::practice;
    double totalScore = 0.0;
    QDateTime startTime;
    QString status; // "complete" or "in_progress"
};

// The session store: whole sessions with their series and shots, the resume record of a session,
// the state of a final, the session queries, completion and deletion, and the recovery of orphaned
// sessions. Every operation runs on the database worker it is given.
class SessionStore
{
public:
    // The player id of a session shot without a player.
    static constexpr const char *kPracticePlayerId = "practice";

    explicit SessionStore(DatabaseWorker &worker);
    SessionStore(const SessionStore &) = delete;
    SessionStore &operator=(const SessionStore &) = delete;

    // Session persistence (session_store.cpp). `saveSession` writes the session, its series and
    // shots in one exclusive transaction, with up to three attempts (waits of 100 and 400 ms);
    // then it raises DatabaseException. After the first save of a session in this store, a save
    // writes only what changed since the last committed one (a new shot costs the same at the
    // 999th shot as at the first); the rows are the same as a whole write leaves. It works on its own copy of the session, and an attempt
    // older than the last committed save of the same session is dropped, never written over it.
    // A "practice" session without a players row is saved like any other.
    QCoro::Task<> saveSession(Session session);
    QCoro::Task<bool> verifyPlayerExists(QString playerId);
    // Creates the "<sessionId>_meta" row when it is missing. Raises DatabaseException.
    QCoro::Task<> updateSessionMetadata(SessionMetadata metadata);
    QCoro::Task<> saveFinalsState(QString sessionId, QVariantMap finalsState);
    QCoro::Task<std::optional<QVariantMap>> loadFinalsState(QString sessionId);
    // The first metadata row of the session; empty when there is none or on error.
    QCoro::Task<QVariantMap> getSessionMetadata(QString sessionId);
    const QStringList &activeTransactions() const { return m_activeTransactions; }

    // Session queries, completion and deletion (session_query_store.cpp). The list readers skip an
    // unreadable session (with a log line) and return the others.
    QCoro::Task<std::optional<Session>> getSessionById(QString sessionId);
    QCoro::Task<QList<Session>> getAllPlayerSessions(QString playerId);
    // As getAllPlayerSessions, but a failure of the read itself (the database cannot be opened or
    // queried) reaches the caller instead of reading as an empty history.
    QCoro::Task<QList<Session>> readPlayerSessions(QString playerId);
    QCoro::Task<QList<Session>> getAllSessionsByMatchType(QString playerId, MatchMode mode);
    // Every session of the player as summaries, newest start first, from the sessions rows alone.
    // A row that cannot be read is logged and skipped; a failure of the read itself raises.
    QCoro::Task<QList<SessionSummary>> readPlayerSessionSummaries(QString playerId);
    // One transaction; the player's totals change only when the session moves from in progress
    // to complete, here or in a save that stores it complete (a completion that failed, on a full
    // disk, is made good by the save that succeeds after it). Never raises.
    QCoro::Task<> completeSession(QString sessionId, QString playerId, double score);
    QCoro::Task<> deleteSession(QString sessionId);
    QCoro::Task<int> deleteUnfiredSessions(QString playerId);

    // Orphaned session recovery (orphan_recovery.cpp).
    QCoro::Task<QList<Session>> getAllSessionsByMatchTypeWithRecovery(QString playerId, MatchMode mode);
    QCoro::Task<QList<Session>> findAndRecoverOrphanedSessions();
    static int recoverySeriesCount(MatchMode mode);

    // Worker-side: writes the session's own row (not its series), inside the caller's transaction.
    // The row's event is `event` when given, else the session's own, else the player's stored
    // event. Returns the event's value name as written.
    static QString writeSessionRow(SqliteDb &db, const Session &session, const std::optional<EventType> &event = std::nullopt);

    // The id under which a series is stored: its own, or "<sessionId>_NN" when it has none.
    static QString storedSeriesId(const QString &sessionId, const Series &series);

private:
    // Runs `action` inside a named exclusive transaction on the worker; the action's error is
    // rethrown unchanged. `committed` runs on the worker right after a successful commit, before
    // any other job.
    QCoro::Task<> safeTransaction(std::function<void(SqliteDb &)> action, QString name,
                                  std::function<void()> committed = {});
    // Worker-side steps. Returns what the session's series and shots rows hold afterwards.
    SessionRows::WrittenSession writeSessionOnWorker(SqliteDb &db, const Session &session);
    // Keeps what a committed save wrote, for the next save of the same session.
    void keepWritten(const QString &sessionId, SessionRows::WrittenSession written);
    static void deleteSessionRowsOnWorker(SqliteDb &db, const QString &sessionId);
    // Adds a session that is now complete to the player's totals and event figures, unless it was
    // complete already (`statusBefore`, its stored status before this write): both the completion
    // and a save that stores the session complete come here, so the first of them counts it and
    // the other never does again.
    static void countCompletionOnWorker(SqliteDb &db, const QString &sessionId, const QString &playerId, double score,
                                        const QString &statusBefore);
    static void recoverSessionFromMetadata(SqliteDb &db, const QString &sessionId, const SqlRow &sessionRow,
                                           const SqlRow &metadataRow);
    static void createRecoverySeriesForSession(SqliteDb &db, const QString &sessionId, const SqlRow &sessionRow);

    DatabaseWorker &m_worker;
    // UI-thread state: the running safeTransaction identifiers, and per session the number of the
    // latest saveSession call.
    QStringList m_activeTransactions;
    QHash<QString, quint64> m_saveGenerations;
    // Worker-thread state: per session the number of the save whose state is committed, and what
    // the committed saves of the last few sessions wrote (oldest first).
    QHash<QString, quint64> m_committedSaveGenerations;
    QList<std::pair<QString, SessionRows::WrittenSession>> m_written;
};

// Session queries, completion and deletion: stored sessions read back into records with their
// series and shots, per player and per mode; a finished session closed and added to the player's
// totals; sessions deleted with every row tied to them.

#include "data/session_store.h"
#include "data/database_worker.h"

#include "core/app_logger.h"
#include "core/clock.h"
#include "core/text_format.h"
#include "data/database_schema.h"
#include "data/log_category.h"
#include "data/player_store.h"
#include "data/programme_tables.h"
#include "data/session_history.h"
#include "data/store_support.h"
#include "rules/decimal_total.h"

using StoreSupport::errorText;
using StoreSupport::nowText;

namespace {

const QString kQueryLogTag = QStringLiteral("DatabaseHelper");

// Takes the failures of the two whole-session look-ups and of deleteSession to AppLogger; the
// other functions here log theirs through qCInfo.
void developerLog(const QString &line)
{
    AppLogger::logError(line, kQueryLogTag);
}

} // namespace

// The readers below run their few statements in one read transaction, so a save between two of
// them cannot make a session's series and shots disagree.

QCoro::Task<std::optional<Session>> SessionStore::getSessionById(QString sessionId)
{
    try {
        // The worker's lambda holds its own copy of the id, since it runs apart from this
        // coroutine. The inner one may capture by reference, because the transaction has finished
        // with it when it returns.
        auto pending = m_worker.run([sessionId](SqliteDb &db) -> std::optional<Session> {
            const QList<Session> found = db.transaction(
                [&] { return SessionHistory::readTolerant(db, SessionHistory::byId(sessionId)); }, TransactionMode::deferred);
            // Empty for an unknown id, but also when the session row itself could not be read.
            if (found.isEmpty())
                return std::nullopt;
            return found.first();
        });
        // The await stays inside the try, so that a failed read ends in the catch and becomes
        // nullopt instead of reaching the caller.
        co_return co_await std::move(pending);
    } catch (const std::exception &e) {
        developerLog(QStringLiteral("Error getting session by ID: ") + errorText(e));
        co_return std::nullopt;
    }
}

// The forgiving form of readPlayerSessions: a failed read is logged and gives an empty list, which
// looks the same to the caller as a player without sessions.
QCoro::Task<QList<Session>> SessionStore::getAllPlayerSessions(QString playerId)
{
    try {
        auto pending = readPlayerSessions(playerId);
        co_return co_await std::move(pending);
    } catch (const std::exception &e) {
        developerLog(QStringLiteral("Error getting player sessions: ") + errorText(e));
        co_return {};
    }
}

// Has no catch, so a failed read reaches the awaiting caller, who can tell it from a player
// without sessions.
QCoro::Task<QList<Session>> SessionStore::readPlayerSessions(QString playerId)
{
    auto pending = m_worker.run([playerId](SqliteDb &db) {
        return db.transaction([&] { return SessionHistory::readTolerant(db, SessionHistory::byPlayer(playerId)); },
                              TransactionMode::deferred);
    });
    co_return co_await std::move(pending);
}

// Reads the sessions table alone, with no series or shots, so a single statement is enough and no
// transaction is opened around it. A failed query reaches the caller; an unreadable row costs only
// that row.
QCoro::Task<QList<SessionSummary>> SessionStore::readPlayerSessionSummaries(QString playerId)
{
    auto pending = m_worker.run([playerId](SqliteDb &db) {
        QList<SessionSummary> summaries;
        const auto rows = db.cached(QStringLiteral("SELECT id, matchType, totalScore, startTime, status FROM sessions "
                                                   "WHERE playerId = ? ORDER BY startTime DESC"))
                              .query({playerId});
        summaries.reserve(rows.size());
        for (const SqlRow &row : rows) {
            const QString id = row.value(QStringLiteral("id")).toString();
            // The mode is read as the whole-session readers read it (an unknown text is practice).
            const MatchMode mode = matchModeFromText(row.value(QStringLiteral("matchType")).toString());
            const std::optional<QDateTime> start = parseIsoLocal(row.value(QStringLiteral("startTime")).toString());
            const QVariant total = row.value(QStringLiteral("totalScore"));
            bool scoreRead = total.isNull();
            const double score = total.isNull() ? 0.0 : total.toDouble(&scoreRead);
            if (!start || !scoreRead) {
                qCInfo(lcData).noquote() << QStringLiteral("Skipping unreadable session row: ") + id;
                continue;
            }
            summaries.append({id, mode, score, *start, row.value(QStringLiteral("status")).toString()});
        }
        return summaries;
    });
    co_return co_await std::move(pending);
}

// Reads strictly, so a session with a value of the wrong kind is missing from the list, though
// getAllPlayerSessions may still return it with the bad part left out. A failure of the read as a
// whole gives an empty list.
QCoro::Task<QList<Session>> SessionStore::getAllSessionsByMatchType(QString playerId, MatchMode mode)
{
    const QString modeText = storedForm(mode);
    try {
        qCInfo(lcData).noquote() << QStringLiteral("Getting all sessions for player %1 with match type %2").arg(playerId, modeText);
        auto pending = m_worker.run([playerId, modeText](SqliteDb &db) {
            return db.transaction(
                [&] { return SessionHistory::readStrict(db, SessionHistory::byPlayerAndMode(playerId, modeText)); },
                TransactionMode::deferred);
        });
        const QList<Session> sessions = co_await std::move(pending);
        qCInfo(lcData).noquote() << QStringLiteral("Found %1 sessions for player %2 with match type %3").arg(sessions.size()).arg(playerId, modeText);
        co_return sessions;
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Error getting sessions: ") + errorText(e);
        co_return {};
    }
}

// `score` goes only into the player's totals; the session row gets just its new status and
// lastUpdated. Errors are logged and not passed on, so the caller cannot tell from the finished
// task whether the session was closed.
QCoro::Task<> SessionStore::completeSession(QString sessionId, QString playerId, double score)
{
    qCInfo(lcData).noquote() << QStringLiteral("\n=== Completing Session ===");
    qCInfo(lcData).noquote() << QStringLiteral("Session ID: ") + sessionId;
    qCInfo(lcData).noquote() << QStringLiteral("Player ID: ") + playerId;
    qCInfo(lcData).noquote() << QStringLiteral("Session Score: ") + realText(score);
    try {
        // One transaction: the session is closed and the totals are added together or not at all.
        // The totals change only when this call moves the session from in progress to complete, so
        // a repeated completion never counts the same session twice.
        auto pending = m_worker.runWrite([=](SqliteDb &db) {
            // An immediate transaction takes SQLite's write lock at its start, so no other
            // connection can change the status between the read and the update below.
            db.transaction(
                [&] {
                    // Must be read before the update: afterwards the status is "complete" in every
                    // case, and countCompletionOnWorker would never count a session.
                    const QVariant before = db.scalar(QStringLiteral("SELECT status FROM sessions WHERE id = ?"), {sessionId});
                    // Runs for practice sessions and for sessions already complete as well, whose
                    // lastUpdated then moves on. For an unknown id it changes no row.
                    db.execute(QStringLiteral("UPDATE sessions SET status = 'complete', lastUpdated = ? WHERE id = ?"),
                               {nowText(), sessionId});
                    // The returns from here on leave only the lambda, and without an exception, so
                    // the status change above is still committed.
                    if (playerId == QLatin1String(kPracticePlayerId)) {
                        qCInfo(lcData).noquote() << QStringLiteral("Practice session - not updating player stats");
                        return;
                    }
                    if (before.isNull()) {
                        qCInfo(lcData).noquote() << QStringLiteral("Session not found: ") + sessionId;
                        return;
                    }
                    countCompletionOnWorker(db, sessionId, playerId, score, before.toString());
                },
                TransactionMode::immediate);
        });
        co_await std::move(pending);
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Error completing session: ") + errorText(e);
    }
}

// Must run inside the transaction that closes the session, with the status read before the update.
// It adds the session to the player's totals first and then refreshes the figures of its event.
void SessionStore::countCompletionOnWorker(SqliteDb &db, const QString &sessionId, const QString &playerId, double score,
                                           const QString &statusBefore)
{
    if (statusBefore == QLatin1String("complete")) {
        qCInfo(lcData).noquote() << QStringLiteral("Session already complete - not updating player stats");
        return;
    }
    const auto players = db.query(
        QStringLiteral("SELECT bestScore, averageScore, totalSessions, totalTrainingTime FROM players WHERE id = ?"), {playerId});
    // Without a player row there is nothing to add to, and the event figures are left alone too;
    // the session stays complete.
    if (players.isEmpty()) {
        qCInfo(lcData).noquote() << QStringLiteral("Player not found: ") + playerId;
        return;
    }
    const SqlRow &player = players.first();
    // The totals are kept exact to their tenths, whatever drift an older file stored.
    const double total = DecimalTotal::tenthExact(score);
    // A NULL column reads as 0, so a player without a best score starts from 0.0.
    const double oldBest = DecimalTotal::tenthExact(player.value(QStringLiteral("bestScore")).toDouble());
    // Taken as stored and not brought to a tenth like the best score, since a mean of tenths need
    // not be one: 10.1 and 10.2 give 10.15.
    const double oldAverage = player.value(QStringLiteral("averageScore")).toDouble();
    const qint64 oldSessions = player.value(QStringLiteral("totalSessions")).toLongLong();
    const qint64 oldMinutes = player.value(QStringLiteral("totalTrainingTime")).toLongLong();
    const qint64 duration = db.scalar(QStringLiteral("SELECT duration FROM sessions WHERE id = ?"), {sessionId}).toLongLong();

    const qint64 newSessions = oldSessions + 1;
    const double newBest = total > oldBest ? total : oldBest;
    // Takes the old count, because oldAverage was formed over that many sessions. For example,
    // 600.0 over 3 sessions and a new total of 604.0 make 2404.0 / 4 = 601.0.
    const double newAverage = DecimalTotal::meanWith(oldAverage, oldSessions, total);
    // The duration is in seconds, and the part of a minute left over is dropped for each session:
    // 3599 s add 59 minutes, and two sessions of 90 s add 1 minute each.
    const qint64 newMinutes = oldMinutes + duration / 60;
    // Taken once, so that lastActive and updatedAt hold the same time.
    const QString now = nowText();
    db.execute(QStringLiteral("UPDATE players SET totalSessions = ?, bestScore = ?, averageScore = ?, "
                              "totalTrainingTime = ?, lastActive = ?, updatedAt = ? WHERE id = ?"),
               {newSessions, newBest, newAverage, newMinutes, now, now, playerId});
    qCInfo(lcData).noquote() << QStringLiteral("Player stats updated:");
    qCInfo(lcData).noquote() << QStringLiteral("- Total Sessions: %1 → %2").arg(oldSessions).arg(newSessions);
    qCInfo(lcData).noquote() << QStringLiteral("- Best Score: %1 → %2").arg(realText(oldBest), realText(newBest));
    qCInfo(lcData).noquote() << QStringLiteral("- Average Score: %1 → %2").arg(realText(oldAverage), realText(newAverage));
    qCInfo(lcData).noquote() << QStringLiteral("- Training Time: %1 → %2 minutes").arg(oldMinutes).arg(newMinutes);
    // The figures of the event the session was shot in count it from now on.
    const auto event =
        eventTypeFromName(db.scalar(QStringLiteral("SELECT eventType FROM sessions WHERE id = ?"), {sessionId}).toString());
    // A stored event type that names no known event leaves only the player's totals changed. The
    // update uses the same connection, so it belongs to the same transaction as the totals.
    if (event)
        PlayerStore::updateEventStatsOnWorker(db, playerId, *event);
    qCInfo(lcData).noquote() << QStringLiteral("=== Session Completion Successful ===\n");
}

// Opens no transaction itself; both callers wrap it in one, so that a failure part-way does not
// leave a session with some of its rows gone.
void SessionStore::deleteSessionRowsOnWorker(SqliteDb &db, const QString &sessionId)
{
    // Shots carry only their series' id and are found through the series rows. The deletes that
    // use this condition must therefore come before the series are deleted.
    const QString ofSeries = QStringLiteral("seriesId IN (SELECT id FROM series WHERE sessionId = ?)");
    db.execute(QStringLiteral("DELETE FROM shots WHERE ") + ofSeries, {sessionId});
    db.execute(QStringLiteral("DELETE FROM sighting_shots WHERE ") + ofSeries, {sessionId});
    // A file may lack this table, and a DELETE on a missing table is an error that would end the
    // whole deletion.
    if (db.tableExists(QStringLiteral("undo_records"))) {
        // A record may be tied to the session through one of its series or directly, so the id is
        // bound twice. The first condition also needs the series rows to be there still.
        db.execute(QStringLiteral("DELETE FROM undo_records WHERE series_id IN (SELECT id FROM series WHERE sessionId = ?) "
                                  "OR session_id = ?"),
                   {sessionId, sessionId});
    }
    db.execute(QStringLiteral("DELETE FROM series WHERE sessionId = ?"), {sessionId});
    db.execute(QStringLiteral("DELETE FROM session_metadata WHERE sessionId = ?"), {sessionId});
    // SQL cannot bind a table name, so it is put into the text; it comes from the program's own
    // table list, while the session id stays a bound value.
    for (const ProgrammeTable *table : programmeTables(ProgrammeRows::attempts))
        db.execute(QStringLiteral("DELETE FROM %1 WHERE sessionId = ?").arg(table->name()), {sessionId});
    // These two tables spell the column session_id, unlike the sessionId of the tables above, so
    // they need a loop of their own.
    for (const char *table : {"shot_timeline_analysis", "session_continuous_timeline"})
        db.execute(QStringLiteral("DELETE FROM %1 WHERE session_id = ?").arg(QLatin1String(table)), {sessionId});
    db.execute(QStringLiteral("DELETE FROM sessions WHERE id = ?"), {sessionId});
}

// Unlike the look-ups, this logs the failure and then throws it on, so the caller learns that the
// session is still there.
QCoro::Task<> SessionStore::deleteSession(QString sessionId)
{
    try {
        auto pending = m_worker.runWrite([sessionId](SqliteDb &db) {
            db.transaction([&] { deleteSessionRowsOnWorker(db, sessionId); }, TransactionMode::immediate);
        });
        co_await std::move(pending);
    } catch (const std::exception &e) {
        developerLog(QStringLiteral("Error deleting session: ") + errorText(e));
        throw;
    }
}

// Works from getAllPlayerSessions, which turns a failed read into an empty list; the answer is
// then 0 without passing through the catch here.
QCoro::Task<int> SessionStore::deleteUnfiredSessions(QString playerId)
{
    try {
        auto pending = getAllPlayerSessions(playerId);
        const QList<Session> sessions = co_await std::move(pending);
        int count = 0;
        for (const Session &session : sessions) {
            if (!session.holdsNoShots())
                continue;
            const QString id = session.id;
            // Each session is deleted in a transaction of its own, so the deletions already done
            // stand if a later one fails.
            auto pending2 = m_worker.runWrite([id](SqliteDb &db) {
                db.transaction([&] { deleteSessionRowsOnWorker(db, id); }, TransactionMode::immediate);
            });
            co_await std::move(pending2);
            ++count;
        }
        if (count > 0)
            qCInfo(lcData).noquote() << QStringLiteral("🧹 Analysis: Deleted %1 unfired sessions for player %2").arg(count).arg(playerId);
        co_return count;
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("❌ Analysis: Error deleting unfired sessions: ") + errorText(e);
        co_return 0;
    }
}

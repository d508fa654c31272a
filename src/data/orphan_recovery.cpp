// Orphaned session recovery: sessions that lost their series (or whose series hold no shot) get
// the series their mode calls for, rebuilt from their resume record when there is one, so they
// can be listed and resumed again.

#include "data/session_store.h"
#include "data/database_worker.h"

#include "data/log_category.h"
#include "data/store_support.h"
#include "rules/match_format.h"

#include <QUuid>

using StoreSupport::errorText;
using StoreSupport::nowText;

namespace {

// Prefixes the text so that recovery messages can be picked out of the log category they share
// with other data code; noquote keeps QDebug from adding quotes and escapes.
void recoveryLine(const QString &text)
{
    qCInfo(lcData).noquote() << QStringLiteral("[DATABASE RECOVERY] ") + text;
}

// A null value counts as 0, and so does text that is not a number, because toLongLong returns 0
// when it cannot convert. A resume record without a usable count therefore leads to series that
// are all open.
qint64 countOrZero(const SqlRow &row, const QString &key)
{
    const QVariant value = row.value(key);
    return value.isNull() ? 0 : value.toLongLong();
}

// Writes count rows with indexes 0 to count - 1 and marks the first seriesCompleted of them
// complete. With count 6 and seriesCompleted 2, rows 0 and 1 are complete and have an end time,
// while rows 2 to 5 are open with a null one. A seriesCompleted above count marks them all
// complete and adds no row. The scores are zero because no shots are restored. Call it inside a
// transaction, or a failure halfway leaves a partial set.
void insertRecoverySeries(SqliteDb &db, const QString &sessionId, int count, qint64 seriesCompleted)
{
    // Taken once, so all rows of one repair carry the same time and a completed series starts and
    // ends at the same moment.
    const QString now = nowText();
    for (int i = 0; i < count; ++i) {
        const bool complete = i < seriesCompleted;
        db.insert(QStringLiteral("series"), {{QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                             {QStringLiteral("sessionId"), sessionId},
                                             {QStringLiteral("seriesIndex"), i},
                                             {QStringLiteral("totalScore"), 0},
                                             {QStringLiteral("decimalTotalScore"), 0.0},
                                             {QStringLiteral("isComplete"), complete ? 1 : 0},
                                             {QStringLiteral("startTime"), now},
                                             {QStringLiteral("endTime"), complete ? QVariant(now) : QVariant()},
                                             {QStringLiteral("isSighting"), 0}});
    }
}

} // namespace

// Depends on the mode alone: the event or shot total in the session row does not change how many
// series a repair writes.
int SessionStore::recoverySeriesCount(MatchMode mode)
{
    // The series a session of this mode is resumed with.
    return seriesCountForMode(mode);
}

// Recovery runs only when the first read is empty, which is also the case for a player who has
// simply not shot this mode yet. The scan covers the sessions of all players and modes, so its
// result is not returned here; the second read applies the player and mode filter again. The id is
// taken by value because the coroutine still needs it after it has been suspended.
QCoro::Task<QList<Session>> SessionStore::getAllSessionsByMatchTypeWithRecovery(QString playerId, MatchMode mode)
{
    auto pending = getAllSessionsByMatchType(playerId, mode);
    QList<Session> sessions = co_await std::move(pending);
    if (!sessions.isEmpty())
        co_return sessions;
    recoveryLine(QStringLiteral("No sessions found, attempting recovery..."));
    co_await findAndRecoverOrphanedSessions();
    auto pending2 = getAllSessionsByMatchType(playerId, mode);
    co_return co_await std::move(pending2);
}

// Returns the sessions that were repaired together with those that have series but no shots, which
// are reported and not changed. Repeating the call adds no further series: a session repaired
// earlier now has series, so it takes the second branch. A failure of the whole job is logged and
// gives an empty list, not an exception.
QCoro::Task<QList<Session>> SessionStore::findAndRecoverOrphanedSessions()
{
    QList<Session> recovered;
    try {
        recoveryLine(QStringLiteral("Searching for orphaned or corrupted sessions"));
        // No repair here: the open completed the layout already, and `runWrite` opens when
        // needed. The scan and the repairs run as one job on the worker, within the write bound,
        // each session's repair in a transaction of its own (a repair cut short by the bound
        // leaves that session as it was); the sessions it touched are read back afterwards.
        auto pending = m_worker.runWrite([](SqliteDb &db) {
            QStringList touched;
            const auto sessions = db.query(QStringLiteral("SELECT * FROM sessions"));
            recoveryLine(QStringLiteral("Found %1 total sessions").arg(sessions.size()));
            for (const SqlRow &row : sessions) {
                const QString id = row.value(QStringLiteral("id")).toString();
                // Caught per session, so one unreadable or failing session is logged and the scan
                // goes on with the next. Its id is not reported, since it is appended only after
                // the repair has returned.
                try {
                    recoveryLine(QStringLiteral("Checking session: ") + id);
                    const auto series = db.query(QStringLiteral("SELECT id FROM series WHERE sessionId = ?"), {id});
                    if (series.isEmpty()) {
                        recoveryLine(QStringLiteral("Found session without series: ") + id);
                        const auto metadata = db.query(QStringLiteral("SELECT * FROM session_metadata WHERE sessionId = ?"), {id});
                        // Both repair functions rethrow what they catch, so a failure leaves this
                        // lambda as an exception and the session's inserts can be rolled back
                        // together. SQLite's immediate mode takes the write lock at the start, not
                        // at the first insert.
                        db.transaction([&] {
                            if (!metadata.isEmpty()) {
                                recoverSessionFromMetadata(db, id, row, metadata.first());
                            } else {
                                recoveryLine(QStringLiteral("No metadata found for session: ") + id);
                                createRecoverySeriesForSession(db, id, row);
                            }
                        }, TransactionMode::immediate);
                        touched << id;
                        // Without this the empty series list would fall through to the check
                        // below, leave hasShot false and add the same id a second time.
                        continue;
                    }
                    bool hasShot = false;
                    for (const SqlRow &seriesRow : series) {
                        const QVariant seriesId = seriesRow.value(QStringLiteral("id"));
                        // Sighting shots count too, so a session in which only sighters were fired
                        // is not reported as having lost its shots. Each query stops at the first
                        // row found, and a null result means there is none.
                        if (!db.scalar(QStringLiteral("SELECT 1 FROM shots WHERE seriesId = ? LIMIT 1"), {seriesId}).isNull()
                            || !db.scalar(QStringLiteral("SELECT 1 FROM sighting_shots WHERE seriesId = ? LIMIT 1"), {seriesId}).isNull()) {
                            hasShot = true;
                            break;
                        }
                    }
                    if (!hasShot) {
                        // Its series stay as they are; the lost shots cannot be rebuilt.
                        recoveryLine(QStringLiteral("Session has series but no shots: ") + id);
                        touched << id;
                    }
                } catch (const std::exception &e) {
                    recoveryLine(QStringLiteral("Error checking session: ") + errorText(e));
                }
            }
            return touched;
        });
        // An exception that ends the job as a whole comes out of this co_await and is handled by
        // the outer catch.
        const QStringList ids = co_await std::move(pending);
        for (const QString &id : ids) {
            auto read = getSessionById(id);
            // An id whose session cannot be found any more is passed over, so the returned list
            // can be shorter than the list of ids.
            if (auto session = co_await std::move(read)) {
                recovered.append(*session);
                recoveryLine(QStringLiteral("Successfully recovered session: ") + id);
            }
        }
    } catch (const std::exception &e) {
        recoveryLine(QStringLiteral("Error in recovery process: ") + errorText(e));
        // Drops the sessions already read back, so the result is either the full list or an empty
        // one.
        co_return {};
    }
    co_return recovered;
}

// Takes the number of series from the mode in the session row and the number of completed ones
// from the resume record, which itself stays unchanged. Expects the caller's transaction to be
// open.
void SessionStore::recoverSessionFromMetadata(SqliteDb &db, const QString &sessionId, const SqlRow &sessionRow,
                                                const SqlRow &metadataRow)
{
    try {
        recoveryLine(QStringLiteral("Recovering session from metadata: ") + sessionId);
        const qint64 seriesCompleted = countOrZero(metadataRow, QStringLiteral("seriesCompleted"));
        const MatchMode mode = matchModeFromText(sessionRow.value(QStringLiteral("matchType")).toString());
        insertRecoverySeries(db, sessionId, recoverySeriesCount(mode), seriesCompleted);
        recoveryLine(QStringLiteral("Successfully recovered session structure from metadata"));
    } catch (const std::exception &e) {
        recoveryLine(QStringLiteral("Error recovering from metadata: ") + errorText(e));
        // Swallowing the exception here would let the transaction commit an incomplete set of
        // series and the caller report the session as recovered.
        throw;
    }
}

// Used when the session has no resume record: every series is written open, and a record with zero
// counts is added beside them. Like the metadata variant, it relies on the caller's transaction
// and rethrows.
void SessionStore::createRecoverySeriesForSession(SqliteDb &db, const QString &sessionId, const SqlRow &sessionRow)
{
    try {
        recoveryLine(QStringLiteral("Creating recovery series for session: ") + sessionId);
        const MatchMode mode = matchModeFromText(sessionRow.value(QStringLiteral("matchType")).toString());
        const int count = recoverySeriesCount(mode);
        insertRecoverySeries(db, sessionId, count, 0);
        // Looked up again because the caller's read came before the transaction began; a record
        // that exists by now is kept. The new id is derived from the session, so session "abc"
        // gets "abc_meta".
        if (db.query(QStringLiteral("SELECT id FROM session_metadata WHERE sessionId = ? LIMIT 1"), {sessionId}).isEmpty()) {
            // Recovery stores no shots, so the resume record counts none fired.
            db.insert(QStringLiteral("session_metadata"), {{QStringLiteral("id"), sessionId + QStringLiteral("_meta")},
                                                           {QStringLiteral("sessionId"), sessionId},
                                                           {QStringLiteral("seriesCompleted"), 0},
                                                           {QStringLiteral("shotsFired"), 0},
                                                           {QStringLiteral("timeElapsed"), 0},
                                                           {QStringLiteral("timeRemaining"), 0}});
        }
        recoveryLine(QStringLiteral("Successfully created %1 series for recovery").arg(count));
    } catch (const std::exception &e) {
        recoveryLine(QStringLiteral("Error creating recovery series: ") + errorText(e));
        throw;
    }
}

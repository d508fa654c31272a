// Session persistence: the whole session as one exclusive transaction with retries, the session's
// resume record and the state of a final.

#include "data/session_store.h"

#include "data/database_worker.h"

#include "core/app_logger.h"
#include "core/clock.h"
#include "core/text_format.h"
#include "data/database_schema.h"
#include "data/log_category.h"
#include "data/player_store.h"
#include "data/storage_diagnosis.h"
#include "data/store_support.h"
#include "rules/decimal_total.h"
#include "rules/match_format.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

using StoreSupport::errorText;
using StoreSupport::nowText;

namespace {

// How many sessions' written rows a store keeps: the one being shot and a few before it.
constexpr qsizetype kWrittenSessionsKept = 4;

} // namespace

// The worker is held by reference and not owned, so it has to outlive the store. The jobs built
// below also capture `this`, so the store itself has to stay alive until the jobs it has queued
// have run.
SessionStore::SessionStore(DatabaseWorker &worker) : m_worker(worker) {}

// The result depends on the session id and the series index alone, so a series without an id gets
// the same stored id at every save. Two such series in one session must therefore differ in
// `seriesIndex`.
QString SessionStore::storedSeriesId(const QString &sessionId, const Series &series)
{
    if (!series.id.isEmpty())
        return series.id;
    // Two digits are a minimum width, not a limit: in session "s1", index 3 gives "s1_03" and
    // index 120 gives "s1_120".
    return sessionId + QStringLiteral("_") + QStringLiteral("%1").arg(series.seriesIndex, 2, 10, QLatin1Char('0'));
}

// Registers the call under a name, hands one job to the worker, suspends until it is done and
// takes the name off again on both the normal and the failing path. A call that is already running
// under the same name is only logged; it does not hold this one back.
QCoro::Task<> SessionStore::safeTransaction(std::function<void(SqliteDb &)> action, QString name,
                                              std::function<void()> committed)
{
    // The start time sets apart two runs of the same name. If both start in the same millisecond
    // the identifiers are equal, which does no harm: `removeOne` takes off one entry per finished
    // run, so the count stays right.
    const QString identifier = name + QStringLiteral("-") + QString::number(Clock::instance().nowMs());
    const QString prefix = name + QStringLiteral("-");
    // The search comes before the append below, otherwise each call would find itself. The dash
    // that ends the prefix keeps "save_session_s1" from matching a running "save_session_s10-...".
    for (const QString &running : std::as_const(m_activeTransactions)) {
        if (running.startsWith(prefix)) {
            qCInfo(lcData).noquote() << QStringLiteral("WARNING: Nested transaction detected for ") + name;
            break;
        }
    }
    m_activeTransactions.append(identifier);
    try {
        // Both callbacks are moved into the job, so it owns them for as long as it waits in the
        // queue. Running `committed` in the same job leaves no gap between the commit and the
        // bookkeeping in which another job could see one without the other.
        auto pending = m_worker.runWrite([action = std::move(action), committed = std::move(committed)](SqliteDb &db) {
            db.transaction([&] { action(db); }, TransactionMode::exclusive);
            // Reached only when `transaction` returned normally; an exception from the action or
            // the commit leaves the job before this point.
            if (committed)
                committed();
        });
        co_await std::move(pending);
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Transaction %1 failed: %2").arg(identifier, errorText(e));
        m_activeTransactions.removeOne(identifier);
        // A bare `throw` keeps the exception's own type, which `saveSession` needs when it asks
        // `writeFaultOf` what kind of failure it was.
        throw;
    }
    m_activeTransactions.removeOne(identifier);
}

// False stands for two cases: no such player, or a read that failed and was logged. `saveSession`
// treats both as a failed attempt and tries again.
QCoro::Task<bool> SessionStore::verifyPlayerExists(QString playerId)
{
    try {
        auto pending = m_worker.run([playerId](SqliteDb &db) {
            // A COUNT query yields one row even when nothing matches, so a missing player arrives
            // as 0 and not as an empty result.
            return db.scalar(QStringLiteral("SELECT COUNT(*) as count FROM players WHERE id = ?"), {playerId});
        });
        const QVariant count = co_await std::move(pending);
        co_return count.toLongLong() > 0;
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Error verifying player exists: ") + errorText(e);
        co_return false;
    }
}

// Each attempt checks the player, then runs `writeSessionOnWorker` through `safeTransaction`;
// after the commit the callback records the save's number and its rows. A normal return means that
// this state or a newer one is stored.
QCoro::Task<> SessionStore::saveSession(Session session)
{
    // `session` is this call's own copy: later changes to the caller's record do not reach it, and
    // every attempt writes the same state. Calls are numbered per session in the order they are
    // made; an attempt that finds a later call's state already committed is dropped, so a retried
    // older save can never overwrite a newer one.
    const quint64 generation = ++m_saveGenerations[session.id];
    const bool practice = session.playerId == QLatin1String(kPracticePlayerId);
    QString lastError;
    WriteFault lastFault = WriteFault::unknown;

    // The player check is repeated inside the loop, so a player row that is written while an
    // attempt waits lets the next one succeed.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        try {
            // A session without a player ("practice") has no players row to check.
            bool playerExists = practice;
            if (!practice) {
                auto check = verifyPlayerExists(session.playerId);
                playerExists = co_await std::move(check);
            }
            if (!playerExists) {
                // Thrown inside the `try`, so a missing player is handled like any other failure:
                // three attempts with their waits, then the exception at the end.
                throw DatabaseException(QStringLiteral("CRITICAL: Player %1 does not exist. Cannot save session.")
                                            .arg(session.playerId));
            }
            // The worker fills these two and the coroutine looks at the flag afterwards, so the
            // lambdas and this frame share them. They are made anew for each attempt, so nothing a
            // rolled back attempt wrote down reaches the next one.
            auto superseded = std::make_shared<bool>(false);
            auto written = std::make_shared<SessionRows::WrittenSession>();
            auto pending = safeTransaction(
                [this, session, generation, superseded, written](SqliteDb &db) {
                    // Save 1 fails and waits; save 2 commits and records 2; the retry of save 1
                    // then finds 1 < 2 and writes nothing. A session with no committed save reads
                    // as 0, and numbers start at 1, so its first save passes.
                    if (generation < m_committedSaveGenerations.value(session.id)) { // worker-side state
                        *superseded = true;
                        // Leaving early does not fail the transaction: it commits with nothing
                        // written, and the callback below still runs.
                        return;
                    }
                    *written = writeSessionOnWorker(db, session);
                },
                QStringLiteral("save_session_") + session.id,
                // Only a save whose commit succeeded may turn older attempts away, and only its
                // rows are what the next save starts from.
                [this, id = session.id, generation, superseded, written] {
                    // Without this test a dropped attempt would set the committed number back, say
                    // from 2 to 1, and replace the newer save's kept rows with an empty record.
                    if (*superseded)
                        return;
                    m_committedSaveGenerations[id] = generation;
                    keepWritten(id, std::move(*written));
                });
            co_await std::move(pending);
            // The flag can be read here without a lock, because the awaited job has finished by
            // now.
            if (*superseded) {
                qCInfo(lcData).noquote() << QStringLiteral("Session save of %1 dropped: a newer save is already stored").arg(session.id);
            }
            co_return;
        } catch (const std::exception &e) {
            // Text and fault are copied out because the exception ends with this handler, and C++
            // allows no `co_await` inside one: the wait has to stand below it.
            lastError = errorText(e);
            lastFault = writeFaultOf(e);
        }
        // The error text is filled in last, so a "%1" inside it is not taken for a placeholder.
        qCInfo(lcData).noquote() << QStringLiteral("Session save attempt %1 failed: %2").arg(attempt).arg(lastError);
        // The third failure has no attempt after it, so it goes straight on to the failure path.
        if (attempt < 3) {
            const int waitMs = attempt * attempt * 100;
            qCInfo(lcData).noquote() << QStringLiteral("🔄 Waiting %1ms before retry...").arg(waitMs);
            // The calling thread is free during this wait, so a later save of the same session can
            // start and commit meanwhile. The save numbers exist for this case.
            co_await Clock::instance().sleep(waitMs);
        }
    }

    qCInfo(lcData).noquote() << QStringLiteral("💥 CRITICAL: All session save attempts failed for ") + session.id;
    // The schema check comes after the last attempt and no write follows it here, so a repair
    // helps later saves, not this one. Its own failure is only logged and does not hide the error
    // that is reported below.
    try {
        co_await m_worker.checkAndFixDatabaseSchema();
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Database fix also failed: ") + errorText(e);
    }
    qCInfo(lcData).noquote() << QStringLiteral("🚨 CRITICAL SESSION SAVE FAILURE - ID: %1, Player: %2, Series: %3, Error: %4")
                                    .arg(session.id, session.playerId)
                                    .arg(session.series.size())
                                    .arg(lastError);
    // A disk that filled up can also fail a write as an I/O error: the free space tells.
    if (lastFault != WriteFault::diskFull) {
        const StorageFacts facts = StorageFacts::of(m_worker.databasePath(), true);
        // A negative figure has to be kept out of the comparison: it would count as less than the
        // minimum and turn any failure into a full disk.
        if (facts.bytesFree >= 0 && facts.bytesFree < StorageFacts::kMinFreeBytes)
            lastFault = WriteFault::diskFull;
    }
    // Carries the last attempt's error text and fault, so the caller can tell a full disk from
    // other failures.
    throw DatabaseException(QStringLiteral("CRITICAL: Failed to save session after 3 attempts"), lastError, lastFault);
}

// The list is ordered by latest save. With A, B, C, D kept, saving B gives A, C, D, B, and saving
// E then drops A. A dropped session loses nothing stored: its next save finds no entry and is
// written whole.
void SessionStore::keepWritten(const QString &sessionId, SessionRows::WrittenSession written)
{
    // The session's old entry goes before the size is tested; otherwise saving one of four kept
    // sessions again would push out another one needlessly.
    m_written.removeIf([&](const auto &kept) { return kept.first == sessionId; });
    if (m_written.size() >= kWrittenSessionsKept)
        m_written.removeFirst();
    m_written.append({sessionId, std::move(written)});
}

QString SessionStore::writeSessionRow(SqliteDb &db, const Session &session, const std::optional<EventType> &event)
{
    // The event: the one given, else the session's own (the event it is shot in, which for a
    // player of several events need not be the player's stored one), else the player's stored
    // event. A player's missing stored event is repaired from the legacy flag either way.
    QString eventType = event ? valueName(*event) : QStringLiteral("airPistol10m");
    // With an event given, the list stays empty without a query, and the block below, repair
    // included, is passed over.
    const auto players = event ? QList<SqlRow>()
                               : db.query(QStringLiteral("SELECT eventType, isAirPistol FROM players WHERE id = ?"), {session.playerId});
    // A session without a players row, such as a practice one, also comes out empty here. It keeps
    // the "airPistol10m" set above unless it has an event of its own.
    if (!players.isEmpty()) {
        const SqlRow &player = players.first();
        const QVariant stored = player.value(QStringLiteral("eventType"));
        if (stored.isNull()) {
            const QVariant flag = player.value(QStringLiteral("isAirPistol"));
            // Only a flag of exactly 1 means pistol; NULL or any other number gives the rifle
            // event.
            eventType = (!flag.isNull() && flag.toLongLong() == 1) ? QStringLiteral("airPistol10m") : QStringLiteral("airRifle10m");
            // Runs in the caller's transaction, so the repair is undone together with a save that
            // fails.
            db.execute(QStringLiteral("UPDATE players SET eventType = ? WHERE id = ?"), {eventType, session.playerId});
            qCInfo(lcData).noquote() << QStringLiteral("🔧 Fixed NULL eventType for player %1: %2").arg(session.playerId, eventType);
        } else {
            eventType = stored.toString();
        }
    }
    // Stands after the player block on purpose: the session's own event replaces the player's in
    // this row, while a missing event in the players row has already been repaired.
    if (!event && session.eventType)
        eventType = valueName(*session.eventType);

    // The session's own row: every column the save writes, taken from the record.
    const QString now = nowText();
    // Bound twice below, as `startTime` and as `createdAt`, so saving again does not move the
    // creation time; `lastUpdated` and `updatedAt` share the one `now`.
    const QString start = isoLocalText(session.startTime);
    // The upsert changes an existing row in place. A REPLACE would delete it and insert a new one,
    // losing any column not listed here. Values are bound by position, so a new column has to be
    // added to the column list, the placeholders, the update list and the `execute` call, in the
    // same order.
    db.cached(QStringLiteral(
                  "INSERT INTO sessions (id, playerId, matchType, targetType, eventType, status, totalScore, totalDecimalScore, "
                  "startTime, duration, remainingTime, shotsRemaining, currentPhase, isPaused, lastUpdated, createdAt, updatedAt) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(id) DO UPDATE SET "
                  "playerId = excluded.playerId, matchType = excluded.matchType, targetType = excluded.targetType, "
                  "eventType = excluded.eventType, status = excluded.status, totalScore = excluded.totalScore, "
                  "totalDecimalScore = excluded.totalDecimalScore, startTime = excluded.startTime, duration = excluded.duration, "
                  "remainingTime = excluded.remainingTime, shotsRemaining = excluded.shotsRemaining, "
                  "currentPhase = excluded.currentPhase, isPaused = excluded.isPaused, lastUpdated = excluded.lastUpdated, "
                  "createdAt = excluded.createdAt, updatedAt = excluded.updatedAt"))
        .execute({session.id, session.playerId, storedForm(session.matchType), storedForm(session.targetType), eventType,
                  session.status, session.totalScore, DecimalTotal::tenthExact(session.totalDecimalScore), start, session.elapsedTime,
                  session.remainingTime, session.shotsRemaining, storedForm(session.currentPhase), session.isPaused ? 1 : 0,
                  now, start, now});
    return eventType;
}

// Runs inside the transaction of `saveSession` and changes no member: `m_written` is only read
// here and updated after the commit, so a rollback leaves it matching the stored rows.
SessionRows::WrittenSession SessionStore::writeSessionOnWorker(SqliteDb &db, const Session &session)
{
    const bool completeOfPlayer =
        session.status == QLatin1String("complete") && session.playerId != QLatin1String(kPracticePlayerId);
    // Has to be read before `writeSessionRow` overwrites it; afterwards it would read "complete"
    // and the completion would never be counted. A session not yet stored gives an empty string.
    // "in_progress" leads to counting below, while an empty or "complete" status at most refreshes
    // the event figures.
    const QString statusBefore =
        completeOfPlayer ? db.scalar(QStringLiteral("SELECT status FROM sessions WHERE id = ?"), {session.id}).toString() : QString();
    const QString eventType = writeSessionRow(db, session);

    // Its series and shots: what changed since the last committed save, or all of them.
    const std::optional<EventType> event = eventTypeFromName(eventType);
    const auto kept = std::find_if(m_written.cbegin(), m_written.cend(),
                                   [&](const auto &written) { return written.first == session.id; });
    std::optional<SessionRows::WrittenSession> written;
    if (kept != m_written.cend())
        written = SessionRows::writeChanges(db, session, event, kept->second);
    // Taken when no entry is kept (the first save in this store, or one pushed out since) and when
    // `writeChanges` declined. As it then wrote nothing, the whole write does not mix with half a
    // change.
    if (!written)
        written = SessionRows::writeWhole(db, session, event);
    // A complete session's totals and event figures follow what is stored of it: the completion
    // may have been recorded before the save that holds the match's last shot, or have failed (a
    // full disk) while this save, tried again, now stores the session complete. Only a stored
    // session that was in progress is counted here: one first written complete comes whole (a
    // history's rows), with totals that are not this save's to add.
    if (completeOfPlayer && !statusBefore.isEmpty() && statusBefore != QLatin1String("complete"))
        countCompletionOnWorker(db, session.id, session.playerId, session.totalDecimalScore, statusBefore);
    else if (completeOfPlayer && event)
        PlayerStore::updateEventStatsOnWorker(db, session.playerId, *event);
    // One of the two writers has filled `written` by now, or an exception has left the function.
    // The move spares a copy of the shot lists.
    return std::move(*written);
}

// Inserts or updates on `id` alone. To meet the row that `saveFinalsState` creates, `metadata.id`
// must have the same form, "<sessionId>_meta".
QCoro::Task<> SessionStore::updateSessionMetadata(SessionMetadata metadata)
{
    try {
        auto pending = m_worker.runWrite([metadata](SqliteDb &db) {
            QStringList columns{QStringLiteral("id"), QStringLiteral("sessionId"), QStringLiteral("seriesCompleted"),
                                QStringLiteral("shotsFired"), QStringLiteral("timeElapsed"), QStringLiteral("timeRemaining")};
            // Runs parallel to `columns`: entry n here is bound to column n, so the two lists must
            // grow together.
            QVariantList values{metadata.id, metadata.sessionId, metadata.seriesCompleted, metadata.shotsFired,
                                metadata.timeElapsed, metadata.timeRemaining};
            // Databases with this column get NULL written to it, on an update as well, so an
            // earlier value is cleared. Without the test, the statement would fail where the
            // column does not exist.
            if (db.hasColumn(QStringLiteral("session_metadata"), QStringLiteral("timerState"))) {
                columns << QStringLiteral("timerState");
                values << QVariant();
            }
            // The finals state is not written here: during a final it is saved live by
            // saveFinalsState just before, and the record's copy is the one read at resume time.
            // An upsert, so the resume record of a session that has none yet is created.
            QStringList placeholders, updates;
            // Both lists are derived from `columns`, so they cannot drift from it: "id, sessionId"
            // gives "?, ?" and "sessionId = excluded.sessionId". The `id` is left out of the
            // updates because it is the key the conflict was found on.
            for (const QString &column : std::as_const(columns)) {
                placeholders << QStringLiteral("?");
                if (column != QLatin1String("id"))
                    updates << QStringLiteral("%1 = excluded.%1").arg(column);
            }
            db.execute(QStringLiteral("INSERT INTO session_metadata (%1) VALUES (%2) ON CONFLICT(id) DO UPDATE SET %3")
                           .arg(columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")),
                                updates.join(QStringLiteral(", "))),
                       values);
        });
        co_await std::move(pending);
    } catch (const std::exception &e) {
        throw DatabaseException(QStringLiteral("Failed to update session metadata"), errorText(e));
    }
}

// Makes sure of the column, then of the sessions row, then writes the state into the session's
// metadata row, the last two in one transaction. Any failure, an empty id included, reaches the
// caller as "Failed to save finals state" with the cause as its detail.
QCoro::Task<> SessionStore::saveFinalsState(QString sessionId, QVariantMap finalsState)
{
    qCInfo(lcData).noquote() << QStringLiteral("Saving finals state for session: ") + sessionId;
    try {
        if (sessionId.isEmpty())
            throw DatabaseException(QStringLiteral("Session ID cannot be empty"));
        // Encoded before the job is queued, so the worker receives finished text and does not need
        // the map.
        const QString json = finalsStateJson(finalsState);
        const QVariant statePlayer = finalsState.value(QStringLiteral("playerId"));
        auto pending = m_worker.runWrite([=](SqliteDb &db) {
            // Both the insert and the update below name this column, so it has to exist before the
            // transaction starts.
            if (!db.hasColumn(QStringLiteral("session_metadata"), QStringLiteral("finals_state"))) {
                qCInfo(lcData).noquote() << QStringLiteral("Adding missing finals_state column to session_metadata table");
                db.exec(DatabaseSchema::addColumnSql(QStringLiteral("session_metadata"),
                                                     DatabaseSchema::column(QStringLiteral("session_metadata"),
                                                                            QStringLiteral("finals_state"))));
            }
            try {
                db.transaction(
                    [&] {
                        const auto sessions = db.query(QStringLiteral("SELECT id FROM sessions WHERE id = ? LIMIT 1"), {sessionId});
                        if (sessions.isEmpty()) {
                            qCInfo(lcData).noquote() << QStringLiteral("Warning: Session does not exist in sessions table - creating a basic entry");
                            const QString now = nowText();
                            db.insert(QStringLiteral("sessions"),
                                      {{QStringLiteral("id"), sessionId},
                                       {QStringLiteral("playerId"),
                                        statePlayer.isNull() ? QStringLiteral("unknown") : statePlayer.toString()},
                                       {QStringLiteral("matchType"), storedForm(MatchMode::finals)},
                                       {QStringLiteral("status"), QStringLiteral("in_progress")},
                                       {QStringLiteral("totalScore"), 0},
                                       {QStringLiteral("totalDecimalScore"), 0.0},
                                       {QStringLiteral("startTime"), now},
                                       {QStringLiteral("duration"), 0},
                                       {QStringLiteral("remainingTime"), 0},
                                       {QStringLiteral("shotsRemaining"), 0},
                                       {QStringLiteral("currentPhase"), storedForm(MatchPhase::preparation)},
                                       {QStringLiteral("isPaused"), 1},
                                       {QStringLiteral("lastUpdated"), now},
                                       {QStringLiteral("createdAt"), now},
                                       {QStringLiteral("updatedAt"), now}},
                                      ConflictRule::replace);
                            qCInfo(lcData).noquote() << QStringLiteral("Created basic session entry for finals: ") + sessionId;
                        }
                        qCInfo(lcData).noquote() << QStringLiteral("Encoded finals state: ") + json;
                        // Looked up by `sessionId`, the same key the update uses, so a row stored
                        // under another `id` is still found and not doubled.
                        const auto existing =
                            db.query(QStringLiteral("SELECT id FROM session_metadata WHERE sessionId = ?"), {sessionId});
                        if (existing.isEmpty()) {
                            qCInfo(lcData).noquote() << QStringLiteral("Creating new metadata entry");
                            db.insert(QStringLiteral("session_metadata"),
                                      {{QStringLiteral("id"), sessionId + QStringLiteral("_meta")},
                                       {QStringLiteral("sessionId"), sessionId},
                                       {QStringLiteral("finals_state"), json},
                                       {QStringLiteral("seriesCompleted"), 0},
                                       {QStringLiteral("shotsFired"), 0},
                                       {QStringLiteral("timeElapsed"), 0},
                                       {QStringLiteral("timeRemaining"), 0}});
                        } else {
                            qCInfo(lcData).noquote() << QStringLiteral("Updating existing metadata");
                            // Touches the one column, so the counters and times written by
                            // `updateSessionMetadata` stay as they are.
                            db.execute(QStringLiteral("UPDATE session_metadata SET finals_state = ? WHERE sessionId = ?"),
                                       {json, sessionId});
                        }
                    },
                    TransactionMode::deferred);
            } catch (const std::exception &e) {
                qCInfo(lcData).noquote() << QStringLiteral("Transaction failed: ") + errorText(e);
                throw;
            }
        });
        co_await std::move(pending);
        qCInfo(lcData).noquote() << QStringLiteral("Finals state saved successfully");
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Error saving finals state: ") + errorText(e);
        throw DatabaseException(QStringLiteral("Failed to save finals state"), errorText(e));
    }
}

// Nothing is returned when there is no row, no state, unreadable JSON or a failed read; the log
// tells these apart, the caller cannot.
QCoro::Task<std::optional<QVariantMap>> SessionStore::loadFinalsState(QString sessionId)
{
    try {
        auto pending = m_worker.run([sessionId](SqliteDb &db) -> std::optional<QVariantMap> {
            const auto rows = db.query(QStringLiteral("SELECT * FROM session_metadata WHERE sessionId = ?"), {sessionId});
            if (rows.isEmpty()) {
                qCInfo(lcData).noquote() << QStringLiteral("No metadata found, creating initial entry");
                // This read also writes: the session gets a metadata row with a NULL state, so a
                // later `saveFinalsState` takes its update branch.
                db.insert(QStringLiteral("session_metadata"), {{QStringLiteral("id"), sessionId + QStringLiteral("_meta")},
                                                               {QStringLiteral("sessionId"), sessionId},
                                                               {QStringLiteral("finals_state"), QVariant()}});
                return std::nullopt;
            }
            const QVariant stored = rows.first().value(QStringLiteral("finals_state"));
            // The type test turns away NULL and also a stored number, which `toString` would
            // otherwise convert to text.
            if (stored.typeId() != QMetaType::QString || stored.toString().isEmpty()) {
                qCInfo(lcData).noquote() << QStringLiteral("No finals state found");
                return std::nullopt;
            }
            qCInfo(lcData).noquote() << QStringLiteral("Finals state found, decoding...");
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(stored.toString().toUtf8(), &error);
            if (error.error != QJsonParseError::NoError)
                throw std::runtime_error(error.errorString().toStdString());
            // Valid JSON such as "[1,2]" passes the parser, and `object()` would then give an
            // empty map that looks like a real state. Throwing sends it to the handler below,
            // which logs it and returns nothing.
            if (!document.isObject())
                throw std::runtime_error("finals state is not a JSON object");
            return document.object().toVariantMap();
        });
        co_return co_await std::move(pending);
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Error loading finals state: ") + errorText(e);
        co_return std::nullopt;
    }
}

// Gives the row as stored, with the finals state still as JSON text, and unlike `loadFinalsState`
// creates no row when there is none.
QCoro::Task<QVariantMap> SessionStore::getSessionMetadata(QString sessionId)
{
    try {
        auto pending = m_worker.run([sessionId](SqliteDb &db) {
            return db.query(QStringLiteral("SELECT * FROM session_metadata WHERE sessionId = ? LIMIT 1"), {sessionId});
        });
        const auto rows = co_await std::move(pending);
        co_return rows.isEmpty() ? QVariantMap() : rows.first();
    } catch (const std::exception &e) {
        AppLogger::logError(QStringLiteral("Error getting session metadata: ") + errorText(e), QStringLiteral("DatabaseHelper"));
        co_return QVariantMap();
    }
}

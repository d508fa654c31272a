// The player store: shooters and their registered events, PIN checks, deletion with every row tied
// to a player, per-event statistics and the merge of two players.
//
// PINs are stored as salted hashes (PinHasher); a bare four-digit PIN from an older file is still
// accepted and is replaced by a hash on its first successful check. No PIN, stored or entered,
// is ever written to a log or a debug line.

#include "data/player_store.h"

#include "data/database_worker.h"

#include "core/clock.h"
#include "core/pending_work.h"
#include "core/text_format.h"
#include "data/database_schema.h"
#include "data/log_category.h"
#include "data/player_fields.h"
#include "data/programme_tables.h"
#include "data/pin_hasher.h"
#include "data/store_support.h"
#include "rules/decimal_total.h"

#include <QCoroFuture>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>

using StoreSupport::errorText;
using StoreSupport::nowText;

namespace {

// The PIN as the players row keeps it: a four-digit PIN becomes a hash; a hash, or a value that
// is no PIN at all (such as the migration's placeholder), is kept as it is.
QString storedPin(const QString &pin)
{
    // Running a stored hash through this again leaves it alone, so a player who is loaded, edited
    // and saved keeps his PIN without it being hashed twice.
    return PinHasher::isFourDigitPin(pin) ? PinHasher::hash(pin) : pin;
}

QDate today()
{
    return Clock::instance().now().date();
}

// Runs as a side effect of loading a player, and so sets the age alone and leaves updatedAt and
// lastActive as they were.
void updatePlayerAgeQuiet(SqliteDb &db, const QString &id, int age)
{
    db.cached(QStringLiteral("UPDATE players SET age = ? WHERE id = ?")).execute({age, id});
}

// The first term is 0 for an event that was used and 1 for one that never was, so used events lead
// with the latest use first. The unused ones follow, the last added first.
const QString kEventOrder = QStringLiteral("(lastUsedAt IS NULL) ASC, lastUsedAt DESC, addedAt DESC");

// The figures of one event: its complete sessions, their best total unrounded and their mean to
// one decimal (half-way going up); zeros without a session. `count`, `best` and `average` are the
// COUNT, MAX and AVG of the sessions' totalDecimalScore.
struct EventFigures
{
    qint64 sessions = 0;
    double best = 0.0;
    double average = 0.0;
};

// As an example, 4 sessions with an average of 98.25 give 98.3. The result passes through a
// one-decimal text and back to a number, so what is stored and shown is the rounded figure.
EventFigures eventFigures(const QVariant &count, const QVariant &best, const QVariant &average)
{
    EventFigures figures;
    // The count is null for an event row that the LEFT JOIN matched with no complete session.
    figures.sessions = count.isNull() ? 0 : count.toLongLong();
    // Returning here gives zeros whatever the other two values hold, and keeps meanExact from
    // being called with a count of 0.
    if (figures.sessions < 1)
        return {};
    figures.best = best.isNull() ? 0.0 : DecimalTotal::tenthExact(best.toDouble());
    // The mean to one decimal, a value half-way between going up.
    figures.average = average.isNull() ? 0.0 : fixedText(DecimalTotal::meanExact(average.toDouble(), figures.sessions), 1).toDouble();
    return figures;
}

// The event rows with their figures derived from the sessions table, not from the row's own
// columns: those are written only by a merge or a recount, so a player whose matches completed
// after the row was made still reads right. `where` selects the rows of `e` (player_events).
QString eventRowsWithFiguresSql(const QString &where)
{
    // With a `where`, the statement has two placeholders: the player's id inside the grouped
    // sub-select, then the one in `where` itself. Without one it has none and covers all players.
    // The LEFT JOIN keeps events that have no complete session, with null figures.
    return QStringLiteral(
               "SELECT e.*, f.sessions AS figureSessions, f.best AS figureBest, f.average AS figureAverage, "
               "f.wholeBest AS figureWholeBest, f.wholeAverage AS figureWholeAverage "
               "FROM player_events e LEFT JOIN (SELECT playerId, eventType, COUNT(*) AS sessions, "
               "MAX(totalDecimalScore) AS best, AVG(totalDecimalScore) AS average, "
               "MAX(totalScore) AS wholeBest, AVG(totalScore) AS wholeAverage FROM sessions "
               "WHERE status = 'complete' %1 GROUP BY playerId, eventType) f "
               "ON f.playerId = e.playerId AND f.eventType = e.eventType %2 ORDER BY ")
               .arg(where.isEmpty() ? QString() : QStringLiteral("AND playerId = ?"),
                    where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where)
        + kEventOrder;
}

// Event rows as records; one unreadable row costs only that event: the player's record, its
// exports and the statistics after a merge are built from this list. Rows read with their
// derived figures carry those figures.
QList<PlayerEvent> eventsFromRows(const QList<SqlRow> &rows)
{
    QList<PlayerEvent> events;
    // Each row is copied, because the figure columns are taken out of it before the record is
    // built.
    for (SqlRow row : rows) {
        try {
            // Tested before the columns are taken: rows of a plain player_events query have no
            // such column and keep their stored totals.
            const bool derived = row.contains(QStringLiteral("figureSessions"));
            const QVariant wholeBest = row.take(QStringLiteral("figureWholeBest"));
            const QVariant wholeAverage = row.take(QStringLiteral("figureWholeAverage"));
            if (derived) {
                const EventFigures figures = eventFigures(row.take(QStringLiteral("figureSessions")),
                                                          row.take(QStringLiteral("figureBest")),
                                                          row.take(QStringLiteral("figureAverage")));
                // The derived figures replace the row's own columns under their own names, so
                // PlayerEvent::fromMap picks them up without knowing where they came from.
                row.insert(QStringLiteral("totalSessions"), figures.sessions);
                row.insert(QStringLiteral("bestScore"), figures.best);
                row.insert(QStringLiteral("avgScore"), figures.average);
            }
            PlayerEvent event = PlayerEvent::fromMap(row);
            // The whole-number scores are set after the record is built, and just when there are
            // sessions; otherwise the event keeps the values it was made with.
            if (derived && event.totalSessions > 0) {
                event.bestWholeScore = wholeBest.isNull() ? 0.0 : wholeBest.toDouble();
                event.avgWholeScore =
                    wholeAverage.isNull() ? 0.0 : DecimalTotal::meanExact(wholeAverage.toDouble(), event.totalSessions);
            }
            events.append(event);
        } catch (const std::exception &e) {
            qCInfo(lcData).noquote() << QStringLiteral("Error getting player events: ") + errorText(e);
        }
    }
    return events;
}

// The tolerant form of readPlayerEvents: a failed query gives an empty list and a log line.
// Callers cannot tell that from a player without events, so code that must know, such as a history
// read, uses the raising form.
QList<PlayerEvent> playerEventsOnWorker(SqliteDb &db, const QString &playerId)
{
    try {
        return PlayerStore::readPlayerEvents(db, playerId);
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Error getting player events: ") + errorText(e);
        return {};
    }
}

// The event rows of every player in one query, grouped by player id in the order of one player's
// list.
QHash<QString, QList<SqlRow>> allEventRowsOnWorker(SqliteDb &db)
{
    // Appending in query order keeps kEventOrder within each player's list. If the query fails,
    // whatever was grouped so far is returned, so the players still load, with fewer events or
    // none.
    QHash<QString, QList<SqlRow>> byPlayer;
    try {
        for (const SqlRow &row : db.cached(eventRowsWithFiguresSql(QString())).query())
            byPlayer[row.value(QStringLiteral("playerId")).toString()].append(row);
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Error getting player events: ") + errorText(e);
    }
    return byPlayer;
}

// A players row as a record with its events attached and its age brought up to `today`.
Player playerFromRow(SqliteDb &db, const SqlRow &row, const QList<PlayerEvent> &events, const QDate &today)
{
    // An unreadable row throws from here; the callers decide whether that costs one player or the
    // whole answer.
    Player player = Player::fromMap(row);
    // With no event rows the record keeps the events it was built with instead of being given an
    // empty list.
    if (!events.isEmpty())
        player = player.copyWith({.events = events});
    if (player.dob) {
        const int age = player.currentAge(today);
        // Writes on a difference alone: a stored age of 34 after the 35th birthday is updated
        // once, and the next load finds both equal. Without a date of birth the stored age stands.
        if (age != player.age) {
            updatePlayerAgeQuiet(db, player.id, age);
            player = player.copyWith({.age = age});
        }
    }
    return player;
}

// A new event row of the player without statistics, not primary; ignored when the player has a
// row for the event already.
void insertFreshEventRow(SqliteDb &db, const QString &playerId, EventType event, const QString &addedAt)
{
    // No lastUsedAt is given here; updateEventLastUsed fills it in when the event is used.
    db.insert(QStringLiteral("player_events"),
              {{QStringLiteral("playerId"), playerId},
               {QStringLiteral("eventType"), valueName(event)},
               {QStringLiteral("isPrimary"), 0},
               {QStringLiteral("bestScore"), 0.0},
               {QStringLiteral("avgScore"), 0.0},
               {QStringLiteral("totalSessions"), 0},
               {QStringLiteral("addedAt"), addedAt}},
              ConflictRule::ignore);
}

// The current event of a stored player (Player::currentEventType over its row and event rows);
// nothing when there is no such row or it cannot be read.
std::optional<EventType> currentEventOnWorker(SqliteDb &db, const QString &id)
{
    // The query stands outside the try: a failing database raises and ends the caller's work,
    // while a record that cannot be read gives nothing and lets the merge go on.
    const auto rows = db.query(QStringLiteral("SELECT * FROM players WHERE id = ?"), {id});
    if (rows.isEmpty())
        return std::nullopt;
    try {
        Player player = Player::fromMap(rows.first());
        const QList<PlayerEvent> events = playerEventsOnWorker(db, id);
        if (!events.isEmpty())
            player = player.copyWith({.events = events});
        return player.currentEventType();
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Could not read the current event of %1: %2").arg(id, errorText(e));
        return std::nullopt;
    }
}

} // namespace

// Recomputes a player's totals from the complete sessions as they stand in the database. Run it
// after sessions were moved or written and inside the same transaction, as the import and the
// merge do. The training time cannot be had from this query, so the caller works it out and passes
// it in.
void PlayerStore::recountTotalsOnWorker(SqliteDb &db, const QString &playerId, qint64 trainingMinutes)
{
    const auto stats = db.query(QStringLiteral("SELECT COUNT(*) AS count, MAX(totalDecimalScore) AS best, "
                                               "AVG(totalDecimalScore) AS average FROM sessions "
                                               "WHERE playerId = ? AND status = 'complete'"),
                                {playerId});
    // An aggregate without GROUP BY returns one row even when no session matches: the count is
    // then 0 and best and average are null, which the null checks below turn into zeros.
    const SqlRow row = stats.isEmpty() ? SqlRow() : stats.first();
    const QVariant best = row.value(QStringLiteral("best"));
    const QVariant average = row.value(QStringLiteral("average"));
    const qint64 count = row.value(QStringLiteral("count")).toLongLong();
    // The average is stored without rounding to one decimal, unlike the average of an event in
    // eventFigures. An id without a row updates nothing and raises nothing.
    db.execute(QStringLiteral("UPDATE players SET totalSessions = ?, bestScore = ?, averageScore = ?, totalTrainingTime = ?, "
                              "updatedAt = ? WHERE id = ?"),
               {count, best.isNull() ? 0.0 : DecimalTotal::tenthExact(best.toDouble()),
                average.isNull() ? 0.0 : DecimalTotal::meanExact(average.toDouble(), count), trainingMinutes, nowText(),
                playerId});
}

// Refreshes the stored figures of one event row from that event's complete sessions. It does not
// create the row: for an event the player is not registered for, the UPDATE matches nothing.
void PlayerStore::updateEventStatsOnWorker(SqliteDb &db, const QString &playerId, EventType event)
{
    const QString eventName = valueName(event);
    const auto rows = db.query(QStringLiteral("SELECT COUNT(*) AS count, MAX(totalDecimalScore) AS best, "
                                              "AVG(totalDecimalScore) AS average FROM sessions "
                                              "WHERE playerId = ? AND eventType = ? AND status = 'complete'"),
                               {playerId, eventName});
    const SqlRow stats = rows.isEmpty() ? SqlRow() : rows.first();
    // Uses the same rounding as the derived event lists, so the stored columns and the figures
    // read through eventRowsWithFiguresSql agree.
    const EventFigures figures = eventFigures(stats.value(QStringLiteral("count")), stats.value(QStringLiteral("best")),
                                              stats.value(QStringLiteral("average")));
    db.execute(QStringLiteral("UPDATE player_events SET totalSessions = ?, bestScore = ?, avgScore = ? "
                              "WHERE playerId = ? AND eventType = ?"),
               {figures.sessions, figures.best, figures.average, playerId, eventName});
    qCInfo(lcData).noquote() << QStringLiteral("Updated stats for %1/%2: %3 sessions, best: %4")
                                    .arg(playerId, eventName)
                                    .arg(figures.sessions)
                                    .arg(realText(figures.best));
}

PlayerStore::PlayerStore(DatabaseWorker &worker) : m_worker(worker) {}

QCoro::Task<QString> PlayerStore::insertPlayer(Player player)
{
    try {
        // Taken once, so the times of the players row and of a fresh event row are identical.
        const QString now = nowText();
        // The undo columns are removed rather than set to null: a column missing from the INSERT
        // gets the table's default, while an explicit null would be stored as null.
        QVariantMap row = player.toMap();
        for (const QString &key : PlayerFields::keysWith(PlayerFieldUse::tableDefaultOnInsert))
            row.remove(key);
        StoreSupport::setNewPlayerValues(row, now);

        qCInfo(lcData).noquote() << QStringLiteral("Inserting player with data:");
        // Walks the keys in the file's order and leaves out the PIN, which at this point is still
        // the one the caller handed over, perhaps four bare digits.
        for (const QString &key : Player::mapKeys()) {
            if (row.contains(key) && key != QLatin1String("pin"))
                qCInfo(lcData).noquote() << QStringLiteral("  %1: %2").arg(key, row.value(key).isNull() ? QStringLiteral("null") : row.value(key).toString());
        }

        // Copies for the job, which runs on the worker while this coroutine is suspended. The job
        // is mutable because it puts the stored PIN into its own copy of the row.
        const QString pin = player.pin;
        const QString id = player.id;
        const QList<PlayerEvent> events = player.events;
        const std::optional<EventType> eventType = player.eventType;
        // The player and its event rows are one transaction: a failed event row leaves no player
        // behind for a retry to duplicate.
        auto pending = m_worker.runWrite([=](SqliteDb &db) mutable {
            db.transaction([&] {
                row.insert(QStringLiteral("pin"), storedPin(pin));
                // A row with the same id is replaced here, whereas PlayerImportStore refuses a
                // stored id unless told to replace it.
                db.insert(QStringLiteral("players"), StoreSupport::layoutColumnsOnly(QStringLiteral("players"), row),
                          ConflictRule::replace);
                // A given list of events wins over the player's single event type. With neither,
                // the player is stored without an event row.
                if (!events.isEmpty()) {
                    for (PlayerEvent event : events) {
                        // The events may carry another player's id, or none, so each is bound to
                        // the row just written.
                        event.playerId = id;
                        db.insert(QStringLiteral("player_events"), event.toMap(), ConflictRule::ignore);
                    }
                } else if (eventType) {
                    insertFreshEventRow(db, id, *eventType, now);
                }
            });
        });
        co_await std::move(pending);
        qCInfo(lcData).noquote() << QStringLiteral("Player inserted successfully with ID: ") + id;
        co_return id;
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Error inserting player: ") + errorText(e);
        // The original exception goes on to the caller, not wrapped in a DatabaseException as
        // several other methods do.
        throw;
    }
}

// The tolerant form of loadAllPlayers: any failure gives an empty list, which looks the same as a
// database without players. Use loadAllPlayers where the difference matters.
QCoro::Task<QList<Player>> PlayerStore::getAllPlayers()
{
    try {
        auto pending = loadAllPlayers();
        // The await has to stay inside the try. A failure of the job surfaces here, so handing the
        // task back without awaiting it would carry the exception past the catch.
        co_return co_await std::move(pending);
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Error getting players: ") + errorText(e);
        qCInfo(lcData).noquote() << QStringLiteral("Stack trace: (not available)");
        co_return {};
    }
}

QCoro::Task<QList<Player>> PlayerStore::loadAllPlayers()
{
    try {
        // Two statements whatever the number of players: the players, then every event row.
        const QDate day = today();
        auto pending = m_worker.run([day](SqliteDb &db) {
            QList<Player> players;
            const auto rows = db.cached(QStringLiteral("SELECT * FROM players ORDER BY lastActive DESC")).query();
            // Read in the same job as the players, so no other job of the worker comes between the
            // two statements.
            const QHash<QString, QList<SqlRow>> eventRows = allEventRowsOnWorker(db);
            players.reserve(rows.size());
            for (const SqlRow &row : rows) {
                // One try for each row: an unreadable player is logged and left out, and the
                // others are still returned.
                try {
                    const QString id = row.value(QStringLiteral("id")).toString();
                    // A player without event rows is not in the hash; value() then gives an empty
                    // list and adds no entry.
                    players.append(playerFromRow(db, row, eventsFromRows(eventRows.value(id)), day));
                } catch (const std::exception &e) {
                    qCInfo(lcData).noquote() << QStringLiteral("Error parsing player data: ") + errorText(e);
                    qCInfo(lcData).noquote() << QStringLiteral("Problematic data: ") + StoreSupport::rowText(row);
                }
            }
            return players;
        });
        co_return co_await std::move(pending);
    } catch (const DatabaseException &) {
        // Passed on as it is, so that its message is not wrapped a second time by the handler
        // below.
        throw;
    } catch (const std::exception &e) {
        throw DatabaseException(QStringLiteral("Failed to read players"), errorText(e));
    }
}

// Nothing is returned both for an unknown id and for a failed read; the log line is what tells
// them apart.
QCoro::Task<std::optional<Player>> PlayerStore::getPlayerById(QString id)
{
    try {
        const QDate day = today();
        auto pending = m_worker.run([id, day](SqliteDb &db) -> std::optional<Player> {
            const auto rows = db.cached(QStringLiteral("SELECT * FROM players WHERE id = ?")).query({id});
            if (rows.isEmpty())
                return std::nullopt;
            // May also write, since a changed age is stored. Events that cannot be read leave a
            // player without attached events instead of failing the call.
            return playerFromRow(db, rows.first(), playerEventsOnWorker(db, id), day);
        });
        co_return co_await std::move(pending);
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Error getting player by ID: ") + errorText(e);
        co_return std::nullopt;
    }
}

QCoro::Task<QList<PlayerEvent>> PlayerStore::getPlayerEvents(QString playerId)
{
    try {
        auto pending = m_worker.run([playerId](SqliteDb &db) { return playerEventsOnWorker(db, playerId); });
        co_return co_await std::move(pending);
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Error getting player events: ") + errorText(e);
        co_return {};
    }
}

// The raising form of getPlayerEvents: a failed query reaches the caller, though a single
// unreadable row is still skipped in eventsFromRows.
QCoro::Task<QList<PlayerEvent>> PlayerStore::readPlayerEvents(QString playerId)
{
    auto pending = m_worker.run([playerId](SqliteDb &db) { return readPlayerEvents(db, playerId); });
    co_return co_await std::move(pending);
}

QList<PlayerEvent> PlayerStore::readPlayerEvents(SqliteDb &db, const QString &playerId)
{
    // The id is bound twice, once for the sub-select over sessions and once for the event rows.
    // Passing it once would leave the second placeholder unbound.
    return eventsFromRows(
        db.cached(eventRowsWithFiguresSql(QStringLiteral("e.playerId = ?"))).query({playerId, playerId}));
}

// Writes the whole players row from the record, totals and preferences included, so the caller
// must hand over a current record. Event rows are not touched; they have methods of their own.
QCoro::Task<> PlayerStore::updatePlayer(Player player)
{
    auto pending = m_worker.runWrite([player](SqliteDb &db) {
        try {
            db.transaction(
                [&] {
                    if (player.name.isEmpty())
                        throw DatabaseException(QStringLiteral("Player name cannot be empty"));
                    // Both limits are allowed: 8 and 100 pass, 7 and 101 are refused. The checks
                    // come before the write, so a refused player leaves the row as it was.
                    if (player.age < 8 || player.age > 100)
                        throw DatabaseException(QStringLiteral("Age must be between 8 and 100"));
                    QVariantMap row = StoreSupport::layoutColumnsOnly(QStringLiteral("players"), player.toMap());
                    // Replaces the PIN that toMap put into the row. A record loaded from the store
                    // carries a hash, which storedPin leaves unchanged.
                    row.insert(QStringLiteral("pin"), storedPin(player.pin));
                    // UPDATE does not fail on a missing row, so the number of changed rows is what
                    // reveals an unknown id.
                    if (db.update(QStringLiteral("players"), row, QStringLiteral("id = ?"), {player.id}) == 0)
                        throw DatabaseException(QStringLiteral("No player found with ID: ") + player.id);
                    qCInfo(lcData).noquote() << QStringLiteral("Player updated successfully: ") + player.id;
                },
                TransactionMode::immediate);
        } catch (const std::exception &e) {
            qCInfo(lcData).noquote() << QStringLiteral("Error in transaction: ") + errorText(e);
            throw;
        }
    });
    co_await std::move(pending);
}

// The tolerant form of saveProfileFields. The caller gets no sign of failure, whether the id is
// unknown or a change is not a profile field.
QCoro::Task<> PlayerStore::updatePlayerProfile(QString id, PlayerProfileChanges changes)
{
    try {
        auto pending = saveProfileFields(std::move(id), std::move(changes));
        co_await std::move(pending);
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Error updating player profile: ") + errorText(e);
    }
}

QCoro::Task<> PlayerStore::saveProfileFields(QString id, PlayerProfileChanges changes)
{
    // Done before a job is queued. A change outside the profile fields, such as an age given
    // directly, throws std::invalid_argument and nothing is written; the age may just follow from
    // a date of birth, as below.
    QVariantMap set = PlayerFields::changedValues(changes, PlayerFieldUse::profile);
    // A date of birth brings the age along.
    if (changes.dob)
        set.insert(QStringLiteral("age"), Player::ageOn(*changes.dob, today()));
    // Without a given field there is no write, and so no check that the player exists either.
    if (set.isEmpty())
        co_return;
    auto pending = m_worker.runWrite([id, set](SqliteDb &db) {
        return db.update(QStringLiteral("players"), set, QStringLiteral("id = ?"), {id});
    });
    // The job returns the number of changed rows; the exception is raised here, after the job has
    // ended.
    if (co_await std::move(pending) == 0)
        throw DatabaseException(QStringLiteral("No player found with ID: ") + id);
    qCInfo(lcData).noquote() << QStringLiteral("Updated player profile for %1: %2").arg(id, StoreSupport::rowText(set));
}

// Stores the new path and returns the one it replaced, if any, so that the caller can deal with
// the old file; this method leaves files alone.
QCoro::Task<std::optional<QString>> PlayerStore::updatePlayerPhoto(QString id, QString photoPath)
{
    const QString now = nowText();
    // Two facts have to come back from the job: an empty `replaced` alone could mean that there is
    // no such player or that he had no other photo.
    struct Written
    {
        bool found = false;
        std::optional<QString> replaced;
    };
    auto pending = m_worker.runWrite([=](SqliteDb &db) {
        // The old path is read in the transaction that overwrites it, so of two updates in a row
        // the second reports the path the first one wrote.
        return db.transaction(
            [&] {
                Written written;
                const QList<SqlRow> rows = db.query(QStringLiteral("SELECT photoPath FROM players WHERE id = ?"), {id});
                if (rows.isEmpty())
                    return written;
                written.found = true;
                const QVariant before = rows.first().value(QStringLiteral("photoPath"));
                // Saving the same path again reports nothing replaced. Otherwise a caller that
                // removes the replaced file would remove the photo still in use.
                if (!before.isNull() && before.toString() != photoPath)
                    written.replaced = before.toString();
                db.execute(QStringLiteral("UPDATE players SET photoPath = ?, lastActive = ? WHERE id = ?"), {photoPath, now, id});
                return written;
            },
            TransactionMode::immediate);
    });
    Written written;
    try {
        written = co_await std::move(pending);
    } catch (const DatabaseException &) {
        throw;
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Error updating player photo: ") + errorText(e);
        throw DatabaseException(QStringLiteral("Failed to update photo"), errorText(e));
    }
    // An unknown id is reported outside the try above, so it is not wrapped as a failed update.
    if (!written.found)
        throw DatabaseException(QStringLiteral("No player found with ID: ") + id);
    qCInfo(lcData).noquote() << QStringLiteral("Photo updated for player: ") + id;
    co_return written.replaced;
}

// Best effort: a failure is logged and swallowed, and an id without a row changes nothing.
QCoro::Task<> PlayerStore::updatePlayerLastActive(QString id)
{
    try {
        const QString now = nowText();
        auto pending = m_worker.runWrite([id, now](SqliteDb &db) {
            db.execute(QStringLiteral("UPDATE players SET lastActive = ? WHERE id = ?"), {now, id});
        });
        co_await std::move(pending);
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Error updating player last active: ") + errorText(e);
    }
}

QCoro::Task<bool> PlayerStore::removePhotoIfUnnamed(QString path)
{
    // Looked up and removed in one job on the worker: no write can name the file in between.
    auto pending = m_worker.run([path](SqliteDb &db) {
        // One naming row is enough to keep the file, because several players can share a photo
        // path.
        if (!db.query(QStringLiteral("SELECT 1 FROM players WHERE photoPath = ? LIMIT 1"), {path}).isEmpty())
            return false;
        // True means the file was removed by this call. False covers both a photo still named by a
        // player and a file that could not be removed, for instance because it does not exist.
        return QFile::remove(path);
    });
    try {
        co_return co_await std::move(pending);
    } catch (const std::exception &e) {
        throw DatabaseException(QStringLiteral("Failed to read the players' photos"), errorText(e));
    }
}

QCoro::Task<bool> PlayerStore::updatePreferenceColumn(QString id, QString column, QString json)
{
    // The name is checked against the schema (a programming error throws), never taken from data.
    const QString name = DatabaseSchema::column(QStringLiteral("players"), column).name;
    // SQL cannot bind a column name as a parameter, so the name becomes part of the text while the
    // value and the id stay bound. The text is the same for each use of a column, which lets the
    // cached statement be reused.
    const QString sql = QStringLiteral("UPDATE players SET %1 = ? WHERE id = ?").arg(name);
    // True when a row was changed, so false tells the caller that no player has this id.
    auto pending = m_worker.runWrite([sql, id, json](SqliteDb &db) { return db.cached(sql).execute({json, id}) > 0; });
    co_return co_await std::move(pending);
}

// This and the two methods below return the inner task without catching anything, so a failed
// write raises at the caller's await, unlike updatePlayerProfile.
QCoro::Task<bool> PlayerStore::updatePlayerTrainingPreferences(QString id, TrainingPreferences preferences)
{
    return updatePreferenceColumn(std::move(id), QStringLiteral("trainingPreferences"), preferences.toJson());
}

QCoro::Task<bool> PlayerStore::updatePlayerHardwarePreferences(QString id, HardwarePreferences preferences)
{
    return updatePreferenceColumn(std::move(id), QStringLiteral("hardwarePreferences"), preferences.toJson());
}

QCoro::Task<bool> PlayerStore::updatePlayerAnnouncementPreferences(QString id, AnnouncementPreferences preferences)
{
    return updatePreferenceColumn(std::move(id), QStringLiteral("announcementPreferences"), preferences.toJson());
}

// Reads the stored value on the worker, checks it on a pool thread, then returns to the worker if
// the row has to change. The database is free between those steps, so the row may change
// meanwhile; replacePin guards against that. Any exception on the way counts as a failed check.
QCoro::Task<bool> PlayerStore::verifyPlayerPin(QString id, QString entered)
{
    try {
        // Only the reads and writes of the row run on the worker. The key derivation takes tens of
        // milliseconds with the application's own count, and a stored hash may name a larger one:
        // it runs on a pool thread, so no check holds the database for anyone else.
        auto reading = m_worker.run([id](SqliteDb &db) -> std::optional<QVariant> {
            // The result has two levels: an empty optional means no such player, while a null
            // QVariant inside means a player whose PIN column is null.
            const auto rows = db.query(QStringLiteral("SELECT pin FROM players WHERE id = ?"), {id});
            if (rows.isEmpty())
                return std::nullopt;
            return rows.first().value(QStringLiteral("pin"));
        });
        const std::optional<QVariant> storedValue = co_await std::move(reading);
        if (!storedValue) {
            qCInfo(lcData).noquote() << QStringLiteral("Player not found: ") + id;
            co_return false;
        }
        const QString stored = storedValue->toString();
        if (PinHasher::storedKind(stored) == PinHasher::StoredKind::notSet) {
            // A player without a PIN (a row from before PINs were required, or a damaged one)
            // takes the first four-digit PIN entered as his PIN; nothing else passes.
            qCInfo(lcData).noquote() << QStringLiteral("No PIN set for player");
            if (!PinHasher::isFourDigitPin(entered))
                co_return false;
            // The value goes along exactly as read, null included, because replacePin compares it
            // with the column.
            auto setting = replacePin(id, entered, *storedValue);
            // If two first PINs are entered at once, one write wins. The other finds the column
            // changed and gets false.
            const bool set = co_await std::move(setting);
            qCInfo(lcData).noquote() << QStringLiteral("PIN set for player: ") + id;
            co_return set;
        }
        // The closure owns copies of both texts, since it runs on another thread while this
        // coroutine is suspended.
        QFuture<PinHasher::Check> checking = QtConcurrent::run([stored, entered] { return PinHasher::verify(stored, entered); });
        const PinHasher::Check check = co_await PendingWork::awaited(std::move(checking));
        // The outcome of the replacement is not looked at, because check.matches already holds the
        // answer. When another write came first, that newer value simply stays.
        if (check.needsRehash) {
            // A bare PIN from an older file: keep it only as a hash from now on.
            auto rehashing = replacePin(id, entered, *storedValue);
            co_await std::move(rehashing);
        }
        qCInfo(lcData).noquote() << QStringLiteral("PIN verification: ") + (check.matches ? QStringLiteral("success") : QStringLiteral("failed"));
        co_return check.matches;
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Error verifying PIN: ") + errorText(e);
        // An error must not let anyone in, so a failure to read or to check answers the same as a
        // wrong PIN.
        co_return false;
    }
}

// Hashes on a pool thread, then writes under the condition that the column still holds `was`. True
// when this call made the change.
QCoro::Task<bool> PlayerStore::replacePin(QString id, QString pin, QVariant was)
{
    QFuture<QString> hashing = QtConcurrent::run([pin] { return PinHasher::hash(pin); });
    const QString hashed = co_await PendingWork::awaited(std::move(hashing));
    // Only over the value the check read: a PIN changed meanwhile stays.
    auto writing = m_worker.runWrite([id, hashed, was](SqliteDb &db) {
        // IS instead of = because a row without a PIN holds null: `pin = NULL` is not true for any
        // row, so a first PIN could not be set.
        return db.execute(QStringLiteral("UPDATE players SET pin = ? WHERE id = ? AND pin IS ?"), {hashed, id, was}) == 1;
    });
    co_return co_await std::move(writing);
}

QCoro::Task<> PlayerStore::updatePlayerPin(QString id, QString newPin)
{
    try {
        // Thrown inside the try, so the caller sees it as "Failed to update PIN" with this text as
        // the detail.
        if (!PinHasher::isFourDigitPin(newPin))
            throw DatabaseException(QStringLiteral("PIN must be exactly 4 digits"));
        auto pending = m_worker.runWrite([id, newPin](SqliteDb &db) {
            // Overwrites without comparing the old value, unlike replacePin: this is a deliberate
            // change of PIN and not a follow-up to a check. An unknown id changes no row.
            db.execute(QStringLiteral("UPDATE players SET pin = ? WHERE id = ?"), {PinHasher::hash(newPin), id});
        });
        co_await std::move(pending);
        qCInfo(lcData).noquote() << QStringLiteral("PIN updated for player: ") + id;
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Error updating PIN: ") + errorText(e);
        throw DatabaseException(QStringLiteral("Failed to update PIN"), errorText(e));
    }
}

// Removes a player's rows from the innermost table outwards in one transaction, so a failure
// halfway leaves all of them. An unknown id deletes nothing and raises nothing. The photo file
// stays; removePhotoIfUnnamed is there for that.
QCoro::Task<> PlayerStore::deletePlayer(QString id)
{
    try {
        auto pending = m_worker.runWrite([id](SqliteDb &db) {
            db.transaction(
                [&] {
                    // Both sub-selects find their rows through the sessions table and contain one
                    // placeholder each for the player's id. A statement must bind the id once for
                    // each sub-select it contains and once more for a condition of its own.
                    const QString sessionsOf = QStringLiteral("SELECT id FROM sessions WHERE playerId = ?");
                    const QString seriesOf = QStringLiteral("SELECT id FROM series WHERE sessionId IN (%1)").arg(sessionsOf);
                    // Shots know just their series, and series just their session. Deleting
                    // sessions or series first would leave the sub-select empty and the shots
                    // behind.
                    db.execute(QStringLiteral("DELETE FROM shots WHERE seriesId IN (%1)").arg(seriesOf), {id});
                    db.execute(QStringLiteral("DELETE FROM sighting_shots WHERE seriesId IN (%1)").arg(seriesOf), {id});
                    // The table may be absent from a database, and a DELETE on a missing table
                    // would fail and roll back the whole deletion.
                    if (db.tableExists(QStringLiteral("undo_records"))) {
                        db.execute(QStringLiteral("DELETE FROM undo_records WHERE series_id IN (%1) OR session_id IN (%2)")
                                       .arg(seriesOf, sessionsOf),
                                   {id, id});
                    }
                    db.execute(QStringLiteral("DELETE FROM series WHERE sessionId IN (%1)").arg(sessionsOf), {id});
                    db.execute(QStringLiteral("DELETE FROM session_metadata WHERE sessionId IN (%1)").arg(sessionsOf), {id});
                    // Attempt rows can be tied to the player or to one of his sessions, so they go
                    // while the sessions can still be looked up.
                    for (const ProgrammeTable *table : programmeTables(ProgrammeRows::attempts)) {
                        db.execute(QStringLiteral("DELETE FROM %1 WHERE playerId = ? OR sessionId IN (%2)")
                                       .arg(table->name(), sessionsOf),
                                   {id, id});
                    }
                    // These two tables spell their columns player_id and session_id, so they
                    // cannot share the statement above.
                    for (const char *table : {"shot_timeline_analysis", "session_continuous_timeline"}) {
                        db.execute(QStringLiteral("DELETE FROM %1 WHERE player_id = ? OR session_id IN (%2)")
                                       .arg(QLatin1String(table), sessionsOf),
                                   {id, id});
                    }
                    // From here on the session sub-selects would find nothing; what follows is
                    // deleted by the player's id alone.
                    db.execute(QStringLiteral("DELETE FROM sessions WHERE playerId = ?"), {id});
                    for (const ProgrammeTable *table : programmeTables()) {
                        // The attempt tables were emptied of this player above, before his
                        // sessions went.
                        if (table->rows != ProgrammeRows::attempts)
                            db.execute(QStringLiteral("DELETE FROM %1 WHERE playerId = ?").arg(table->name()), {id});
                    }
                    db.execute(QStringLiteral("DELETE FROM player_events WHERE playerId = ?"), {id});
                    db.execute(QStringLiteral("DELETE FROM players WHERE id = ?"), {id});
                },
                TransactionMode::immediate);
        });
        co_await std::move(pending);
        qCInfo(lcData).noquote() << QStringLiteral("Player deleted successfully");
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Error deleting player: ") + errorText(e);
        throw DatabaseException(QStringLiteral("Failed to delete player"), errorText(e));
    }
}

// The tolerant form of addPlayerEvent: a failure is logged and the caller is not told.
QCoro::Task<> PlayerStore::insertPlayerEvent(PlayerEvent event)
{
    try {
        auto pending = addPlayerEvent(std::move(event));
        co_await std::move(pending);
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Error inserting player event: ") + errorText(e);
    }
}

// An event the player is already registered for is ignored and counts as success; the stored row
// keeps its figures and dates.
QCoro::Task<> PlayerStore::addPlayerEvent(PlayerEvent event)
{
    const QVariantMap row = event.toMap();
    auto pending = m_worker.runWrite([row](SqliteDb &db) { db.insert(QStringLiteral("player_events"), row, ConflictRule::ignore); });
    try {
        co_await std::move(pending);
    } catch (const std::exception &e) {
        throw DatabaseException(QStringLiteral("Failed to add event"), errorText(e));
    }
    qCInfo(lcData).noquote() << QStringLiteral("Inserted player event: %1 for %2").arg(valueName(event.eventType), event.playerId);
}

// Moves the event to the front of the player's list, since kEventOrder sorts by this time. An
// event the player has no row for is not added, and a failure is just logged.
QCoro::Task<> PlayerStore::updateEventLastUsed(QString playerId, EventType event)
{
    try {
        const QString now = nowText();
        auto pending = m_worker.runWrite([=](SqliteDb &db) {
            db.execute(QStringLiteral("UPDATE player_events SET lastUsedAt = ? WHERE playerId = ? AND eventType = ?"),
                       {now, playerId, valueName(event)});
        });
        co_await std::move(pending);
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Error updating event lastUsedAt: ") + errorText(e);
    }
}

// Queues updateEventStatsOnWorker as a job of its own and swallows a failure, which leaves the
// stored figures as they were. Lists read through readPlayerEvents are not affected, as they
// derive theirs from the sessions.
QCoro::Task<> PlayerStore::updatePlayerEventStats(QString playerId, EventType event)
{
    try {
        auto pending = m_worker.runWrite([=](SqliteDb &db) { PlayerStore::updateEventStatsOnWorker(db, playerId, event); });
        co_await std::move(pending);
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Error updating player event stats: ") + errorText(e);
    }
}

// Hands the merged player's sessions, events and missing profile values to the kept player and
// deletes the merged one, all in one transaction. The stored event figures are refreshed after the
// commit, one event at a time. A failure in the transaction is rethrown; one in the refresh is
// logged and does not undo the merge.
QCoro::Task<> PlayerStore::mergeProfiles(QString keepId, QString mergeId)
{
    // Merging a profile into itself would end by deleting it together with its events.
    if (keepId == mergeId)
        throw DatabaseException(QStringLiteral("Cannot merge a profile into itself: ") + keepId);
    try {
        const QString now = nowText();
        auto pending = m_worker.run([=](SqliteDb &db) {
            db.transaction(
                [&] {
                    // Both are read before anything moves, while each player still has his own
                    // event rows; the inserts below could change what counts as the kept player's
                    // current event.
                    const std::optional<EventType> keptCurrent = currentEventOnWorker(db, keepId);
                    const std::optional<EventType> mergedCurrent = currentEventOnWorker(db, mergeId);
                    // Moving the sessions is enough for their contents: series refer to the
                    // session's id and shots to the series' id, and neither changes.
                    db.execute(QStringLiteral("UPDATE sessions SET playerId = ? WHERE playerId = ?"), {keepId, mergeId});
                    qCInfo(lcData).noquote() << QStringLiteral("Reassigned sessions from %1 to %2").arg(mergeId, keepId);

                    const auto events = db.query(QStringLiteral("SELECT * FROM player_events WHERE playerId = ?"), {mergeId});
                    for (const SqlRow &event : events) {
                        const QVariant eventType = event.value(QStringLiteral("eventType"));
                        // scalar gives null when no row is found. Where the kept player has the
                        // event already, his row stands and the merged one is dropped with the
                        // other leftovers below.
                        if (!db.scalar(QStringLiteral("SELECT 1 FROM player_events WHERE playerId = ? AND eventType = ?"),
                                       {keepId, eventType})
                                 .isNull())
                            continue;
                        // A null column would otherwise be copied as null in place of a zero or a
                        // date. lastUsedAt is copied without this, because null there means never
                        // used.
                        auto orDefault = [&](const char *key, const QVariant &fallback) {
                            const QVariant value = event.value(QString::fromLatin1(key));
                            return value.isNull() ? fallback : value;
                        };
                        // isPrimary is 0 whatever the merged row said, so the merge does not give
                        // the kept player a second primary event. The copied figures stand until
                        // the refresh after the commit.
                        db.insert(QStringLiteral("player_events"),
                                  {{QStringLiteral("playerId"), keepId},
                                   {QStringLiteral("eventType"), eventType},
                                   {QStringLiteral("isPrimary"), 0},
                                   {QStringLiteral("bestScore"), orDefault("bestScore", 0.0)},
                                   {QStringLiteral("avgScore"), orDefault("avgScore", 0.0)},
                                   {QStringLiteral("totalSessions"), orDefault("totalSessions", 0)},
                                   {QStringLiteral("addedAt"), orDefault("addedAt", now)},
                                   {QStringLiteral("lastUsedAt"), event.value(QStringLiteral("lastUsedAt"))}});
                    }
                    // The merged player's current event is registered too, as the merge's preview
                    // announces, even when that player has no event row for it.
                    if (mergedCurrent && mergedCurrent != keptCurrent) {
                        // Also reached when the kept player's current event could not be found,
                        // since an empty optional differs from a set one. A row copied by the loop
                        // above stays, because the insert ignores duplicates.
                        insertFreshEventRow(db, keepId, *mergedCurrent, now);
                    }
                    qCInfo(lcData).noquote() << QStringLiteral("Copied events from %1 to %2").arg(mergeId, keepId);

                    const auto keep = db.query(QStringLiteral("SELECT * FROM players WHERE id = ?"), {keepId});
                    const auto merged = db.query(QStringLiteral("SELECT * FROM players WHERE id = ?"), {mergeId});
                    // Both rows must exist. If either is missing, no value is taken over and no
                    // total recounted, but the steps around this block still run.
                    if (!keep.isEmpty() && !merged.isEmpty()) {
                        QVariantMap taken;
                        for (const QString &column : PlayerFields::keysWith(PlayerFieldUse::takenOnMerge)) {
                            const QVariant own = keep.first().value(column);
                            const QVariant other = merged.first().value(column);
                            // Just a null counts as missing: an empty text of the kept player's
                            // own is not replaced. A date of birth taken over leaves the age
                            // column alone, and playerFromRow corrects it on the next load.
                            if (own.isNull() && !other.isNull())
                                taken.insert(column, other);
                        }
                        if (!taken.isEmpty())
                            db.update(QStringLiteral("players"), taken, QStringLiteral("id = ?"), {keepId});
                        // Both players' training time; sessions, best and average over the
                        // kept player's complete sessions, as completing a session counts them.
                        const qint64 minutes = db.scalar(QStringLiteral("SELECT COALESCE(SUM(totalTrainingTime), 0) "
                                                                        "FROM players WHERE id IN (?, ?)"),
                                                         {keepId, mergeId})
                                                   .toLongLong();
                        // The sessions have changed owner by now, so the count covers both
                        // players. The minutes are the sum of both rows, for example 120 + 45 =
                        // 165, which is why the merged row must not be deleted earlier.
                        recountTotalsOnWorker(db, keepId, minutes);
                    }

                    // Clears the rows that were copied and those skipped because the kept player
                    // had the event.
                    db.execute(QStringLiteral("DELETE FROM player_events WHERE playerId = ?"), {mergeId});
                    db.execute(QStringLiteral("DELETE FROM players WHERE id = ?"), {mergeId});
                    qCInfo(lcData).noquote() << QStringLiteral("Deleted merged player ") + mergeId;
                },
                TransactionMode::immediate);
        });
        co_await std::move(pending);
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << QStringLiteral("Error merging profiles: ") + errorText(e);
        throw;
    }
    // Read after the commit, so the list contains the events just copied. If the read fails, the
    // list is empty and the refresh is skipped.
    auto pending2 = getPlayerEvents(keepId);
    const QList<PlayerEvent> events = co_await std::move(pending2);
    // Events present in both profiles need this as much as the copied ones: their stored figures
    // covered just one player's sessions until now.
    for (const PlayerEvent &event : events) {
        auto pending3 = updatePlayerEventStats(keepId, event.eventType);
        co_await std::move(pending3);
    }
    qCInfo(lcData).noquote() << QStringLiteral("Profile merge complete: %1 → %2").arg(mergeId, keepId);
}

#include "data/player_import_store.h"

#include "data/database_exception.h"
#include "data/database_worker.h"
#include "data/log_category.h"
#include "data/pin_hasher.h"
#include "data/player_store.h"
#include "data/session_rows.h"
#include "data/session_store.h"
#include "data/store_support.h"

#include <QUuid>

using StoreSupport::errorText;
using StoreSupport::nowText;

namespace {

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The owner of a stored row, or nothing when there is no such row.
std::optional<QString> ownerOf(SqliteDb &db, const QString &sql, const QString &id)
{
    const QList<SqlRow> rows = db.cached(sql).query({id});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().value(QStringLiteral("owner")).toString();
}

// The players row of the import: a fresh player gets the times of now and zero totals until its
// sessions are counted; a replaced one keeps the file's values.
QVariantMap playerRow(const Player &player, bool fresh)
{
    QVariantMap row = player.toMap();
    if (fresh)
        StoreSupport::setNewPlayerValues(row, nowText());
    row.insert(QStringLiteral("pin"), PinHasher::isFourDigitPin(player.pin) ? PinHasher::hash(player.pin) : player.pin);
    return StoreSupport::layoutColumnsOnly(QStringLiteral("players"), row);
}

void insertEventRow(SqliteDb &db, PlayerEvent event, const QString &playerId)
{
    event.playerId = playerId;
    event.id.reset();
    db.insert(QStringLiteral("player_events"), event.toMap(), ConflictRule::ignore);
}

// Gives the session, and every series of it, a new id where the stored one belongs to another
// player or another session. True when anything was renumbered.
bool keepOwnIds(SqliteDb &db, Session &session)
{
    bool renumbered = false;
    const std::optional<QString> sessionOwner
        = ownerOf(db, QStringLiteral("SELECT playerId AS owner FROM sessions WHERE id = ?"), session.id);
    if (sessionOwner && *sessionOwner != session.playerId) {
        session.id = newId();
        renumbered = true;
    }
    for (Series &series : session.series) {
        series.sessionId = session.id;
        const QString stored = SessionStore::storedSeriesId(session.id, series);
        const std::optional<QString> seriesOwner
            = ownerOf(db, QStringLiteral("SELECT sessionId AS owner FROM series WHERE id = ?"), stored);
        if (seriesOwner && *seriesOwner != session.id) {
            series.id = newId();
            renumbered = true;
        }
    }
    return renumbered;
}

} // namespace

PlayerImportStore::PlayerImportStore(DatabaseWorker &worker) : m_worker(worker) {}

QCoro::Task<PlayerImportOutcome> PlayerImportStore::importPlayer(PlayerImport import)
{
    auto pending = m_worker.runWrite([import = std::move(import)](SqliteDb &db) mutable {
        PlayerImportOutcome outcome;
        db.transaction(
            [&] {
                const QString id = import.player.id;
                const bool stored = ownerOf(db, QStringLiteral("SELECT id AS owner FROM players WHERE id = ?"), id).has_value();
                if (stored && !import.replace)
                    throw DatabaseException(QStringLiteral("Player with ID %1 already exists").arg(id));
                const QVariantMap row = playerRow(import.player, !stored);
                if (stored) {
                    // Read in the same transaction, so that two imports of one player each see
                    // the photo the other left.
                    const QVariant before = db.scalar(QStringLiteral("SELECT photoPath FROM players WHERE id = ?"), {id});
                    const QVariant after = row.value(QStringLiteral("photoPath"));
                    if (!before.isNull() && (after.isNull() || before.toString() != after.toString()))
                        outcome.replacedPhotoPath = before.toString();
                    db.update(QStringLiteral("players"), row, QStringLiteral("id = ?"), {id});
                } else {
                    db.insert(QStringLiteral("players"), row, ConflictRule::abort);
                }

                // The file's events first, so that their values stand; then the row of the
                // player's own event type, as a new player gets it (ignored when present).
                for (const PlayerEvent &event : std::as_const(import.events))
                    insertEventRow(db, event, id);
                if (!stored && import.player.eventType) {
                    PlayerEvent own;
                    own.eventType = *import.player.eventType;
                    insertEventRow(db, own, id);
                }
                if (import.events.isEmpty()) {
                    PlayerEvent current;
                    current.eventType = import.player.currentEventType();
                    insertEventRow(db, current, id);
                }

                for (ImportedSession &imported : import.sessions) {
                    imported.session.playerId = id;
                    if (keepOwnIds(db, imported.session))
                        ++outcome.sessionsRenumbered;
                    const QString eventType = SessionStore::writeSessionRow(db, imported.session, imported.event);
                    SessionRows::writeWhole(db, imported.session, eventTypeFromName(eventType));
                    ++outcome.sessionsStored;
                }

                // The totals agree with the sessions now stored: a new player's row was written
                // with zero totals and a replaced one with the file's, neither of which need be
                // what its complete sessions add up to. A new player's training time is that of
                // its complete sessions, each counted in whole minutes as its completion counts
                // it; a replaced one keeps the file's.
                const qint64 minutes = stored
                    ? db.scalar(QStringLiteral("SELECT COALESCE(totalTrainingTime, 0) FROM players WHERE id = ?"), {id}).toLongLong()
                    : db.scalar(QStringLiteral("SELECT COALESCE(SUM(CAST(duration AS INTEGER) / 60), 0) FROM sessions "
                                               "WHERE playerId = ? AND status = 'complete'"),
                                {id})
                          .toLongLong();
                PlayerStore::recountTotalsOnWorker(db, id, minutes);
            },
            TransactionMode::immediate);
        return outcome;
    });
    try {
        co_return co_await std::move(pending);
    } catch (const DatabaseException &) {
        throw;
    } catch (const std::exception &e) {
        throw DatabaseException(QStringLiteral("Failed to import player"), errorText(e));
    }
}

// The programmes' rows as maps of column name to value. Column names come only from the database
// layout, never from the map keys themselves (StoreSupport::layoutColumnsOnly).

#include "data/programme_row_store.h"

#include "data/database_worker.h"
#include "data/log_category.h"
#include "data/programme_tables.h"
#include "data/store_support.h"

using StoreSupport::errorText;
using StoreSupport::layoutColumnsOnly;

namespace {

// "Error <doing> <the table's rows>: ", the start of a failure's debug line.
QString errorLine(const char *doing, const ProgrammeTable &table)
{
    return QStringLiteral("Error %1 %2: ").arg(QLatin1String(doing), table.rowName());
}

} // namespace

ProgrammeRowStore::ProgrammeRowStore(DatabaseWorker &worker) : m_worker(worker) {}

QCoro::Task<std::optional<QVariantMap>> ProgrammeRowStore::firstRow(QString sql, QVariantList args)
{
    // Captured by value, so the query owns its text and arguments and does not depend on this
    // coroutine's frame.
    auto pending = m_worker.run([=](SqliteDb &db) { return db.query(sql, args); });
    const auto rows = co_await std::move(pending);
    // No match is an ordinary result, given as nullopt; a failed query raises instead.
    if (rows.isEmpty())
        co_return std::nullopt;
    co_return rows.first();
}

QCoro::Task<std::optional<QVariantMap>> ProgrammeRowStore::getProgress(const ProgrammeTable &table,
                                                                        QString playerId, QString eventType)
{
    // `table` is a reference, and the coroutine frame keeps only the reference. The text is
    // therefore made before the first co_await, so that the catch block need not touch a table
    // that may be gone by then.
    const QString failure = errorLine("getting", table);
    try {
        // A table name cannot be bound as a parameter, so it is quoted into the text, while the
        // player and event are bound.
        auto pending = firstRow(QStringLiteral("SELECT * FROM %1 WHERE playerId = ? AND eventType = ? LIMIT 1")
                                    .arg(SqliteDb::quoteIdentifier(table.name())),
                                {playerId, eventType});
        // Awaited inside the try, so that a failure of the query surfaces here and is logged
        // before it goes on to the caller.
        co_return co_await std::move(pending);
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << failure + errorText(e);
        throw;
    }
}

// The shared path of insert and insertCertificate. Everything is taken by value because it is used
// after a suspension. Inside, `errorLine` is the finished text of the caller and hides the
// function of that name.
QCoro::Task<> ProgrammeRowStore::insertRow(QString table, QVariantMap row, QString errorLine)
{
    try {
        const QVariantMap values = layoutColumnsOnly(table, row);
        // A stored row with the same key gives way to the new one, so inserting the same id twice
        // leaves one row with the later values. createProgress keeps the stored row instead.
        auto pending = m_worker.runWrite([=](SqliteDb &db) { db.insert(table, values, ConflictRule::replace); });
        co_await std::move(pending);
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << errorLine + errorText(e);
        throw;
    }
}

QCoro::Task<> ProgrammeRowStore::insert(const ProgrammeTable &table, QVariantMap row)
{
    // Not a coroutine itself: both texts are made from `table` during the call, so the returned
    // task holds no reference to it.
    return insertRow(table.name(), row, errorLine("inserting", table));
}

QCoro::Task<bool> ProgrammeRowStore::createProgress(const ProgrammeTable &table, QVariantMap row)
{
    const QString name = table.name();
    const QString failure = errorLine("creating", table);
    try {
        const QVariantMap values = layoutColumnsOnly(name, row);
        auto pending = m_worker.runWrite([=](SqliteDb &db) { return db.insert(name, values, ConflictRule::ignore); });
        const qint64 rowId = co_await std::move(pending);
        // A row id of 0 is taken to mean that the ignore rule skipped the insert. The caller then
        // gets false, and the row already stored keeps its values.
        co_return rowId != 0;
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << failure + errorText(e);
        throw;
    }
}

QCoro::Task<std::optional<QVariantMap>> ProgrammeRowStore::getAttempt(const ProgrammeTable &table, QString id)
{
    const QString failure = errorLine("getting", table);
    try {
        auto pending = firstRow(QStringLiteral("SELECT * FROM %1 WHERE id = ? LIMIT 1").arg(SqliteDb::quoteIdentifier(table.name())),
                                {id});
        co_return co_await std::move(pending);
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << failure + errorText(e);
        throw;
    }
}

QCoro::Task<> ProgrammeRowStore::updateAttempt(const ProgrammeTable &table, QVariantMap row)
{
    const QString name = table.name();
    const QString failure = errorLine("updating", table);
    try {
        const QVariantMap values = layoutColumnsOnly(name, row);
        const QVariant id = row.value(QStringLiteral("id"));
        // The id in the map picks the row. The number of changed rows is not looked at, so an id
        // without a row ends quietly and creates nothing, unlike updateProgress.
        auto pending = m_worker.runWrite([=](SqliteDb &db) { db.update(name, values, QStringLiteral("id = ?"), {id}); });
        co_await std::move(pending);
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << failure + errorText(e);
        throw;
    }
}

// Updates the row of the player and event, and inserts it when there is none. Update, check and
// insert are separate jobs on the worker, each awaited before the next, and a failure in any of
// them is logged once and raised.
QCoro::Task<> ProgrammeRowStore::updateProgress(const ProgrammeTable &table, QVariantMap row)
{
    // Everything taken from `table` before the first suspension.
    const QString name = table.name();
    const QString programme = table.programme;
    // Copied whole, `notFound` included, because its texts are needed after the first co_await.
    const ProgressUpdateLines lines = table.updateLines;
    const QString failure = errorLine("updating", table);
    const auto log = [](const QString &line) {
        // An empty text means that the programme logs nothing at this step.
        if (!line.isEmpty())
            qCInfo(lcData).noquote() << line;
    };
    try {
        const QVariantMap values = layoutColumnsOnly(name, row);
        const QVariant playerId = row.value(QStringLiteral("playerId"));
        const QVariant eventType = row.value(QStringLiteral("eventType"));
        auto pending = m_worker.runWrite([=](SqliteDb &db) {
            // Matched by player and event, not by id, so the map must carry both keys.
            return db.update(name, values, QStringLiteral("playerId = ? AND eventType = ?"), {playerId, eventType});
        });
        const int changed = co_await std::move(pending);
        if (changed > 0) {
            // Tested for emptiness first, since arg on a text without a place marker makes Qt
            // print a warning.
            log(lines.updated.isEmpty() ? QString() : lines.updated.arg(changed));
            co_return;
        }
        // Optional for a programme, so it is tested before being called.
        if (lines.notFound) {
            for (const QString &line : lines.notFound(playerId.toString(), eventType.toString()))
                log(line);
        }
        // SQLite counts a matched row as changed even when its values stay the same, so 0 should
        // mean that no row exists. This read confirms it before anything is inserted.
        auto pending2 = m_worker.run([=](SqliteDb &db) {
            return db.query(QStringLiteral("SELECT id FROM %1 WHERE playerId = ? AND eventType = ?")
                                .arg(SqliteDb::quoteIdentifier(name)),
                            {playerId, eventType});
        });
        const auto existing = co_await std::move(pending2);
        if (!existing.isEmpty()) {
            // Thrown within the try, so it gets the same failure line as a database error before
            // it reaches the caller.
            throw DatabaseException(
                QStringLiteral("Failed to update %1 progress - UPDATE returned 0 rows but row exists!").arg(programme));
        }
        for (const QString &line : lines.creating)
            log(line);
        // With no conflict rule, a row that clashes with a stored one raises instead of replacing
        // it or being dropped silently.
        auto pending3 = m_worker.runWrite([=](SqliteDb &db) { db.insert(name, values, ConflictRule::none); });
        co_await std::move(pending3);
        log(lines.created);
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << failure + errorText(e);
        throw;
    }
}

QCoro::Task<std::optional<QVariantMap>> ProgrammeRowStore::getUnfinishedAttempt(const ProgrammeTable &table,
                                                                                QString playerId, QString eventType)
{
    const QString name = table.name();
    const QString failure = QStringLiteral("Error getting unfinished %1: ").arg(table.rowName());
    try {
        // An attempt with 59 shots and no success is found; one with 60 shots is over, even
        // without success. Of several open attempts, the one with the latest startTime is taken.
        auto pending = firstRow(QStringLiteral("SELECT * FROM %1 WHERE playerId = ? AND eventType = ? "
                                               "AND isSuccess = 0 AND totalShots < 60 ORDER BY startTime DESC LIMIT 1")
                                    .arg(SqliteDb::quoteIdentifier(name)),
                                {playerId, eventType});
        co_return co_await std::move(pending);
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << failure + errorText(e);
        // A failed read looks like having no open attempt, so the caller cannot tell the two
        // apart; getAttempt raises instead.
        co_return std::nullopt;
    }
}

QCoro::Task<> ProgrammeRowStore::insertCertificate(const ProgrammeTable &table, QVariantMap row)
{
    const QString programme = table.programme;
    // insertRow logs a failure and raises it, so no second catch is needed here, and the success
    // line below is reached only once the row is stored.
    auto pending = insertRow(table.name(), row, QStringLiteral("❌ Error inserting %1 certificate: ").arg(programme));
    co_await std::move(pending);
    qCInfo(lcData).noquote() << QStringLiteral("✅ Inserted %1 certificate: ").arg(programme) + row.value(QStringLiteral("id")).toString();
}

QCoro::Task<QList<QVariantMap>> ProgrammeRowStore::getCertificates(const ProgrammeTable &table, QString playerId,
                                                                   QString eventType)
{
    const QString name = table.name();
    const QString failure = QStringLiteral("❌ Error getting %1 certificates: ").arg(table.programme);
    try {
        auto pending = m_worker.run([=](SqliteDb &db) {
            return db.query(QStringLiteral("SELECT * FROM %1 WHERE playerId = ? AND eventType = ? "
                                           "ORDER BY achievementDate DESC")
                                .arg(SqliteDb::quoteIdentifier(name)),
                            {playerId, eventType});
        });
        const auto rows = co_await std::move(pending);
        // The count is filled in first; the two texts then go in together, so a "%3" inside the
        // player id is not taken for a place marker.
        qCInfo(lcData).noquote() << QStringLiteral("📜 Retrieved %1 certificates for player %2, event %3").arg(rows.size()).arg(playerId, eventType);
        co_return rows;
    } catch (const std::exception &e) {
        qCInfo(lcData).noquote() << failure + errorText(e);
        // As in getUnfinishedAttempt, a failure is only logged, and it reads as a player without
        // certificates.
        co_return {};
    }
}

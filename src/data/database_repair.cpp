// Repairs and checks that run on an open database at the current version, and the reset.

#include "data/database_worker.h"

#include "core/app_logger.h"
#include "core/clock.h"
#include "core/guarded_zone.h"
#include "core/text_format.h"
#include "data/database_schema.h"
#include "data/log_category.h"
#include "data/storage_diagnosis.h"
#include "data/write_fault.h"

#include <QDateTime>

#include <sqlite3.h>

#include <cmath>

namespace {

// Reads the exception being handled, so it must be called from inside a catch block; outside one,
// std::current_exception() is null.
QString repairErrorText()
{
    return GuardedZone::errorText(std::current_exception());
}

// How the repair declares a column it adds: with the layout's added declaration, or with its
// type alone, so that the rows already there read NULL rather than a default.
enum class RepairForm { added, typeOnly };

// Both names are looked up in DatabaseSchema, so an entry must name a table and column that the
// layout declares; the declaration itself is taken from there and not repeated here.
struct RepairColumn
{
    const char *table;
    const char *column;
    RepairForm form;
};

// The columns the session writer needs whatever the file's history, in the order they are added.
constexpr RepairColumn kRepairColumns[] = {
    {"sessions", "targetType", RepairForm::added},
    {"sessions", "startTime", RepairForm::typeOnly},
    {"sessions", "totalDecimalScore", RepairForm::typeOnly},
    {"sessions", "duration", RepairForm::typeOnly},
    {"sessions", "remainingTime", RepairForm::typeOnly},
    {"sessions", "shotsRemaining", RepairForm::typeOnly},
    {"sessions", "currentPhase", RepairForm::typeOnly},
    {"sessions", "isPaused", RepairForm::typeOnly},
    {"sessions", "lastUpdated", RepairForm::typeOnly},
    {"series", "isSighting", RepairForm::added},
};

// Opens no transaction of its own: if one ALTER TABLE throws, the columns added before it stay and
// the rest are not tried. Running it again is harmless, because columns already present are
// skipped.
void checkAndFixSchemaOn(SqliteDb &db)
{
    QString currentTable;
    QStringList present;
    for (const RepairColumn &repair : kRepairColumns) {
        const QString table = QString::fromLatin1(repair.table);
        // Column names are read again only when the table changes. With the entries grouped by
        // table, the nine `sessions` entries share one look-up and `series` needs a second; an
        // interleaved list would still work but query more often.
        if (table != currentTable) {
            currentTable = table;
            present = db.columnNames(table);
        }
        const DatabaseSchema::Column &column = DatabaseSchema::column(table, QString::fromLatin1(repair.column));
        if (present.contains(column.name))
            continue;
        db.exec(DatabaseSchema::addColumnSql(
            table, column.name, repair.form == RepairForm::typeOnly ? column.type() : column.addedDeclaration()));
        // Keeps the cached list in step with the file, so a column listed twice would not be added
        // twice, which SQLite refuses with an error.
        present << column.name;
        qCInfo(lcData).noquote() << QStringLiteral("Added missing column %1 to %2").arg(column.name, table);
    }
}

// Milliseconds since the epoch of one legacy time-stamp value. `unparsable` is set for a text
// that is no date.
qint64 convertTimestamp(const QVariant &value, qint64 nowMs, bool &unparsable)
{
    // Cleared first, so the caller's flag is right on each return path; only a text that is
    // neither a number nor a date sets it. A NULL also becomes `nowMs` but is not reported as
    // unparsable.
    unparsable = false;
    if (value.isNull())
        return nowMs;
    switch (value.typeId()) {
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::Double:
        // Rounds down and does not cut towards zero: 1706781600123.5 gives 1706781600123, and -0.5
        // gives -1.
        return qint64(std::floor(value.toDouble()));
    default: {
        const QString text = value.toString();
        // A TEXT column turns the numbers written into it into texts: "1706781600123", or
        // "1706781600123.5" for a real.
        bool isNumber = false;
        // Numbers are tried before dates, so an all-digit text is always taken as milliseconds:
        // "2024" gives 2024, not the start of that year. "1706781600123.5" fails here and is
        // caught by the real-number attempt below.
        const qint64 number = text.toLongLong(&isNumber);
        if (isNumber)
            return number;
        // Qt also reads texts such as "inf" and "nan" as doubles. They have no integer value, so
        // the finite check sends them on to the date parser, where they end as unparsable.
        const double real = text.toDouble(&isNumber);
        if (isNumber && std::isfinite(real))
            return qint64(std::floor(real));
        // A date text without an offset is read as local time, one ending in "Z" as UTC. The
        // result therefore depends on the machine's time zone for texts that name none.
        QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!time.isValid())
            time = QDateTime::fromString(text, Qt::ISODate);
        if (!time.isValid()) {
            unparsable = true;
            return nowMs;
        }
        return time.toMSecsSinceEpoch();
    }
    }
}

// Rebuilds a shot table whose `timestamp` is not declared INTEGER, in one transaction: any error
// rolls the whole rebuild back and leaves the original table as it was. Returns false when the
// table or its time-stamp column is missing.
bool fixTimestampColumnOn(SqliteDb &db, const QString &table)
{
    // Any name other than "sighting_shots" is handled as the `shots` table, including the choice
    // of index to recreate, so only these two tables may be passed in.
    const bool sighting = table == QLatin1String("sighting_shots");
    QString declaredType;
    bool found = false;
    for (const SqlRow &row : db.tableInfo(table)) {
        if (row.value(QStringLiteral("name")).toString() == QLatin1String("timestamp")) {
            declaredType = row.value(QStringLiteral("type")).toString();
            found = true;
        }
    }
    // A missing table gives no column rows and ends here too. Only the `shots` case is logged.
    if (!found) {
        if (!sighting)
            qCInfo(lcData).noquote() << QStringLiteral("Error: timestamp column not found in shots table");
        return false;
    }
    // This is the exit taken on every call after a successful rebuild, which keeps the repeated
    // diagnostics cheap. The comparison is exact, so a type declared in another case or as another
    // integer name leads to a rebuild.
    if (declaredType == QLatin1String("INTEGER"))
        return true;

    const QString oldTable = table + QStringLiteral("_old");
    const QString label = sighting ? QStringLiteral("sighting shot") : QStringLiteral("shot");
    qCInfo(lcData).noquote() << QStringLiteral("Fixing timestamp column type in %1 table...").arg(table);
    try {
        db.transaction(
            [&] {
                // All rows are held in memory before the rename, because afterwards the table name
                // refers to the new, empty table. The old column names are read ahead of the
                // rename for the same reason.
                const QList<SqlRow> rows = db.query(QStringLiteral("SELECT * FROM %1").arg(table));
                qCInfo(lcData).noquote() << QStringLiteral("Retrieved %1 %2 records to migrate").arg(rows.size()).arg(label);
                const QStringList oldColumns = db.columnNames(table);

                db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(table, oldTable));
                db.exec(DatabaseSchema::createTableSql(*DatabaseSchema::table(table)));

                // Only the columns in this list and the optional one below are carried over;
                // whatever else the old table holds goes when it is dropped. A column that must
                // survive the rebuild has to be added to one of the two lists.
                QStringList columns{QStringLiteral("seriesId"), QStringLiteral("x"), QStringLiteral("y"),
                                    QStringLiteral("score"), QStringLiteral("decimalScore"), QStringLiteral("isInnerTen"),
                                    QStringLiteral("shotIndex"), QStringLiteral("timestamp")};
                const QStringList optional{QStringLiteral("focus_level"), QStringLiteral("eye_blink_detected"),
                                           QStringLiteral("was_undone"), QStringLiteral("undo_timestamp"),
                                           QStringLiteral("undo_reason"), QStringLiteral("original_score")};
                // A column the old table lacks is left out of the INSERT altogether, so the new
                // table's own default applies to it and no explicit NULL is written.
                for (const QString &column : optional)
                    if (oldColumns.contains(column))
                        columns << column;
                QStringList marks;
                // One placeholder per chosen column: with two optional columns present, ten names
                // and ten marks. The values are later bound in the same order as `columns`.
                for (int i = 0; i < columns.size(); ++i)
                    marks << QStringLiteral("?");
                SqliteStatement insert = db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                        .arg(table, columns.join(QStringLiteral(", ")),
                                                             marks.join(QStringLiteral(", "))));
                // Taken once for the whole rebuild, so all rows without a usable time stamp get
                // the same time.
                const qint64 nowMs = Clock::instance().nowMs();
                int migrated = 0;
                for (const SqlRow &row : rows) {
                    QVariantList args;
                    for (const QString &column : columns) {
                        const QVariant value = row.value(column);
                        if (column == QLatin1String("shotIndex")) {
                            // A shot without an index is stored with index 0; the other columns,
                            // apart from the time stamp, are passed on unchanged.
                            args << (value.isNull() ? QVariant(0) : value);
                        } else if (column == QLatin1String("timestamp")) {
                            bool unparsable = false;
                            args << convertTimestamp(value, nowMs, unparsable);
                            if (unparsable && !sighting)
                                qCInfo(lcData).noquote() << QStringLiteral("Could not parse timestamp: %1, using current time")
                                                                .arg(value.toString());
                        } else {
                            args << value;
                        }
                    }
                    try {
                        insert.execute(args);
                    } catch (...) {
                        qCInfo(lcData).noquote() << QStringLiteral("Error migrating %1: %2").arg(label, repairErrorText());
                        // Passing the error on is what makes the transaction roll back. One row
                        // that cannot be inserted stops the rebuild, so no shot is dropped
                        // silently and the closing log line can state zero errors.
                        throw;
                    }
                    ++migrated;
                }
                qCInfo(lcData).noquote() << (sighting ? QStringLiteral("Sighting shots data") : QStringLiteral("Data"))
                                            + QStringLiteral(" migration complete. Migrated: %1, Errors: 0").arg(migrated);
                db.exec(QStringLiteral("DROP TABLE %1").arg(oldTable));
                // The index went with the old table; the rebuilt one gets it back.
                const QString indexName = sighting ? QStringLiteral("idx_sighting_shots_seriesId")
                                                   : QStringLiteral("idx_shots_seriesId");
                // Must follow the DROP: index names are unique within the database, and the
                // renamed table keeps its index, name included, until it is dropped.
                db.exec(DatabaseSchema::createIndexSql(*DatabaseSchema::index(indexName), true));
            },
            TransactionMode::exclusive);
    } catch (...) {
        qCInfo(lcData).noquote() << QStringLiteral("Error during %1 table migration: %2").arg(table, repairErrorText());
        qCInfo(lcData).noquote() << QStringLiteral("Restoring original %1 table...").arg(table);
        // The rollback has already restored the table by now; nothing more is done here. True only
        // tells the caller that the column exists, so a failed rebuild of `shots` does not keep
        // `sighting_shots` from being tried.
        return true;
    }
    if (sighting) {
        qCInfo(lcData).noquote() << QStringLiteral("Sighting_shots timestamp column type fix completed");
    } else {
        QString newType;
        for (const SqlRow &row : db.tableInfo(table))
            if (row.value(QStringLiteral("name")).toString() == QLatin1String("timestamp"))
                newType = row.value(QStringLiteral("type")).toString();
        qCInfo(lcData).noquote() << QStringLiteral("New timestamp column type: ") + newType;
        qCInfo(lcData).noquote() << QStringLiteral("Timestamp column type fix completed");
    }
    return true;
}

// When `shots` or its time-stamp column is missing, `sighting_shots` is not looked at either. Each
// table is rebuilt in its own transaction, so one can be converted while the other stays as it
// was.
void fixShotsTimestampColumnTypeOn(SqliteDb &db)
{
    try {
        if (!fixTimestampColumnOn(db, QStringLiteral("shots")))
            return;
        fixTimestampColumnOn(db, QStringLiteral("sighting_shots"));
    } catch (...) {
        qCInfo(lcData).noquote() << QStringLiteral("Error fixing timestamp column: ") + repairErrorText();
    }
}

// Damaged when the error says the file's content is bad; unavailable for anything else.
DatabaseHealth classify(std::exception_ptr error)
{
    // Rethrowing gives access to the type of the stored exception. `error` must not be null, so
    // callers pass std::current_exception() from within a catch block.
    try {
        std::rethrow_exception(error);
    } catch (const SqliteError &e) {
        return e.isCorruption() ? DatabaseHealth::damaged : DatabaseHealth::unavailable;
    } catch (...) {
        return DatabaseHealth::unavailable;
    }
}

} // namespace

QString DatabaseWorker::integrityCheckOnce(SqliteDb &db)
{
    // An empty member means "not checked yet". That is why an empty answer from SQLite is stored
    // as "(no result)": it would otherwise repeat the check on each call, and as it differs from
    // "ok" it counts as a failure.
    if (m_integrityResult.isEmpty()) {
        const QString result = db.integrityCheck();
        m_integrityResult = result.isEmpty() ? QStringLiteral("(no result)") : result;
        if (m_integrityResult != QLatin1String("ok"))
            qCInfo(lcData).noquote() << QStringLiteral("DB integrity check FAILED: ") + m_integrityResult;
    }
    return m_integrityResult;
}

QCoro::Task<> DatabaseWorker::closeConnection()
{
    // Callers that arrive meanwhile wait for the next open, which the worker runs after this.
    m_open = false;
    auto closing = runRawOnWorker([this] { closeOnWorker(); });
    co_await std::move(closing);
}

// Opens the file first, then adds missing columns, then checks the content and converts the time
// stamps. The three later steps catch their own errors, so one that fails does not stop the next.
// Nothing is thrown to the caller; databaseHealth() gives a verdict.
QCoro::Task<> DatabaseWorker::ensureDatabaseReady()
{
    try {
        co_await database();
        co_await checkAndFixDatabaseSchema();
        co_await runDatabaseDiagnostics();
        co_await checkSessionSaving();
    } catch (...) {
        qCInfo(lcData).noquote() << QStringLiteral("Error ensuring database is ready: ") + repairErrorText();
    }
}

QCoro::Task<> DatabaseWorker::checkAndFixDatabaseSchema()
{
    try {
        co_await run([](SqliteDb &db) { checkAndFixSchemaOn(db); });
    } catch (...) {
        qCInfo(lcData).noquote() << QStringLiteral("Error checking/fixing database schema: ") + repairErrorText();
    }
}

QCoro::Task<> DatabaseWorker::runDatabaseDiagnostics()
{
    try {
        // The integrity result is only logged and cached here; a bad one does not stop the
        // time-stamp fix, but an exception from the check does.
        auto pending = run([this](SqliteDb &db) {
            // Once per connection, although the session readers come here on every look-up.
            integrityCheckOnce(db);
            fixShotsTimestampColumnTypeOn(db);
        });
        co_await std::move(pending);
    } catch (...) {
        qCInfo(lcData).noquote() << QStringLiteral("Error during database diagnostics: ") + repairErrorText();
    }
}

QCoro::Task<> DatabaseWorker::fixShotsTimestampColumnType()
{
    try {
        co_await run([](SqliteDb &db) { fixShotsTimestampColumnTypeOn(db); });
    } catch (...) {
        qCInfo(lcData).noquote() << QStringLiteral("Error fixing timestamp column: ") + repairErrorText();
    }
}

// Writes nothing despite its name: counting the rows shows only that `sessions` exists and can be
// read. storageProblem() is the one that tries a write.
QCoro::Task<> DatabaseWorker::checkSessionSaving()
{
    try {
        co_await run([](SqliteDb &db) { db.scalar(QStringLiteral("SELECT COUNT(*) FROM sessions")); });
    } catch (...) {
        qCInfo(lcData).noquote() << QStringLiteral("Error checking session saving functionality: ") + repairErrorText();
    }
}

// Goes from cheap to costly: open the file, look for the core tables, read all players, then check
// integrity. An index rebuild is tried only when that last check fails, so this call can change
// the file. Failures to open or read are sorted by classify(), which keeps a file that is merely
// out of reach from being reported as damaged.
QCoro::Task<DatabaseHealth> DatabaseWorker::databaseHealth()
{
    try {
        co_await database();
    } catch (...) {
        qCInfo(lcData).noquote() << QStringLiteral("Database health check failed: ") + repairErrorText();
        co_return classify(std::current_exception());
    }
    try {
        auto pending = run([this](SqliteDb &db) {
            const QList<SqlRow> rows = db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
            QStringList names;
            for (const SqlRow &row : rows)
                names << row.value(QStringLiteral("name")).toString();
            for (const QString &table : DatabaseSalvage::coreTables()) {
                if (!names.contains(table)) {
                    qCInfo(lcData).noquote() << QStringLiteral("Missing required table: ") + table;
                    return DatabaseHealth::damaged;
                }
                if (db.tableInfo(table).isEmpty())
                    return DatabaseHealth::damaged;
            }
            try {
                // The rows are thrown away; fetching them forces SQLite to read the table's pages,
                // which a look at the catalogue would not do.
                db.query(QStringLiteral("SELECT * FROM players"));
            } catch (...) {
                qCInfo(lcData).noquote() << QStringLiteral("Data integrity check failed: ") + repairErrorText();
                return classify(std::current_exception());
            }
            // A file whose pages or indexes are damaged is not used further, even where its
            // player rows still read.
            if (integrityCheckOnce(db) != QLatin1String("ok") && !repairIndexesOnWorker(db))
                return DatabaseHealth::damaged;
            return DatabaseHealth::healthy;
        });
        co_return co_await std::move(pending);
    } catch (...) {
        qCInfo(lcData).noquote() << QStringLiteral("Database health check failed: ") + repairErrorText();
        co_return classify(std::current_exception());
    }
}

// Returns the text of a storage problem, or an empty string when the probe shows damaged content,
// since that is not a storage matter. `error` goes into the text for the caller, `detail` only
// into the log.
QCoro::Task<QString> DatabaseWorker::storageProblem()
{
    QString error;
    QString detail;
    try {
        auto probing = runWrite([](SqliteDb &db) {
            // A write that changes nothing still has to reach the file and its journal.
            db.transaction([&] { db.setUserVersion(db.userVersion()); }, TransactionMode::exclusive);
        });
        co_await std::move(probing);
    } catch (...) {
        // A file whose content is damaged is the health check's to judge (and to rebuild).
        if (classify(std::current_exception()) == DatabaseHealth::damaged)
            co_return QString();
        error = errorWords(std::current_exception());
        detail = repairErrorText();
    }
    // closeConnection() clears `m_open`, so the storage facts gathered below describe a file this
    // instance no longer holds open. Closing must therefore come before them.
    if (!error.isEmpty() && m_open) {
        // The connection keeps what SQLite found at its open (a journal file it could only read,
        // mapped for good): it is closed, and the next use opens the file anew, as the next start
        // of the application would.
        auto closing = closeConnection();
        co_await std::move(closing);
    }
    // An open connection holds the lock file itself: its holder is then no other instance.
    const QString problem = storageProblemText(StorageFacts::of(m_path, m_open), error);
    if (!problem.isEmpty())
        qCInfo(lcData).noquote() << QStringLiteral("Database storage check failed: ") + problem
                                        + (detail.isEmpty() ? QString() : QStringLiteral(" (") + detail + QLatin1Char(')'));
    co_return problem;
}

QCoro::Task<bool> DatabaseWorker::isDatabaseHealthy()
{
    // False covers both damaged and unavailable. A caller that has to choose between rebuilding
    // and waiting needs databaseHealth() itself.
    co_return co_await databaseHealth() == DatabaseHealth::healthy;
}

// Looks for series without a session and shots without a series. A series with `sessionId` 7 and
// no session 7 makes the result false, and so does a NULL reference, as it matches no row. An
// error also gives false, so false alone does not prove that orphans exist.
QCoro::Task<bool> DatabaseWorker::verifyDataIntegrity()
{
    try {
        co_return co_await run([](SqliteDb &db) {
            const int orphanSeries =
                db.scalar(QStringLiteral("SELECT COUNT(*) FROM series s WHERE NOT EXISTS "
                                         "(SELECT 1 FROM sessions WHERE sessions.id = s.sessionId)"))
                    .toInt();
            const int orphanShots = db.scalar(QStringLiteral("SELECT COUNT(*) FROM shots t WHERE NOT EXISTS "
                                                             "(SELECT 1 FROM series WHERE series.id = t.seriesId)"))
                                        .toInt();
            return orphanSeries == 0 && orphanShots == 0;
        });
    } catch (...) {
        qCInfo(lcData).noquote() << QStringLiteral("Error checking data integrity: ") + repairErrorText();
        co_return false;
    }
}

// Starts an empty database and copies nothing from the old file, unlike salvageOnWorker(). If the
// file cannot be moved aside, the exception leaves before the open, so the old file stays in
// place. With no file there, the path is empty and no warning is logged.
void DatabaseWorker::resetOnWorker()
{
    m_lastSetAsidePath = setFileAsideOnWorker();
    if (!m_lastSetAsidePath.isEmpty())
        AppLogger::log(QStringLiteral("Database file could not be used and was moved aside to %1; a new database was created")
                           .arg(m_lastSetAsidePath),
                       {.tag = QStringLiteral("DATABASE"), .level = LogLevel::warning});
    qCInfo(lcData).noquote() << QStringLiteral("Reinitializing database");
    openOnWorker(false);
    qCInfo(lcData).noquote() << QStringLiteral("Database reset successfully");
}

QCoro::Task<> DatabaseWorker::resetDatabase()
{
    qCInfo(lcData).noquote() << QStringLiteral("Attempting to reset database...");
    // Callers that arrive meanwhile wait for the reset like for an open.
    m_open = false;
    try {
        auto pending = runRawOnWorker([this] { resetOnWorker(); });
        co_await std::move(pending);
        // Set only once the new file is open. After a failure it stays false, so the database is
        // not taken for open.
        m_open = true;
    } catch (...) {
        const QString error = repairErrorText();
        qCInfo(lcData).noquote() << QStringLiteral("Error resetting database: ") + error;
        // Unlike the checks above, a failed reset is passed on to the caller, with the underlying
        // error text as its detail.
        throw DatabaseException(QStringLiteral("Failed to reset database"), error);
    }
}

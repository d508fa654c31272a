// Recovery of a damaged database file: index rebuild in place, or a new file holding every row of
// the old one that can still be read, with the old file kept aside.

#include "data/database_salvage.h"

#include "core/app_logger.h"
#include "core/clock.h"
#include "core/guarded_zone.h"
#include "data/database_worker.h"
#include "data/database_migrations.h"
#include "data/database_schema.h"
#include "data/log_category.h"

#include <QFile>
#include <QFileInfo>

#include <limits>
#include <optional>

namespace {

QString salvageErrorText()
{
    return GuardedZone::errorText(std::current_exception());
}

void logDatabase(const QString &message, LogLevel level = LogLevel::warning)
{
    AppLogger::log(message, {.tag = QStringLiteral("DATABASE"), .level = level});
}

struct TableCopy
{
    int copied = 0;
    int lost = 0;
    bool uncounted = false;
    // Not one row or row id could be read.
    bool unreadable = false;
};

// The outcome of seeking the first row at or after a row id.
struct Probe
{
    bool readable = false;
    std::optional<qint64> rowid; // empty: no row at or after it
};

Probe probe(SqliteDb &db, const QString &table, qint64 from)
{
    try {
        SqliteStatement seek = db.prepare(QStringLiteral("SELECT rowid FROM %1 WHERE rowid >= ? ORDER BY rowid LIMIT 1")
                                              .arg(SqliteDb::quoteIdentifier(table)));
        seek.bind(1, from);
        Probe result{.readable = true, .rowid = std::nullopt};
        if (seek.step())
            result.rowid = seek.column(0).toLongLong();
        return result;
    } catch (...) {
        return {};
    }
}

// The first readable row after a damaged stretch that begins after `after`: seeks forward in
// doubling steps until a seek succeeds, then narrows the step down to the first row id from which
// the table reads again. Empty when no seek past the damage succeeds.
std::optional<Probe> seekPastDamage(SqliteDb &db, const QString &table, qint64 after, qint64 &resumeFrom)
{
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    qint64 failing = after;
    std::optional<qint64> succeeding;
    Probe found;
    // The step doubles up to the largest power of two; it stops before a row id past the end of
    // the range or a step that no longer fits.
    for (qint64 step = 1; failing <= kMax - step; step *= 2) {
        const qint64 at = after + step;
        const Probe p = probe(db, table, at);
        if (p.readable) {
            succeeding = at;
            found = p;
            break;
        }
        failing = at;
        if (step > kMax / 2)
            break;
    }
    if (!succeeding)
        return std::nullopt;
    qint64 high = *succeeding;
    while (high - failing > 1) {
        const qint64 middle = failing + (high - failing) / 2;
        const Probe p = probe(db, table, middle);
        if (p.readable) {
            high = middle;
            found = p;
        } else {
            failing = middle;
        }
    }
    resumeFrom = high;
    return found;
}

// Copies the readable rows of one table, in row id order, resuming past each damaged stretch.
TableCopy copyTable(SqliteDb &source, SqliteDb &target, const QString &table, const QStringList &columns)
{
    QStringList quoted;
    QStringList marks;
    for (const QString &column : columns) {
        quoted << SqliteDb::quoteIdentifier(column);
        marks << QStringLiteral("?");
    }
    const QString name = SqliteDb::quoteIdentifier(table);
    // ">=" and not "> last": a seek past a row id can land on the page that holds it.
    const QString select = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid >= ? ORDER BY rowid")
                               .arg(quoted.join(QStringLiteral(", ")), name);
    SqliteStatement insert = target.prepare(QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)")
                                                .arg(name, quoted.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    TableCopy result;
    int skippedIds = 0;
    bool anyRead = false;
    // Row ids are positive unless a row was given another on purpose; reading starts below all.
    qint64 from = std::numeric_limits<qint64>::min();
    qint64 last = 0;
    // The row a resumption starts at, until a row of that round has been read.
    bool resumed = false;
    qint64 resumedAt = 0;
    for (;;) {
        try {
            SqliteStatement read = source.prepare(select);
            read.bind(1, from);
            while (read.step()) {
                anyRead = true;
                resumed = false;
                last = read.column(0).toLongLong();
                QVariantList values;
                for (int i = 1; i <= columns.size(); ++i)
                    values << read.column(i);
                try {
                    insert.execute(values);
                    ++result.copied;
                } catch (...) {
                    ++result.lost;
                    qCInfo(lcData).noquote() << QStringLiteral("Recovery: a row of %1 does not fit the new file: %2").arg(table, salvageErrorText());
                }
            }
            break;
        } catch (...) {
            qCInfo(lcData).noquote() << QStringLiteral("Recovery: %1 cannot be read after row %2: %3")
                             .arg(table, anyRead ? QString::number(last) : QStringLiteral("(start)"), salvageErrorText());
        }
        const qint64 after = anyRead ? last : 0;
        qint64 resumeFrom = 0;
        const std::optional<Probe> next = seekPastDamage(source, table, after, resumeFrom);
        if (!next || !next->rowid) {
            // The damage runs to the end of the table.
            result.uncounted = true;
            break;
        }
        anyRead = true;
        if (resumed && resumedAt == *next->rowid) {
            // The row there has a readable key but not a readable record: it alone is lost.
            ++skippedIds;
            last = *next->rowid;
            from = last + 1;
            resumed = false;
            continue;
        }
        skippedIds += int(std::min<qint64>(*next->rowid - after - 1, std::numeric_limits<int>::max() / 2));
        from = resumeFrom;
        resumed = true;
        resumedAt = *next->rowid;
    }
    result.lost += skippedIds;
    result.unreadable = !anyRead && result.uncounted;

    // The row count kept by an index, where one can be read, tells the loss exactly.
    if (result.uncounted || skippedIds > 0) {
        try {
            const qint64 expected = source.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(name)).toLongLong();
            if (expected >= result.copied) {
                result.lost = int(expected - result.copied);
                result.uncounted = false;
            }
        } catch (...) {
            // Counting reads the same damaged pages: the estimate stays.
        }
    }
    return result;
}

QStringList readableTableNames(SqliteDb &db)
{
    QStringList names;
    for (const SqlRow &row : db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        names << row.value(QStringLiteral("name")).toString();
    return names;
}

// Thrown inside the copy's transaction to leave the new file empty.
struct NothingReadable
{
};

} // namespace

namespace DatabaseSalvage {

const QStringList &coreTables()
{
    static const QStringList names{QStringLiteral("players"), QStringLiteral("sessions"), QStringLiteral("series"),
                                   QStringLiteral("shots"), QStringLiteral("session_metadata")};
    return names;
}

bool reindex(SqliteDb &db)
{
    try {
        db.exec(QStringLiteral("REINDEX"));
        return db.integrityCheck() == QLatin1String("ok");
    } catch (...) {
        qCInfo(lcData).noquote() << QStringLiteral("REINDEX failed: ") + salvageErrorText();
        return false;
    }
}

SalvageReport copyReadableRows(SqliteDb &source, SqliteDb &target)
{
    SalvageReport report;
    QStringList sourceTables;
    try {
        sourceTables = readableTableNames(source);
    } catch (...) {
        qCInfo(lcData).noquote() << QStringLiteral("Recovery: the file's catalogue cannot be read: ") + salvageErrorText();
        report.nothingReadable = true;
        return report;
    }

    QList<const DatabaseSchema::Table *> tables;
    for (const DatabaseSchema::Table &table : DatabaseSchema::tables())
        tables << &table;
    tables << &DatabaseSchema::undoRecordsTable();

    try {
        target.transaction(
            [&] {
                bool coreRead = false;
                for (const DatabaseSchema::Table *table : std::as_const(tables)) {
                    if (!sourceTables.contains(table->name))
                        continue;
                    if (!target.tableExists(table->name)) {
                        target.exec(DatabaseSchema::createTableSql(*table));
                        for (const DatabaseSchema::Index &index : DatabaseSchema::undoRecordsIndexes())
                            if (index.table == table->name)
                                target.exec(DatabaseSchema::createIndexSql(index, true));
                    }
                    const QStringList targetColumns = target.columnNames(table->name);
                    QStringList columns;
                    for (const QString &column : source.columnNames(table->name))
                        if (targetColumns.contains(column))
                            columns << column;
                    if (columns.isEmpty())
                        continue;
                    const TableCopy copy = copyTable(source, target, table->name, columns);
                    report.copied.insert(table->name, copy.copied);
                    report.lost += copy.lost;
                    if (copy.uncounted)
                        report.uncountedLoss << table->name;
                    if (coreTables().contains(table->name) && !copy.unreadable)
                        coreRead = true;
                }
                if (!coreRead)
                    throw NothingReadable();
            },
            TransactionMode::exclusive);
    } catch (const NothingReadable &) {
        report = SalvageReport();
        report.nothingReadable = true;
    }
    return report;
}

} // namespace DatabaseSalvage

QString DatabaseWorker::setFileAsideOnWorker()
{
    // Holding the lock first: a file that another running instance uses is not touched.
    lockOnWorker();
    m_db.close();
    qCInfo(lcData).noquote() << QStringLiteral("Database path: ") + m_path;
    if (!QFileInfo::exists(m_path))
        return QString();
    const QString stamp = Clock::instance().now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = m_path + QStringLiteral(".broken-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = m_path + QStringLiteral(".broken-%1-%2").arg(stamp).arg(n);
    qCInfo(lcData).noquote() << QStringLiteral("Moving existing database file aside: ") + aside;
    if (!QFile::rename(m_path, aside))
        throw DatabaseException(QStringLiteral("Cannot move the database file aside"), aside);
    // The journal files belong to the old file; they must not meet the new one.
    for (const QString &journal : SqliteDb::journalPaths(m_path)) {
        if (QFileInfo::exists(journal))
            QFile::rename(journal, aside + journal.mid(m_path.size()));
    }
    return aside;
}

bool DatabaseWorker::repairIndexesOnWorker(SqliteDb &db)
{
    qCInfo(lcData).noquote() << QStringLiteral("Rebuilding the indexes of the database (REINDEX)");
    const bool repaired = DatabaseSalvage::reindex(db);
    // The next look at the file checks it afresh.
    m_integrityResult.clear();
    if (repaired)
        logDatabase(QStringLiteral("The database failed its integrity check; rebuilding its indexes repaired it without loss"));
    return repaired;
}

SalvageReport DatabaseWorker::salvageOnWorker()
{
    m_lastSetAsidePath = setFileAsideOnWorker();
    qCInfo(lcData).noquote() << QStringLiteral("Reinitializing database");
    openOnWorker(false);

    SalvageReport report;
    if (m_lastSetAsidePath.isEmpty()) {
        report.nothingReadable = true;
    } else {
        SqliteDb source;
        try {
            source.openReadOnly(m_lastSetAsidePath);
            report = DatabaseSalvage::copyReadableRows(source, m_db);
        } catch (...) {
            qCInfo(lcData).noquote() << QStringLiteral("Recovery: the damaged file cannot be opened: ") + salvageErrorText();
            report.nothingReadable = true;
        }
        report.originalKeptAt = m_lastSetAsidePath;
    }
    try {
        DatabaseMigrations::fillMissingAnnouncementPreferences(m_db);
    } catch (...) {
        qCInfo(lcData).noquote() << QStringLiteral("Error during announcement preferences fix: ") + salvageErrorText();
    }
    m_integrityResult.clear();
    logDatabase(QStringLiteral("Damaged database rebuilt: %1 players, %2 sessions recovered, %3 rows lost%4; the original is kept at %5")
                    .arg(report.copiedRows(QStringLiteral("players")))
                    .arg(report.copiedRows(QStringLiteral("sessions")))
                    .arg(report.lost)
                    .arg(report.uncountedLoss.isEmpty() ? QString()
                                                        : QStringLiteral(" (and an uncounted number from ")
                                                              + report.uncountedLoss.join(QStringLiteral(", ")) + u')')
                    .arg(report.originalKeptAt.isEmpty() ? QStringLiteral("(no file)") : report.originalKeptAt));
    return report;
}

QCoro::Task<SalvageReport> DatabaseWorker::salvageDatabase()
{
    qCInfo(lcData).noquote() << QStringLiteral("Rebuilding the database from its readable rows...");
    // Callers that arrive meanwhile wait for the rebuild like for an open.
    m_open = false;
    auto report = std::make_shared<SalvageReport>();
    try {
        QCoro::Task<> rebuild = runRawOnWorker([this, report] { *report = salvageOnWorker(); });
        co_await std::move(rebuild);
        m_open = true;
    } catch (...) {
        const QString error = salvageErrorText();
        qCInfo(lcData).noquote() << QStringLiteral("Error resetting database: ") + error;
        throw DatabaseException(QStringLiteral("Failed to reset database"), error);
    }
    co_return *report;
}

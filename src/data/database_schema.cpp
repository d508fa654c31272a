/*
 * Holds the database layout as data and turns it into SQL, so that creating, checking and
 * repairing a file all work from one description. A private layout() builds the tables, the
 * indexes and the creation order once, and the lookups hand out references and pointers into it
 * that last as long as the program runs. createAll() runs the statements for a new file,
 * layoutComplete() tells whether a file lacks a part, and ensureLayout() adds what is missing.
 * DatabaseWorker::openOnWorker() calls them in that order, creating and repairing inside exclusive
 * transactions; no function here starts a transaction itself.
 */
#include "data/database_schema.h"

#include "data/database_migrations.h"
#include "data/log_category.h"
#include "data/programme_tables.h"
#include "data/sqlite_db.h"

#include <stdexcept>

namespace DatabaseSchema {

// The referenced column is fixed as id, so a parent table needs a column of that name. SQLite
// carries out the cascade only on a connection that has foreign key enforcement switched on; the
// clause alone deletes nothing.
QString cascadingForeignKey(const char *column, const char *parent)
{
    return QStringLiteral("FOREIGN KEY (%1) REFERENCES %2 (id) ON DELETE CASCADE")
        .arg(QLatin1String(column), QLatin1String(parent));
}

namespace {

QString fk(const char *column, const char *parent)
{
    return cascadingForeignKey(column, parent);
}

// Shared by shots and sighting_shots, so a column added here reaches both tables, in new files and
// through ensureLayout() in existing ones.
QList<Column> shotColumns()
{
    // shotIndex carries its own added form. Derived from "INTEGER NOT NULL" it would be added as
    // plain "INTEGER" and existing rows would read NULL; with "INTEGER DEFAULT 0" they read 0.
    return {
        {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"seriesId", "TEXT NOT NULL"},
        {"x", "REAL NOT NULL"},
        {"y", "REAL NOT NULL"},
        {"score", "INTEGER NOT NULL"},
        {"decimalScore", "REAL NOT NULL"},
        {"isInnerTen", "INTEGER NOT NULL"},
        {"timestamp", "INTEGER NOT NULL"},
        {"shotIndex", "INTEGER NOT NULL", "INTEGER DEFAULT 0"},
        {"focus_level", "REAL"},
        {"eye_blink_detected", "INTEGER"},
        {"was_undone", "INTEGER DEFAULT 0"},
        {"undo_timestamp", "INTEGER"},
        {"undo_reason", "TEXT"},
        {"original_score", "REAL"},
    };
}

// The parts refer to each other by address: the items of `order` point at elements of `tables` and
// `indexes`, so neither list may grow or be reordered once `order` has been filled.
struct Layout
{
    QList<Table> tables;
    QList<Index> indexes;
    QList<Item> order;
    // Kept out of `tables` and `order`, so createAll(), ensureLayout() and layoutComplete()
    // neither make this table nor miss it, while table() and index() still find it and its
    // indexes.
    Table undoRecords;
    QList<Index> undoIndexes;
};

// Built on the first call and constant from then on; C++ guarantees that a function-local static
// is initialised once even when several threads arrive together. Since the instance is const,
// iterating its lists cannot detach them, which keeps the addresses handed out by the lookups
// valid.
const Layout &layout()
{
    static const Layout instance = [] {
        Layout l;
        // type() and addedDeclaration() work on the text of a declaration, so write the type
        // first, as one word, then the keywords in upper case with single spaces between them. A
        // lower-case "not null", for example, would not be stripped when the column is added to an
        // existing table.
        l.tables = {
            {"players",
             {
                 {"id", "TEXT PRIMARY KEY"},
                 {"name", "TEXT NOT NULL"},
                 {"age", "INTEGER"},
                 {"gender", "TEXT"},
                 {"club", "TEXT"},
                 {"discipline", "TEXT"},
                 {"totalSessions", "INTEGER DEFAULT 0"},
                 {"averageScore", "REAL DEFAULT 0.0"},
                 {"bestScore", "INTEGER DEFAULT 0"},
                 {"totalTrainingTime", "INTEGER DEFAULT 0"},
                 {"isAirPistol", "INTEGER DEFAULT 1"},
                 {"eventType", "TEXT"},
                 {"photoPath", "TEXT"},
                 {"lastActive", "TEXT"},
                 {"createdAt", "TEXT NOT NULL"},
                 {"updatedAt", "TEXT NOT NULL"},
                 {"pin", "TEXT NOT NULL"},
                 {"trainingPreferences", "TEXT"},
                 {"announcementPreferences", "TEXT"},
                 {"hardwarePreferences", "TEXT"},
                 {"undo_system_enabled", "INTEGER DEFAULT 0"},
                 {"undo_system_enabled_date", "INTEGER"},
                 {"undo_system_reason", "TEXT"},
                 {"dob", "TEXT"},
                 {"mobile", "TEXT"},
                 {"email", "TEXT"},
                 {"state", "TEXT"},
                 {"country", "TEXT"},
                 {"profileVersion", "INTEGER DEFAULT 0"},
             },
             {}},
            {"sessions",
             {
                 {"id", "TEXT PRIMARY KEY"},
                 {"playerId", "TEXT NOT NULL"},
                 {"matchType", "TEXT NOT NULL"},
                 {"targetType", "TEXT DEFAULT 'TargetType.airPistol'"},
                 {"eventType", "TEXT"},
                 {"status", "TEXT NOT NULL"},
                 {"totalScore", "INTEGER DEFAULT 0"},
                 {"decimalTotalScore", "REAL DEFAULT 0.0"},
                 {"totalDecimalScore", "REAL DEFAULT 0.0"},
                 {"startTime", "TEXT NOT NULL"},
                 {"duration", "INTEGER DEFAULT 0"},
                 {"remainingTime", "INTEGER DEFAULT 0"},
                 {"shotsRemaining", "INTEGER DEFAULT 0"},
                 {"currentPhase", "TEXT NOT NULL"},
                 {"isPaused", "INTEGER DEFAULT 0"},
                 {"lastUpdated", "TEXT NOT NULL"},
                 {"createdAt", "TEXT NOT NULL"},
                 {"updatedAt", "TEXT NOT NULL"},
             },
             {fk("playerId", "players")}},
            {"series",
             {
                 {"id", "TEXT PRIMARY KEY"},
                 {"sessionId", "TEXT NOT NULL"},
                 {"seriesIndex", "INTEGER NOT NULL"},
                 {"totalScore", "INTEGER DEFAULT 0"},
                 {"decimalTotalScore", "REAL DEFAULT 0.0"},
                 {"isComplete", "INTEGER DEFAULT 0"},
                 {"startTime", "TEXT"},
                 {"endTime", "TEXT"},
                 {"isSighting", "INTEGER DEFAULT 0"},
                 {"undo_count", "INTEGER DEFAULT 0"},
                 {"last_undo_time", "INTEGER"},
                 {"stage_type", "TEXT"},
                 {"series_within_stage", "INTEGER"},
                 {"position", "TEXT"},
             },
             {fk("sessionId", "sessions")}},
            {"shots", shotColumns(), {fk("seriesId", "series")}},
            {"sighting_shots", shotColumns(), {fk("seriesId", "series")}},
            {"session_metadata",
             {
                 {"id", "TEXT PRIMARY KEY"},
                 {"sessionId", "TEXT NOT NULL"},
                 {"seriesCompleted", "INTEGER DEFAULT 0"},
                 {"shotsFired", "INTEGER DEFAULT 0"},
                 {"timeElapsed", "INTEGER DEFAULT 0"},
                 {"timeRemaining", "INTEGER DEFAULT 0"},
                 {"finals_state", "TEXT"},
                 {"timerState", "TEXT"},
                 {"undo_system_active", "INTEGER DEFAULT 0"},
             },
             {fk("sessionId", "sessions")}},
        };
        // The staged programmes' records describe their own tables (programme_tables.h).
        for (const ProgrammeTable *programme : programmeTables())
            l.tables.append(programme->layout);
        // The UNIQUE constraint of player_events allows one row per player and event type, so a
        // second plain insert of the same pair fails. focus_samples declares no foreign key: the
        // cascade that removes a session's series and timelines does not reach its focus samples,
        // and whoever deletes a session has to deal with them separately.
        l.tables += QList<Table>{
            {"shot_timeline_analysis",
             {
                 {"id", "TEXT PRIMARY KEY"},
                 {"shot_id", "TEXT NOT NULL"},
                 {"session_id", "TEXT NOT NULL"},
                 {"player_id", "TEXT NOT NULL"},
                 {"shot_timestamp", "INTEGER NOT NULL"},
                 {"shot_number", "INTEGER NOT NULL"},
                 {"shot_score", "REAL"},
                 {"pre_timeline", "TEXT NOT NULL"},
                 {"post_timeline", "TEXT NOT NULL"},
                 {"capture_status", "TEXT NOT NULL"},
                 {"capture_start_time", "INTEGER NOT NULL"},
                 {"capture_end_time", "INTEGER"},
                 {"pre_shot_avg_focus", "REAL"},
                 {"at_shot_focus", "REAL"},
                 {"post_shot_avg_focus", "REAL"},
                 {"focus_development_rate", "REAL"},
                 {"follow_through_retention", "REAL"},
                 {"blink_count_pre", "INTEGER NOT NULL DEFAULT 0"},
                 {"blink_count_post", "INTEGER NOT NULL DEFAULT 0"},
                 {"last_blink_before_shot", "REAL"},
                 {"avg_signal_quality", "REAL NOT NULL"},
                 {"quality_issues", "TEXT NOT NULL DEFAULT '[]'"},
                 {"created_at", "INTEGER NOT NULL"},
                 {"updated_at", "INTEGER NOT NULL"},
             },
             {fk("session_id", "sessions"), fk("player_id", "players")}},
            {"session_continuous_timeline",
             {
                 {"id", "TEXT PRIMARY KEY"},
                 {"session_id", "TEXT NOT NULL"},
                 {"player_id", "TEXT NOT NULL"},
                 {"match_type", "TEXT NOT NULL"},
                 {"start_time", "INTEGER NOT NULL"},
                 {"end_time", "INTEGER NOT NULL"},
                 {"duration_seconds", "INTEGER NOT NULL"},
                 {"compressed_timeline_data", "TEXT NOT NULL"},
                 {"original_size", "INTEGER NOT NULL"},
                 {"compressed_size", "INTEGER NOT NULL"},
                 {"shot_markers", "TEXT NOT NULL"},
                 {"blink_markers", "TEXT NOT NULL"},
                 {"average_focus", "REAL NOT NULL"},
                 {"focus_trend", "REAL NOT NULL"},
                 {"total_blinks", "INTEGER NOT NULL"},
                 {"critical_blinks", "INTEGER NOT NULL"},
             },
             {fk("session_id", "sessions"), fk("player_id", "players")}},
            {"saved_devices",
             {
                 {"id", "TEXT PRIMARY KEY"},
                 {"name", "TEXT NOT NULL"},
                 {"ip_address", "TEXT NOT NULL"},
                 {"port", "INTEGER NOT NULL DEFAULT 10901"},
                 {"model", "TEXT"},
                 {"last_network_mode", "TEXT"},
                 {"last_connected", "TEXT"},
                 {"created_at", "TEXT NOT NULL"},
                 {"connection_count", "INTEGER DEFAULT 0"},
                 {"is_favorite", "INTEGER DEFAULT 0"},
                 {"is_default", "INTEGER DEFAULT 0"},
                 {"firmware_version", "TEXT"},
                 {"serial_number", "TEXT"},
             },
             {}},
            {"player_events",
             {
                 {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
                 {"playerId", "TEXT NOT NULL"},
                 {"eventType", "TEXT NOT NULL"},
                 {"isPrimary", "INTEGER DEFAULT 0"},
                 {"bestScore", "REAL DEFAULT 0.0"},
                 {"avgScore", "REAL DEFAULT 0.0"},
                 {"totalSessions", "INTEGER DEFAULT 0"},
                 {"addedAt", "TEXT NOT NULL"},
                 {"lastUsedAt", "TEXT"},
             },
             {fk("playerId", "players"), QStringLiteral("UNIQUE(playerId, eventType)")}},
            {"focus_samples",
             {
                 {"id", "INTEGER PRIMARY KEY AUTOINCREMENT"},
                 {"session_id", "TEXT NOT NULL"},
                 {"series_id", "TEXT"},
                 {"timestamp", "INTEGER NOT NULL"},
                 {"focus", "REAL NOT NULL"},
                 {"distraction", "REAL NOT NULL"},
                 {"blink_detected", "INTEGER DEFAULT 0"},
             },
             {}},
        };
        // An existing file is compared with this list by index name alone. Changing the columns of
        // an entry while keeping its name therefore affects new files only; a file that already
        // has an index of that name keeps the old one.
        l.indexes = {
            {"idx_sessions_playerId", "sessions", {"playerId"}},
            {"idx_series_sessionId", "series", {"sessionId"}},
            {"idx_shots_seriesId", "shots", {"seriesId"}},
            {"idx_sighting_shots_seriesId", "sighting_shots", {"seriesId"}},
            {"idx_timeline_session", "shot_timeline_analysis", {"session_id"}},
            {"idx_timeline_player", "shot_timeline_analysis", {"player_id"}},
            {"idx_timeline_shot_number", "shot_timeline_analysis", {"session_id", "shot_number"}},
            {"idx_timeline_focus", "shot_timeline_analysis", {"at_shot_focus"}},
            {"idx_timeline_timestamp", "shot_timeline_analysis", {"shot_timestamp"}},
            {"idx_continuous_session", "session_continuous_timeline", {"session_id"}},
            {"idx_continuous_player", "session_continuous_timeline", {"player_id"}},
            {"idx_continuous_start_time", "session_continuous_timeline", {"start_time"}},
            {"idx_saved_devices_ip", "saved_devices", {"ip_address"}},
            {"idx_focus_session", "focus_samples", {"session_id"}},
            {"idx_focus_series", "focus_samples", {"series_id"}},
            {"idx_focus_timestamp", "focus_samples", {"timestamp"}},
        };

        // Returns an item holding the address of an element of l.tables, so it may run only after
        // the last append above: a later append could move the elements and leave the item
        // dangling.
        auto t = [&l](const QString &name) {
            for (const Table &table : l.tables)
                if (table.name == name)
                    return Item{&table, nullptr};
            // Reached only if a name below is not in the list. Q_UNREACHABLE is a promise to the
            // compiler, not an error path, so the names passed in have to match the entries
            // exactly, including case.
            Q_UNREACHABLE();
        };
        auto i = [&l](const char *name) {
            for (const Index &index : l.indexes)
                if (index.name == QLatin1String(name))
                    return Item{nullptr, &index};
            Q_UNREACHABLE();
        };
        // An index has to come after its table, since SQLite refuses to create an index on a table
        // that does not exist. Everything in l.tables and l.indexes must also appear in this
        // order: layoutComplete() checks those two lists, but createAll() and ensureLayout() walk
        // only this one, so a forgotten entry would never be created and each open would start the
        // repair again.
        l.order = {
            t("players"), t("sessions"), t("series"), t("shots"), t("sighting_shots"),
            i("idx_sessions_playerId"), i("idx_series_sessionId"), i("idx_shots_seriesId"),
            i("idx_sighting_shots_seriesId"),
            t("session_metadata"),
        };
        // Takes the programme tables from the same source as the loop that appended their layouts,
        // so each name looked up here has an entry in l.tables.
        for (const ProgrammeTable *programme : programmeTables())
            l.order.append(t(programme->name()));
        l.order += QList<Item>{
            t("shot_timeline_analysis"),
            i("idx_timeline_session"), i("idx_timeline_player"), i("idx_timeline_shot_number"),
            i("idx_timeline_focus"), i("idx_timeline_timestamp"),
            t("session_continuous_timeline"),
            i("idx_continuous_session"), i("idx_continuous_player"), i("idx_continuous_start_time"),
            t("saved_devices"), i("idx_saved_devices_ip"),
            t("player_events"),
            t("focus_samples"), i("idx_focus_session"), i("idx_focus_series"), i("idx_focus_timestamp"),
        };

        l.undoRecords = {"undo_records",
                         {
                             {"id", "TEXT PRIMARY KEY"},
                             {"series_id", "TEXT NOT NULL"},
                             {"session_id", "TEXT NOT NULL"},
                             {"shot_id", "INTEGER NOT NULL"},
                             {"timestamp", "INTEGER NOT NULL"},
                             {"original_score", "REAL NOT NULL"},
                             {"shot_average", "REAL NOT NULL"},
                             {"reason", "TEXT NOT NULL"},
                             {"shot_index", "INTEGER NOT NULL"},
                             {"event_type", "TEXT NOT NULL"},
                         },
                         {fk("series_id", "series"), fk("session_id", "sessions")}};
        l.undoIndexes = {
            {"idx_undo_records_series", "undo_records", {"series_id"}},
            {"idx_undo_records_session", "undo_records", {"session_id"}},
            {"idx_undo_records_timestamp", "undo_records", {"timestamp"}},
        };
        // Returning the layout keeps the addresses in `order` valid: moving a QList hands over its
        // storage without relocating the elements.
        return l;
    }();
    return instance;
}

} // namespace

// Takes the text up to the first space; a declaration of one word, such as "TEXT", comes back
// whole.
QString Column::type() const
{
    return declaration.section(QLatin1Char(' '), 0, 0);
}

// Works by removing text from the declaration: "TEXT NOT NULL" becomes "TEXT", "INTEGER NOT NULL
// DEFAULT 10901" stays as it is, and "INTEGER PRIMARY KEY AUTOINCREMENT" becomes "INTEGER".
QString Column::addedDeclaration() const
{
    if (!addedAs.isEmpty())
        return addedAs;
    QString added = declaration;
    // With a default SQLite can fill the existing rows, so NOT NULL may stay. Without one it
    // rejects the added column, so the constraint is dropped and the column accepts NULL in that
    // file, unlike in a new one.
    if (!added.contains(QLatin1String("DEFAULT")))
        added.remove(QStringLiteral(" NOT NULL"));
    // SQLite cannot add a primary key column to an existing table. The longer form has to go
    // first: removing " PRIMARY KEY" beforehand would leave "INTEGER AUTOINCREMENT", which no
    // longer matches the longer text and is not valid SQL.
    added.remove(QStringLiteral(" PRIMARY KEY AUTOINCREMENT"));
    added.remove(QStringLiteral(" PRIMARY KEY"));
    return added;
}

// Compares case-sensitively, although SQLite itself ignores case in column names. Returns null for
// an unknown name; otherwise the pointer is into this table's own list and lasts only as long as
// that list is unchanged.
const Column *Table::column(const QString &name) const
{
    for (const Column &c : columns)
        if (c.name == name)
            return &c;
    return nullptr;
}

const Column &column(const QString &tableName, const QString &name)
{
    const Table *owner = table(tableName);
    // An unknown table and an unknown column both end in the exception below, whose message gives
    // the name as table.column.
    const Column *found = owner ? owner->column(name) : nullptr;
    if (!found)
        throw std::logic_error("no column " + (tableName + QLatin1Char('.') + name).toStdString() + " in the layout");
    return *found;
}

const QList<Item> &creationOrder()
{
    return layout().order;
}

// Leaves out undo_records, so code that has to cover each table a file may hold must also ask
// undoRecordsTable().
const QList<Table> &tables()
{
    return layout().tables;
}

const QList<Index> &indexes()
{
    return layout().indexes;
}

// Searches the tables of a new file first and undo_records last, and returns null for any other
// name. A result therefore does not mean that the open file has the table, only that its layout is
// known.
const Table *table(const QString &name)
{
    for (const Table &t : layout().tables)
        if (t.name == name)
            return &t;
    if (name == layout().undoRecords.name)
        return &layout().undoRecords;
    return nullptr;
}

// Covers the undo_records indexes as well, after those of a new file; null when neither list has
// the name.
const Index *index(const QString &name)
{
    for (const Index &i : layout().indexes)
        if (i.name == name)
            return &i;
    for (const Index &i : layout().undoIndexes)
        if (i.name == name)
            return &i;
    return nullptr;
}

const Table &undoRecordsTable()
{
    return layout().undoRecords;
}

const QList<Index> &undoRecordsIndexes()
{
    return layout().undoIndexes;
}

// Lists the columns first and the constraints after them, as SQLite's grammar demands. Names go in
// unquoted and so must be valid bare identifiers. A non-empty nameOverride replaces only the
// table's own name: the columns, the constraints and the parents they refer to stay the same.
QString createTableSql(const Table &table, bool ifNotExists, const QString &nameOverride)
{
    QStringList parts;
    for (const Column &column : table.columns)
        parts << column.name + QLatin1Char(' ') + column.declaration;
    parts += table.constraints;
    // The arguments are passed in one arg() call, which replaces the markers in a single pass;
    // text such as "%1" inside a declaration would not be taken for a marker.
    return QStringLiteral("CREATE TABLE %1%2 (\n  %3\n)")
        .arg(ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString(),
             nameOverride.isEmpty() ? table.name : nameOverride, parts.join(QStringLiteral(",\n  ")));
}

// For idx_timeline_shot_number this gives "CREATE INDEX idx_timeline_shot_number ON
// shot_timeline_analysis(session_id, shot_number)". The order of the columns matters: SQLite can
// use such an index for session_id alone, but not for an ordinary lookup by shot_number alone.
QString createIndexSql(const Index &index, bool ifNotExists)
{
    return QStringLiteral("CREATE INDEX %1%2 ON %3(%4)")
        .arg(ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString(), index.name, index.table,
             index.columns.join(QStringLiteral(", ")));
}

QString addColumnSql(const QString &table, const QString &name, const QString &declaration)
{
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, name, declaration);
}

// For shotIndex of shots the result is "ALTER TABLE shots ADD COLUMN shotIndex INTEGER DEFAULT 0".
QString addColumnSql(const QString &table, const Column &column)
{
    return addColumnSql(table, column.name, column.addedDeclaration());
}

QStringList creationStatements()
{
    QStringList statements;
    // An item has exactly one of its two pointers set, so a null table means that the index can be
    // dereferenced.
    for (const Item &item : creationOrder())
        statements << (item.table ? createTableSql(*item.table) : createIndexSql(*item.index));
    return statements;
}

// The version appears only in the log line; the layout made is the current one whatever number is
// passed. The caller stamps the version, and openOnWorker() does both in one transaction so that
// the tables and the stamp belong together. The file must not hold these tables yet, because the
// statements lack IF NOT EXISTS and SQLite refuses a name already taken.
void createAll(SqliteDb &db, int version)
{
    qCInfo(lcData).noquote() << QStringLiteral("Creating new database v%1").arg(version);
    for (const QString &statement : creationStatements())
        db.exec(statement);
    qCInfo(lcData).noquote() << QStringLiteral("Database tables created successfully (including Player 2.0 player_events)");
}

// Walks the creation order, so a table and its missing columns are in place before an index on
// them is made. Parts are judged by name only: a present column with another type stays as it is,
// and a foreign key or UNIQUE missing from an existing table is not added. Run it inside a
// transaction, as openOnWorker() does, since it may issue many statements that belong together.
QStringList ensureLayout(SqliteDb &db)
{
    QStringList changes;
    QStringList addedColumns; // "table.column"
    QStringList createdTables;
    for (const Item &item : creationOrder()) {
        if (item.table) {
            const Table &table = *item.table;
            if (!db.tableExists(table.name)) {
                db.exec(createTableSql(table, true));
                createdTables << table.name;
                changes << QStringLiteral("created table %1").arg(table.name);
                // A table just created already has its full set of columns. Its name goes into
                // createdTables alone, so its columns are not reported as added ones too.
                continue;
            }
            // Read once per table, before anything is added; that suffices because a column name
            // occurs only once in a table's layout.
            const QStringList present = db.columnNames(table.name);
            for (const Column &column : table.columns) {
                if (present.contains(column.name))
                    continue;
                db.exec(addColumnSql(table.name, column));
                addedColumns << table.name + QLatin1Char('.') + column.name;
                changes << QStringLiteral("added column %1.%2").arg(table.name, column.name);
            }
        } else if (!db.indexExists(item.index->name)) {
            db.exec(createIndexSql(*item.index, true));
            changes << QStringLiteral("created index %1").arg(item.index->name);
        }
    }
    // Comes after the loop so that the filling finds the whole layout in place, whichever tables
    // it reads. When only indexes were missing, both lists are empty.
    DatabaseMigrations::fillAfterLayoutRepair(db, addedColumns, createdTables);
    return changes;
}

// Applies the same test by name as ensureLayout(), so a file that has just been repaired passes at
// the next open. Extra tables, columns and indexes do not count against a file, which lets
// upgraded files keep undo_records.
bool layoutComplete(SqliteDb &db)
{
    // One query fetches the names of all tables and indexes. It also returns the indexes SQLite
    // makes itself for TEXT primary keys and UNIQUE constraints; they are harmless here, because
    // the sets are only asked for names from the layout.
    const QList<SqlRow> objects = db.query(QStringLiteral("SELECT type, name FROM sqlite_master"));
    QSet<QString> tableNames;
    QSet<QString> indexNames;
    for (const SqlRow &row : objects) {
        const QString type = row.value(QStringLiteral("type")).toString();
        if (type == QLatin1String("table"))
            tableNames.insert(row.value(QStringLiteral("name")).toString());
        else if (type == QLatin1String("index"))
            indexNames.insert(row.value(QStringLiteral("name")).toString());
    }
    // Indexes are checked first because the names are already in memory, whereas the column check
    // below asks the database once per table.
    for (const Index &index : indexes())
        if (!indexNames.contains(index.name))
            return false;
    for (const Table &table : tables()) {
        if (!tableNames.contains(table.name))
            return false;
        const QStringList present = db.columnNames(table.name);
        for (const Column &column : table.columns)
            if (!present.contains(column.name))
                return false;
    }
    return true;
}

} // namespace DatabaseSchema

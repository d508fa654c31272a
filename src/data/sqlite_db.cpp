/*
 * Wraps SQLite's C interface in two owning objects, a connection and a prepared statement, and
 * reports failures as SqliteError. SQL goes either through exec, which takes plain text, or
 * through a statement that is reset, bound and stepped; the one-call helpers of the connection
 * build on such statements. Statements used often can stay in a cache that belongs to the
 * connection and goes before it. Transactions nest: the outermost begin opens a real one, inner
 * ones open savepoints, and the returned name must go back to commit or rollback. The connection
 * is opened without SQLite's own locking, so two threads must not use it at once.
 */
#include "data/sqlite_db.h"

#include "core/background_yield.h"

#include <sqlite3.h>

namespace {

// A few tens of microseconds of statement work.
constexpr int kInstructionsPerPoint = 1000;

// Once registered, SQLite calls this about every 1000 virtual machine instructions, so a long scan
// or sort that returns no row still gives way. A nonzero result would abort the statement.
int givingWay(void *)
{
    BackgroundYield::point();
    return 0; // never interrupts the statement
}

QString errorMessage(sqlite3 *db, int code)
{
    // The connection's message describes its latest failed call, so it must be fetched before
    // another call replaces it. Without a connection only the general text for the code is
    // available.
    if (db)
        return QString::fromUtf8(sqlite3_errmsg(db));
    return QString::fromUtf8(sqlite3_errstr(code));
}

QString formatError(int code, const QString &message, const QString &sql)
{
    QString text = QStringLiteral("SqliteError(%1): %2").arg(code).arg(message);
    // simplified() folds a multi-line statement into one line for the message.
    if (!sql.isEmpty())
        text += QStringLiteral(" [%1]").arg(sql.simplified());
    return text;
}

// Each clause brings its own leading space, so that "INSERT%1 INTO" becomes "INSERT OR IGNORE
// INTO", or "INSERT INTO" for none.
const char *conflictClause(ConflictRule rule)
{
    switch (rule) {
    case ConflictRule::none:
        return "";
    case ConflictRule::ignore:
        return " OR IGNORE";
    case ConflictRule::replace:
        return " OR REPLACE";
    case ConflictRule::abort:
        return " OR ABORT";
    case ConflictRule::fail:
        return " OR FAIL";
    case ConflictRule::rollback:
        return " OR ROLLBACK";
    }
    return "";
}

} // namespace

// ---------------------------------------------------------------------------------------------
// SqliteError

SqliteError::SqliteError(int code, const QString &message, const QString &sql)
    : std::runtime_error(formatError(code, message, sql).toStdString())
    , m_code(code)
    , m_message(message)
    , m_sql(sql)
{
}

bool SqliteError::isTransient() const
{
    // The connection reports extended codes, whose low byte is the primary one:
    // SQLITE_BUSY_SNAPSHOT, 517, gives 517 & 0xff = 5, SQLITE_BUSY. The listed codes stem from
    // locks, memory, access or storage rather than from the SQL or the data.
    switch (m_code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_PROTOCOL:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return true;
    default:
        return false;
    }
}

bool SqliteError::isCorruption() const
{
    // Masked as in isTransient, so that variants such as SQLITE_CORRUPT_INDEX count too.
    const int primary = m_code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// ---------------------------------------------------------------------------------------------
// SqliteStatement

SqliteStatement::SqliteStatement(sqlite3 *db, const QString &sql)
    : m_db(db)
    , m_sql(sql)
{
    if (!db)
        throw SqliteError(SQLITE_MISUSE, QStringLiteral("database is not open"), sql);
    const QByteArray text = sql.toUtf8();
    // Only the first statement of the text is compiled, and the position of the rest is not asked
    // for; text with several statements belongs in exec.
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        // The destructor does not run for an object whose constructor throws, so the handle is
        // released here. Finalising null does nothing.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw SqliteError(rc, errorMessage(db, rc), sql);
    }
    // SQLite reports success but gives no statement when the text is empty or holds only a
    // comment.
    if (!m_stmt)
        throw SqliteError(SQLITE_MISUSE, QStringLiteral("empty statement"), sql);
}

SqliteStatement::~SqliteStatement()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

// The source is left with null handles, so the statement is finalised once, by its new owner.
SqliteStatement::SqliteStatement(SqliteStatement &&other) noexcept
    : m_db(std::exchange(other.m_db, nullptr))
    , m_stmt(std::exchange(other.m_stmt, nullptr))
    , m_sql(std::move(other.m_sql))
{
}

SqliteStatement &SqliteStatement::operator=(SqliteStatement &&other) noexcept
{
    if (this != &other) {
        if (m_stmt)
            sqlite3_finalize(m_stmt);
        m_db = std::exchange(other.m_db, nullptr);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_sql = std::move(other.m_sql);
    }
    return *this;
}

// Call it straight after the failing SQLite call, because the message is read from the connection
// at this point.
void SqliteStatement::fail(int code) const
{
    throw SqliteError(code, errorMessage(m_db, code), m_sql);
}

void SqliteStatement::bind(int position, const QVariant &value)
{
    int rc = SQLITE_OK;
    // In Qt 6 this is true for an invalid variant but not for one holding a null QString, which
    // goes on to the text branch and is stored as empty text.
    if (value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, position);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(m_stmt, position, value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            rc = sqlite3_bind_int64(m_stmt, position, value.toLongLong());
            break;
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            // SQLite integers are signed 64-bit. A value above 9223372036854775807 keeps its bits
            // and is stored as a negative number.
            rc = sqlite3_bind_int64(m_stmt, position, qint64(value.toULongLong()));
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, position, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes at once; the local array is gone before
            // the statement runs. The text branch needs the same.
            rc = sqlite3_bind_blob64(m_stmt, position, bytes.constData(), sqlite3_uint64(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        // Every type not listed is stored as the text QVariant converts it to.
        default: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text64(m_stmt, position, text.constData(), sqlite3_uint64(text.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        fail(rc);
}

void SqliteStatement::bindAll(const QVariantList &values)
{
    const int expected = sqlite3_bind_parameter_count(m_stmt);
    // SQLite treats an unbound parameter as NULL without complaint, so a wrong number of arguments
    // is refused before anything is bound.
    if (values.size() != expected)
        throw SqliteError(SQLITE_RANGE,
                          QStringLiteral("statement takes %1 arguments, %2 given").arg(expected).arg(values.size()),
                          m_sql);
    // SQLite counts parameters from 1, the list from 0.
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
}

void SqliteStatement::reset()
{
    // The result is ignored because it only repeats an error of the previous run. Resetting alone
    // keeps the old bindings, hence the second call.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

bool SqliteStatement::step()
{
    // Gives way before every step, so a query with many rows yields between them.
    BackgroundYield::point();
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Ends the failed run so that the statement can be used again. sqlite3_reset repeats the
    // step's error on the connection, so fail still finds the right message.
    sqlite3_reset(m_stmt);
    fail(rc);
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString SqliteStatement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

// Follows the type of the value in this row, not the declared type of the column. The result is a
// copy and outlives the next step; NULL gives an invalid QVariant.
QVariant SqliteStatement::column(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        // The text is fetched before its length, since fetching may convert it and change the byte
        // count. Passing the length keeps embedded zero characters.
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column)));
    }
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(m_stmt, column)));
    }
    default:
        return QVariant();
    }
}

// Ask for the kind before reading the value through an accessor of another type; after a
// conversion SQLite no longer defines the reported type.
SqliteStatement::Kind SqliteStatement::columnKind(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return Kind::integer;
    case SQLITE_FLOAT:
        return Kind::real;
    case SQLITE_TEXT:
        return Kind::text;
    case SQLITE_BLOB:
        return Kind::blob;
    default:
        return Kind::null;
    }
}

// SQLite converts silently: NULL gives 0, and so does text that does not start with a number. Use
// columnKind where that matters.
qint64 SqliteStatement::columnInt64(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double SqliteStatement::columnDouble(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

// The view points into SQLite's memory and holds only until the next step, reset or finalisation,
// or a conversion of the same column. NULL gives an empty view.
QByteArrayView SqliteStatement::columnUtf8(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return QByteArrayView(text, text ? sqlite3_column_bytes(m_stmt, column) : 0);
}

SqlRow SqliteStatement::row() const
{
    SqlRow row;
    const int count = columnCount();
    for (int i = 0; i < count; ++i)
        row.insert(columnName(i), column(i));
    return row;
}

int SqliteStatement::execute(const QVariantList &args)
{
    // Resetting first lets the same statement, a cached one for instance, run again with new
    // arguments.
    reset();
    bindAll(args);
    // Rows are discarded, but the statement has to be stepped to its end to do all its work.
    while (step()) {
    }
    // SQLite changes this count only on INSERT, UPDATE and DELETE; after a CREATE TABLE it still
    // holds that of an earlier statement.
    return sqlite3_changes(m_db);
}

QList<SqlRow> SqliteStatement::query(const QVariantList &args)
{
    reset();
    bindAll(args);
    QList<SqlRow> rows;
    // The names are made once per query rather than once per row.
    QStringList names;
    while (step()) {
        // Filled on the first row, so an empty result never asks for names.
        if (names.isEmpty())
            for (int i = 0; i < columnCount(); ++i)
                names << columnName(i);
        SqlRow values;
        for (int i = 0; i < names.size(); ++i)
            values.insert(names[i], column(i));
        rows.append(std::move(values));
    }
    return rows;
}

// ---------------------------------------------------------------------------------------------
// SqliteDb

SqliteDb::~SqliteDb()
{
    close();
}

// Cached statements hold the SQLite handle, not a pointer to this object, so they stay valid in
// the new owner. The savepoint depth moves along because an open transaction does too.
SqliteDb::SqliteDb(SqliteDb &&other) noexcept
    : m_db(std::exchange(other.m_db, nullptr))
    , m_path(std::move(other.m_path))
    , m_savepointDepth(std::exchange(other.m_savepointDepth, 0))
    , m_cache(std::move(other.m_cache))
{
}

SqliteDb &SqliteDb::operator=(SqliteDb &&other) noexcept
{
    if (this != &other) {
        // The own connection and its cached statements must go first; overwriting the handle would
        // leak it.
        close();
        m_db = std::exchange(other.m_db, nullptr);
        m_path = std::move(other.m_path);
        m_savepointDepth = std::exchange(other.m_savepointDepth, 0);
        m_cache = std::move(other.m_cache);
    }
    return *this;
}

void SqliteDb::open(const QString &path, int busyTimeoutMs)
{
    openWithFlags(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, busyTimeoutMs);
    // SQLite opens a file it may not write for reading only, without a word. Its first read would
    // then make the journal files (the write-ahead log and its index) with the file's read-only
    // permissions, and those keep every later connection from writing, even once the file is
    // writable again. Refused here, before any statement has touched the file.
    if (sqlite3_db_readonly(m_db, "main") == 1) {
        // Leaves the object closed, as after any other failed open.
        close();
        throw SqliteError(SQLITE_READONLY, QStringLiteral("the database file cannot be written"));
    }
}

void SqliteDb::openReadOnly(const QString &path)
{
    // Without the create flag a missing file is an error. The busy timeout is fixed at 2000 ms.
    openWithFlags(path, SQLITE_OPEN_READONLY, 2000);
}

void SqliteDb::openWithFlags(const QString &path, int flags, int busyTimeoutMs)
{
    // Whatever was open is closed even if the new open fails, so afterwards the object holds
    // either the new database or none.
    close();
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = errorMessage(db, rc);
        // SQLite usually hands back a handle even when opening fails; it carries the message and
        // must still be closed, in this order.
        sqlite3_close_v2(db);
        throw SqliteError(rc, message);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    m_db = db;
    m_path = path;
    m_savepointDepth = 0;
}

void SqliteDb::giveWayInsideSteps()
{
    // The handler belongs to the connection, so this is called after opening, and again after each
    // further open.
    sqlite3_progress_handler(m_db, kInstructionsPerPoint, givingWay, nullptr);
}

void SqliteDb::close()
{
    // Cached statements are finalised before the connection they belong to.
    m_cache.clear();
    if (m_db) {
        // With statements still alive outside the cache, this form of close puts off the actual
        // closing until the last of them is finalised.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_savepointDepth = 0;
}

// Runs every statement of the text in turn and drops any rows. When one fails, those before it
// keep their effect unless a transaction is rolled back.
void SqliteDb::exec(const QString &sql)
{
    if (!m_db)
        throw SqliteError(SQLITE_MISUSE, QStringLiteral("database is not open"), sql);
    char *error = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = error ? QString::fromUtf8(error) : errorMessage(m_db, rc);
        // SQLite allocated this text, so it is freed with SQLite's function once copied; freeing
        // null is allowed.
        sqlite3_free(error);
        throw SqliteError(rc, message, sql);
    }
}

// Compiles the SQL anew on each call and finalises it afterwards; cached() saves that work for SQL
// that runs often.
int SqliteDb::execute(const QString &sql, const QVariantList &args)
{
    return prepare(sql).execute(args);
}

QList<SqlRow> SqliteDb::query(const QString &sql, const QVariantList &args)
{
    return prepare(sql).query(args);
}

// Takes the first column of the first row and ignores the rest. No row and an SQL NULL both give
// an invalid QVariant, whose toInt() is 0.
QVariant SqliteDb::scalar(const QString &sql, const QVariantList &args)
{
    SqliteStatement statement = prepare(sql);
    statement.bindAll(args);
    if (statement.step() && statement.columnCount() > 0)
        return statement.column(0);
    return QVariant();
}

SqliteStatement SqliteDb::prepare(const QString &sql)
{
    return SqliteStatement(m_db, sql);
}

// The SQL text is the key, so all users of the same text share one statement and must not run it
// inside each other's loops. The reference survives later additions, since the map holds pointers,
// but not close(). Whoever steps it by hand must reset it first.
SqliteStatement &SqliteDb::cached(const QString &sql)
{
    auto it = m_cache.find(sql);
    if (it == m_cache.end())
        it = m_cache.emplace(sql, std::make_unique<SqliteStatement>(m_db, sql)).first;
    return *it->second;
}

qint64 SqliteDb::insert(const QString &table, const QVariantMap &values, ConflictRule rule)
{
    QStringList columns;
    QStringList marks;
    QVariantList args;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << quoteIdentifier(it.key());
        marks << QStringLiteral("?");
        args << it.value();
    }
    // For table t with columns a and b and the ignore rule this builds INSERT OR IGNORE INTO "t"
    // ("a", "b") VALUES (?, ?). Names are quoted into the text; values are only ever bound.
    QString sql = QStringLiteral("INSERT%1 INTO %2").arg(QLatin1String(conflictClause(rule)), quoteIdentifier(table));
    // SQLite does not accept empty column and value lists; this is its form for a row made of
    // defaults alone.
    if (columns.isEmpty())
        sql += QStringLiteral(" DEFAULT VALUES");
    else
        sql += QStringLiteral(" (%1) VALUES (%2)").arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    const int changed = execute(sql, args);
    // SQLite keeps the row id of an earlier insert when this one was ignored, so the id counts
    // only if a row was really added; otherwise the result is 0.
    return changed > 0 ? lastInsertRowId() : 0;
}

int SqliteDb::update(const QString &table, const QVariantMap &values, const QString &where,
                     const QVariantList &whereArgs)
{
    // An empty SET list would not be valid SQL.
    if (values.isEmpty())
        return 0;
    QStringList sets;
    QVariantList args;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        sets << quoteIdentifier(it.key()) + QStringLiteral(" = ?");
        args << it.value();
    }
    QString sql = QStringLiteral("UPDATE %1 SET %2").arg(quoteIdentifier(table), sets.join(QStringLiteral(", ")));
    // The condition is inserted as SQL text, with its values as ? marks filled from whereArgs. An
    // empty condition updates all rows of the table.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    // The marks of SET come before those of WHERE in the text, so the arguments must follow in
    // that order.
    args += whereArgs;
    return execute(sql, args);
}

qint64 SqliteDb::lastInsertRowId() const
{
    return m_db ? qint64(sqlite3_last_insert_rowid(m_db)) : 0;
}

int SqliteDb::changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

int SqliteDb::userVersion()
{
    return scalar(QStringLiteral("PRAGMA user_version")).toInt();
}

void SqliteDb::setUserVersion(int version)
{
    exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

bool SqliteDb::tableExists(const QString &table)
{
    // The comparison is case-sensitive, though SQLite's own table names are not: pass the name as
    // its CREATE statement spelled it.
    return scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?"), {table})
               .toInt()
        > 0;
}

bool SqliteDb::indexExists(const QString &index)
{
    return scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?"), {index})
               .toInt()
        > 0;
}

QList<SqlRow> SqliteDb::tableInfo(const QString &table)
{
    // An unknown table gives no rows rather than an error, so columnNames is then empty and
    // hasColumn false.
    return query(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table)));
}

QStringList SqliteDb::columnNames(const QString &table)
{
    QStringList names;
    for (const SqlRow &row : tableInfo(table))
        names << row.value(QStringLiteral("name")).toString();
    return names;
}

bool SqliteDb::hasColumn(const QString &table, const QString &column)
{
    return columnNames(table).contains(column);
}

QString SqliteDb::integrityCheck()
{
    // SQLite answers "ok" for a sound database. Otherwise it lists problems row by row, of which
    // only the first is returned.
    return scalar(QStringLiteral("PRAGMA integrity_check")).toString();
}

bool SqliteDb::inTransaction() const
{
    // Asks SQLite instead of keeping a flag, because some errors, such as a full disk, can make
    // SQLite roll back by itself.
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

QString SqliteDb::quoteIdentifier(const QString &name)
{
    QString quoted = name;
    // Doubling is SQL's escape inside a quoted name: a"b becomes "a""b". Quoting also lets
    // reserved words serve as names.
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The first two accompany a database in write-ahead log mode, the last one the rollback journal.
// Whether they exist is not checked.
QStringList SqliteDb::journalPaths(const QString &databasePath)
{
    return {databasePath + QStringLiteral("-wal"), databasePath + QStringLiteral("-shm"),
            databasePath + QStringLiteral("-journal")};
}

QString SqliteDb::begin(TransactionMode mode)
{
    if (inTransaction()) {
        // SQLite cannot nest BEGIN, so an inner level becomes a savepoint, sp_1, then sp_2 inside
        // it. The mode has no effect here, as the outer transaction has already set the locking.
        const QString name = QStringLiteral("sp_%1").arg(++m_savepointDepth);
        exec(QStringLiteral("SAVEPOINT ") + name);
        return name;
    }
    switch (mode) {
    case TransactionMode::deferred:
        exec(QStringLiteral("BEGIN DEFERRED"));
        break;
    case TransactionMode::immediate:
        // Takes the write lock at once, so waiting for another writer happens here; a deferred
        // transaction meets it only at its first write.
        exec(QStringLiteral("BEGIN IMMEDIATE"));
        break;
    case TransactionMode::exclusive:
        exec(QStringLiteral("BEGIN EXCLUSIVE"));
        break;
    }
    // The empty name marks the outermost level for commit and rollback.
    return QString();
}

void SqliteDb::commit(const QString &savepoint)
{
    if (savepoint.isEmpty()) {
        exec(QStringLiteral("COMMIT"));
    } else {
        // Only merges the inner changes into the enclosing level; they become permanent with the
        // outer COMMIT. Levels must end innermost first, since releasing a savepoint also releases
        // those inside it.
        exec(QStringLiteral("RELEASE ") + savepoint);
        --m_savepointDepth;
    }
}

// Meant for paths where an error is already under way, so SQLite's results are ignored and nothing
// is thrown for them.
void SqliteDb::rollback(const QString &savepoint) noexcept
{
    if (!m_db)
        return;
    if (savepoint.isEmpty()) {
        // SQLite may already have ended the transaction after a severe error; a ROLLBACK would
        // then have nothing to undo.
        if (inTransaction())
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        const QByteArray name = savepoint.toUtf8();
        // ROLLBACK TO undoes the changes but leaves the savepoint open, so the RELEASE after it is
        // needed to remove it.
        sqlite3_exec(m_db, ("ROLLBACK TO " + name).constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(m_db, ("RELEASE " + name).constData(), nullptr, nullptr, nullptr);
        --m_savepointDepth;
    }
}

#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <map>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

// An error reported by SQLite: its result code and message. Text form:
// "SqliteError(<code>): <message>", followed by " [<statement>]" when a statement was involved.
class SqliteError : public std::runtime_error
{
public:
    SqliteError(int code, const QString &message, const QString &sql = QString());

    int code() const { return m_code; }
    const QString &message() const { return m_message; }
    const QString &sql() const { return m_sql; }
    QString toString() const { return QString::fromUtf8(what()); }

    // True for errors about the state of the file rather than its content: busy or locked,
    // disk full, no access, cannot open, I/O.
    bool isTransient() const;
    // True for errors that say the file's content is damaged or is no database at all.
    bool isCorruption() const;

private:
    int m_code;
    QString m_message;
    QString m_sql;
};

// A row as a map from column name to value. NULL reads as a null QVariant; INTEGER as qint64;
// REAL as double; TEXT as QString; BLOB as QByteArray.
using SqlRow = QVariantMap;

// How an insert meets a UNIQUE or PRIMARY KEY conflict.
enum class ConflictRule { none, ignore, replace, abort, fail, rollback };

// How a transaction takes its locks.
enum class TransactionMode { deferred, immediate, exclusive };

// One prepared statement. Values are always bound, never spliced into the text.
class SqliteStatement
{
public:
    SqliteStatement(sqlite3 *db, const QString &sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement &&other) noexcept;
    SqliteStatement &operator=(SqliteStatement &&other) noexcept;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // Binds one value at a 1-based position; bool binds 0 or 1, other types by their kind.
    void bind(int position, const QVariant &value);
    void bindAll(const QVariantList &values);
    // Clears the bindings and makes the statement ready to run again.
    void reset();

    // Advances to the next row; false when the statement is done.
    bool step();
    int columnCount() const;
    QString columnName(int column) const;
    QVariant column(int column) const;
    // The UTF-8 bytes of a column read as text, valid until the next step or reset; for readers
    // that compare a key of every row without making a string of it.
    QByteArrayView columnUtf8(int column) const;
    // A column's value without a QVariant, for readers of many rows: its kind, then the value as
    // a number (SQLite's own conversion for a value of another kind).
    enum class Kind { null, integer, real, text, blob };
    Kind columnKind(int column) const;
    qint64 columnInt64(int column) const;
    double columnDouble(int column) const;
    SqlRow row() const;

    // Resets, binds `args`, runs to the end and returns the number of rows changed.
    int execute(const QVariantList &args = {});
    // Resets, binds `args` and returns every row.
    QList<SqlRow> query(const QVariantList &args = {});

    const QString &sql() const { return m_sql; }

private:
    [[noreturn]] void fail(int code) const;

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_sql;
};

// The one connection to a database file. Not thread-safe: the owner uses it from one thread at a
// time (the database worker). Foreign-key enforcement is never switched on.
class SqliteDb
{
public:
    SqliteDb() = default;
    ~SqliteDb();
    SqliteDb(SqliteDb &&other) noexcept;
    SqliteDb &operator=(SqliteDb &&other) noexcept;
    SqliteDb(const SqliteDb &) = delete;
    SqliteDb &operator=(const SqliteDb &) = delete;

    // Opens (and creates when missing) the file read-write. Throws SqliteError, SQLITE_READONLY
    // for a file that can be read but not written (SQLite would open it for reading only).
    void open(const QString &path, int busyTimeoutMs = 2000);
    // Opens an existing file for reading only: nothing is ever written to it. Throws SqliteError.
    void openReadOnly(const QString &path);
    // For a connection used on a background thread (BackgroundYield::Scope): a single long step
    // (the first row of a sorted query sorts them all) gives way inside, every 1,000 instructions
    // of SQLite's machine. Replaces any other progress handler of the connection.
    void giveWayInsideSteps();
    void close();
    bool isOpen() const { return m_db != nullptr; }
    const QString &path() const { return m_path; }
    sqlite3 *handle() const { return m_db; }

    // Runs one or more statements without arguments (schema changes).
    void exec(const QString &sql);
    // Runs one statement with bound arguments; returns the number of rows changed.
    int execute(const QString &sql, const QVariantList &args = {});
    QList<SqlRow> query(const QString &sql, const QVariantList &args = {});
    // First column of the first row, or a null value when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &args = {});
    SqliteStatement prepare(const QString &sql);
    // The statement for `sql`, prepared on its first use and kept until the connection closes, for
    // statements a store runs again and again. Its `query` and `execute` reset it first and run
    // it to the end, so it holds no lock between uses; a caller that steps it itself resets it.
    SqliteStatement &cached(const QString &sql);
    // How many statements the cache holds.
    int cachedCount() const { return int(m_cache.size()); }

    // INSERT of a map of column values under a conflict rule; returns the new row id
    // (0 when an IGNORE insert added nothing). Column names are quoted as identifiers.
    qint64 insert(const QString &table, const QVariantMap &values, ConflictRule rule = ConflictRule::none);
    // UPDATE of the rows matching `where` (with its own bound arguments); returns rows changed.
    int update(const QString &table, const QVariantMap &values, const QString &where = QString(),
               const QVariantList &whereArgs = {});

    qint64 lastInsertRowId() const;
    int changes() const;

    int userVersion();
    void setUserVersion(int version);

    // Catalogue helpers.
    bool tableExists(const QString &table);
    bool indexExists(const QString &index);
    QList<SqlRow> tableInfo(const QString &table); // rows of PRAGMA table_info
    QStringList columnNames(const QString &table);
    bool hasColumn(const QString &table, const QString &column);
    // The first column of the first row of PRAGMA integrity_check ("ok" when sound).
    QString integrityCheck();

    bool inTransaction() const;

    // Runs `fn` inside a transaction: commits when it returns, rolls back and rethrows when it
    // throws. Inside a running transaction it nests as a savepoint.
    template<typename F>
    auto transaction(F &&fn, TransactionMode mode = TransactionMode::exclusive) -> std::invoke_result_t<F &>
    {
        const QString savepoint = begin(mode);
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<F &>>) {
                fn();
                commit(savepoint);
            } else {
                auto result = fn();
                commit(savepoint);
                return result;
            }
        } catch (...) {
            rollback(savepoint);
            throw;
        }
    }

    // Double-quotes an identifier for use in statement text ("a""b").
    static QString quoteIdentifier(const QString &name);
    // The files SQLite keeps beside the database file at `databasePath`: the write-ahead log
    // ("-wal"), its shared-memory index ("-shm") and the rollback journal ("-journal").
    static QStringList journalPaths(const QString &databasePath);

private:
    void openWithFlags(const QString &path, int flags, int busyTimeoutMs);
    QString begin(TransactionMode mode);
    void commit(const QString &savepoint);
    void rollback(const QString &savepoint) noexcept;

    sqlite3 *m_db = nullptr;
    QString m_path;
    int m_savepointDepth = 0;
    std::map<QString, std::unique_ptr<SqliteStatement>> m_cache;
};

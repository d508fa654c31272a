#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class SqliteDb;

// The layout of the database at schema version 36: tables, columns with their declarations,
// constraints and indexes, in the order a new file creates them.
namespace DatabaseSchema {

struct Column
{
    QString name;
    QString declaration; // "TEXT NOT NULL DEFAULT '{}'"
    // How a later version adds the column to a table that may hold rows, where that differs from
    // what `addedDeclaration` derives from the declaration.
    QString addedAs = {};

    // The declaration's type alone: "REAL" of "REAL DEFAULT 0.0".
    QString type() const;
    // The declaration with which the column is added to an existing table: `addedAs` when given,
    // else the declaration without its key and without a NOT NULL that has no default to fill
    // existing rows with.
    QString addedDeclaration() const;
};

struct Table
{
    QString name;
    QList<Column> columns;
    QStringList constraints; // foreign keys, then UNIQUE, as written after the columns

    const Column *column(const QString &name) const;
};

// "FOREIGN KEY (<column>) REFERENCES <parent> (id) ON DELETE CASCADE", as the layout declares
// every reference to a parent row.
QString cascadingForeignKey(const char *column, const char *parent);

// A column of a table of the layout (undo_records included). Throws std::logic_error for a name
// the layout does not have: the names come from the code, never from a file.
const Column &column(const QString &table, const QString &name);

struct Index
{
    QString name;
    QString table;
    QStringList columns;
};

// One creation statement of a new file: a table or an index.
struct Item
{
    const Table *table = nullptr;
    const Index *index = nullptr;
};

// The eighteen tables and sixteen indexes of a new file, in creation order.
const QList<Item> &creationOrder();
const QList<Table> &tables();
const QList<Index> &indexes();
const Table *table(const QString &name);
const Index *index(const QString &name);

// The table that only files upgraded across version 16 hold, with its three indexes.
const Table &undoRecordsTable();
const QList<Index> &undoRecordsIndexes();

QString createTableSql(const Table &table, bool ifNotExists = false, const QString &nameOverride = QString());
QString createIndexSql(const Index &index, bool ifNotExists = false);
// "ALTER TABLE <table> ADD COLUMN <name> <declaration>"
QString addColumnSql(const QString &table, const QString &name, const QString &declaration);
// Adds a column of the layout with its added declaration.
QString addColumnSql(const QString &table, const Column &column);

// The thirty-four statements of a new file, in order, none with IF NOT EXISTS.
QStringList creationStatements();

// The create hook: writes its console lines and runs every creation statement in order.
void createAll(SqliteDb &db, int version);

// Adds whatever table, column or index of the layout is missing, leaving present ones alone;
// tables made here are filled as the migration that would have made them fills them. Returns one
// line per change made (empty when the layout was complete). Columns that the layout declares NOT
// NULL without a default are added without NOT NULL, since SQLite cannot add such a column to a
// table that may hold rows.
QStringList ensureLayout(SqliteDb &db);
// True when every table, column and index of the layout is present.
bool layoutComplete(SqliteDb &db);

} // namespace DatabaseSchema

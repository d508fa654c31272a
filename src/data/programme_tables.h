#pragma once

#include "data/database_schema.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The tables of the staged programmes' records. Each record describes its own row once (its
// `columns()`, see record_columns.h) and names its table (`table()`); the database layout, the
// programme store and the player and session deletes take the tables from `programmeTables()`.
// Each programme adds its own tables there: its records' `.cmake` file names a function
// `void add<...>Tables(ProgrammeTableList &)` in TARVEX_PROGRAMME_TABLE_ADDERS, and the data
// library calls every one of them the first time the tables are asked for (see its CMakeLists.txt).

// What a table's rows are: they decide the table's constraints, the store's operations and what
// its debug lines call a row.
enum class ProgrammeRows {
    progress,    // one row per player and event: UNIQUE(playerId, eventType)
    attempts,    // one row per attempt, of a scoring session: `sessionId`
    certificates // one row per certificate, of every programme
};

// What updating a progress row writes to the debug console at each turn; an empty text writes
// no line.
struct ProgressUpdateLines
{
    QString updated; // %1: the number of rows changed
    std::function<QStringList(const QString &playerId, const QString &eventType)> notFound;
    QStringList creating;
    QString created;
};

struct ProgrammeTable
{
    QString programme; // as the debug lines call the programme: "TX Spread"
    ProgrammeRows rows = ProgrammeRows::attempts;
    DatabaseSchema::Table layout; // the record's columns, then the constraints of its rows
    ProgressUpdateLines updateLines;

    // A table of `Record`s: its columns from the record's description.
    template<typename Record>
    static ProgrammeTable of(const char *programme, const char *name)
    {
        return describe(programme, Record::kRows, name, Record::columns().layout());
    }

    const QString &name() const { return layout.name; }
    // As the debug lines call one row: "TX Spread progress", "TX Spread session", "certificate".
    QString rowName() const;

private:
    static ProgrammeTable describe(const char *programme, ProgrammeRows rows, const char *name,
                                   QList<DatabaseSchema::Column> columns);
};

// The programme tables as the programmes add them. Each table comes with the schema version whose
// migration created it: a new file creates the tables in the order of those versions, and tables
// of one version in the order they were added.
class ProgrammeTableList
{
public:
    void add(int sinceVersion, const ProgrammeTable &table);
    QList<const ProgrammeTable *> inCreationOrder() const;

private:
    struct Added
    {
        int sinceVersion;
        const ProgrammeTable *table;
    };
    QList<Added> m_added;
};

// Every programme table, in the order a new file creates them.
const QList<const ProgrammeTable *> &programmeTables();
// The tables whose rows are `rows`, in the same order.
QList<const ProgrammeTable *> programmeTables(ProgrammeRows rows);

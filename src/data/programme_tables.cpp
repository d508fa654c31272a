/*
 * Builds the descriptions of the programme tables and keeps the one list of them that the program
 * shares. A description joins a record's columns with the constraints that follow from the kind of
 * its rows. The first call of programmeTables() has every programme add its tables, sorts them by
 * schema version and keeps the result. The list holds pointers, so each table added must live
 * until the program ends.
 */
#include "data/programme_tables.h"

#include <algorithm>

// Calls the function of every programme's records that adds its tables; made when the build is
// configured from the records' `.cmake` files (the data library's CMakeLists.txt).
void addAllProgrammeTables(ProgrammeTableList &tables);

namespace {

// Every row belongs to a player; attempts to a scoring session as well; a player has one progress
// row per event.
QStringList constraintsOf(ProgrammeRows rows)
{
    using DatabaseSchema::cascadingForeignKey;
    // The UNIQUE pair is what holds a player to one progress row per event. Certificates take only
    // the player key, from the return after the switch.
    switch (rows) {
    case ProgrammeRows::progress:
        return {cascadingForeignKey("playerId", "players"), QStringLiteral("UNIQUE(playerId, eventType)")};
    case ProgrammeRows::attempts:
        return {cascadingForeignKey("sessionId", "sessions"), cascadingForeignKey("playerId", "players")};
    case ProgrammeRows::certificates:
        break;
    }
    return {cascadingForeignKey("playerId", "players")};
}

} // namespace

ProgrammeTable ProgrammeTable::describe(const char *programme, ProgrammeRows rows, const char *name,
                                        QList<DatabaseSchema::Column> columns)
{
    ProgrammeTable table;
    table.programme = QString::fromUtf8(programme);
    table.rows = rows;
    table.layout = {QString::fromLatin1(name), std::move(columns), constraintsOf(rows)};
    if (rows == ProgrammeRows::progress) {
        // The lambda outlives this call and the table is returned by value, so it captures its own
        // copy of the programme's name.
        const QString what = table.programme;
        table.updateLines.notFound = [what](const QString &, const QString &) {
            return QStringList{QStringLiteral("%1 progress UPDATE returned 0 rows - inserting instead").arg(what)};
        };
        table.updateLines.created = QStringLiteral("Created new %1 progress row").arg(what);
    }
    return table;
}

QString ProgrammeTable::rowName() const
{
    // Certificates of all programmes share a table, so their row name leaves the programme out.
    switch (rows) {
    case ProgrammeRows::progress:
        return programme + QStringLiteral(" progress");
    case ProgrammeRows::attempts:
        return programme + QStringLiteral(" session");
    case ProgrammeRows::certificates:
        break;
    }
    return QStringLiteral("certificate");
}

void ProgrammeTableList::add(int sinceVersion, const ProgrammeTable &table)
{
    m_added.append({sinceVersion, &table});
}

QList<const ProgrammeTable *> ProgrammeTableList::inCreationOrder() const
{
    QList<Added> ordered = m_added;
    // The sort must be stable to keep the order of adding within a version: A of version 5, B of 3
    // and C of 5 come out as B, A, C.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Added &a, const Added &b) { return a.sinceVersion < b.sinceVersion; });
    QList<const ProgrammeTable *> tables;
    for (const Added &added : ordered)
        tables << added.table;
    return tables;
}

const QList<const ProgrammeTable *> &programmeTables()
{
    // Filled once, on first use. An adder must not call programmeTables() itself, since
    // re-entering the initialisation of a function's static is undefined behaviour.
    static const QList<const ProgrammeTable *> tables = [] {
        ProgrammeTableList list;
        addAllProgrammeTables(list);
        return list.inCreationOrder();
    }();
    return tables;
}

QList<const ProgrammeTable *> programmeTables(ProgrammeRows rows)
{
    QList<const ProgrammeTable *> tables;
    for (const ProgrammeTable *table : programmeTables()) {
        if (table->rows == rows)
            tables << table;
    }
    return tables;
}

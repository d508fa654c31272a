#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class SqliteDb;

// What a rebuild from a damaged database file kept and what it lost.
struct SalvageReport
{
    // Rows copied into the new file, per table.
    QHash<QString, int> copied;
    // Rows known to be lost: unreadable rows, rows that did not fit the new file, and the row ids
    // skipped over a damaged page.
    int lost = 0;
    // Tables that lost rows that could not be counted (their damaged part runs to the end and
    // nothing else tells how many rows it held).
    QStringList uncountedLoss;
    // No core table could be read at all; the new file starts empty.
    bool nothingReadable = false;
    // Where the damaged original is kept.
    QString originalKeptAt;

    int copiedRows(const QString &table) const { return copied.value(table); }
};

// Recovery of a database file that fails its integrity check.
namespace DatabaseSalvage {

// The tables whose rows are the user's players and sessions; a file none of them can be read
// from starts empty.
const QStringList &coreTables();

// Rebuilds every index from its table (what repairs index damage without loss) and checks the
// file again. True when the check then passes.
bool reindex(SqliteDb &db);

// Copies every row of `source` that can still be read into `target` (a new file at the current
// layout), table by table and row by row, in one transaction. A damaged page costs only its own
// rows: reading resumes at the first readable row after it. Never throws for damage in `source`.
SalvageReport copyReadableRows(SqliteDb &source, SqliteDb &target);

} // namespace DatabaseSalvage

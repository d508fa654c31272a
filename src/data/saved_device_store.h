#pragma once

#include "data/sqlite_db.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DatabaseWorker;

// The statements of the `saved_devices` table: rows in, rows out, every value bound. It knows
// nothing of what a saved target means; the repository above it reads and builds the rows. Every
// call runs on the database worker and raises the database's error to the caller.
class SavedDeviceStore
{
public:
    // The row lists the repository reads, each in its own order.
    enum class Listing {
        all,       // last_connected descending (never connected last), then name ascending
        recent,    // last_connected later than the given text, descending, at most 10
        favorites, // is_favorite = 1, last_connected descending
        defaults,  // is_default = 1, last_connected descending
    };
    enum class Flag { favorite, isDefault };

    static constexpr int kRecentLimit = 10;

    explicit SavedDeviceStore(DatabaseWorker &database);

    // `since`: the ISO-8601 local text the recent listing compares with; unused by the others.
    QCoro::Task<QList<SqlRow>> rows(Listing listing, QString since = QString());
    // The first row with the address (no ordering), or none.
    QCoro::Task<std::optional<SqlRow>> rowByIp(QString ipAddress);
    QCoro::Task<std::optional<SqlRow>> rowById(QString id);
    // Writes the flag of the row with `id` alone; the number of rows changed.
    QCoro::Task<int> setFlag(QString id, Flag flag, bool value);
    // The number of rows deleted.
    QCoro::Task<int> deleteById(QString id);
    // Every address held by more than one row.
    QCoro::Task<QStringList> duplicatedIps();
    // The rows of one address, most connected first, then newest first.
    QCoro::Task<QList<SqlRow>> rowsOfIpMostConnectedFirst(QString ipAddress);

    // Decides the row to write for the address at `index` from the row stored for it (none when
    // there is none). Runs on the database worker, so it must touch nothing but what it holds.
    // An address it throws for is skipped with a log line.
    using Merge = std::function<SqlRow(const std::optional<SqlRow> &stored, qsizetype index)>;
    // For each address, in order and in one transaction: reads the stored row of the address,
    // lets `merge` decide, then updates that row by the stored id or inserts a new one. Gives the
    // rows written. Look-up and write are never apart, so two saves of one address cannot both
    // insert.
    QCoro::Task<QList<SqlRow>> mergeByIp(QStringList addresses, Merge merge);

private:
    DatabaseWorker &m_database;
};

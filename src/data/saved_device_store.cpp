/*
 * Reads, flags, deletes and merges the rows of saved_devices, handing them over as plain SqlRow
 * values. Each operation packs its SQL into a lambda, gives it to the database worker and awaits
 * the result. The lambdas own copies of their arguments and so do not depend on the caller's
 * variables. Merging runs as one transaction and leaves the content of each row to the caller's
 * function.
 */
#include "data/saved_device_store.h"

#include "data/database_worker.h"
#include "data/log_category.h"
#include "data/store_support.h"

namespace {

const QString kTable = QStringLiteral("saved_devices");

QString listingSql(SavedDeviceStore::Listing listing)
{
    // Only the recent listing has a placeholder, for the time it starts from. The comparison is
    // strict, so a device last connected exactly at that time is left out.
    switch (listing) {
    case SavedDeviceStore::Listing::all:
        return QStringLiteral("SELECT * FROM saved_devices ORDER BY last_connected DESC, name ASC");
    case SavedDeviceStore::Listing::recent:
        return QStringLiteral("SELECT * FROM saved_devices WHERE last_connected > ? "
                              "ORDER BY last_connected DESC LIMIT %1").arg(SavedDeviceStore::kRecentLimit);
    case SavedDeviceStore::Listing::favorites:
        return QStringLiteral("SELECT * FROM saved_devices WHERE is_favorite = 1 ORDER BY last_connected DESC");
    case SavedDeviceStore::Listing::defaults:
        return QStringLiteral("SELECT * FROM saved_devices WHERE is_default = 1 ORDER BY last_connected DESC");
    }
    return {};
}

std::optional<SqlRow> firstRow(const QList<SqlRow> &rows)
{
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

} // namespace

SavedDeviceStore::SavedDeviceStore(DatabaseWorker &database) : m_database(database) {}

QCoro::Task<QList<SqlRow>> SavedDeviceStore::rows(Listing listing, QString since)
{
    auto pending = m_database.run([listing, since](SqliteDb &db) {
        // The number of bound values must match the placeholders, so since is passed for the
        // recent listing and ignored for the others.
        if (listing == Listing::recent)
            return db.query(listingSql(listing), {since});
        return db.query(listingSql(listing));
    });
    co_return co_await std::move(pending);
}

QCoro::Task<std::optional<SqlRow>> SavedDeviceStore::rowByIp(QString ipAddress)
{
    // With no ORDER BY, which of several rows sharing the address comes back is not fixed;
    // rowsOfIpMostConnectedFirst gives them all in a set order.
    auto pending = m_database.run([ipAddress](SqliteDb &db) {
        return firstRow(db.query(QStringLiteral("SELECT * FROM saved_devices WHERE ip_address = ? LIMIT 1"), {ipAddress}));
    });
    co_return co_await std::move(pending);
}

QCoro::Task<std::optional<SqlRow>> SavedDeviceStore::rowById(QString id)
{
    auto pending = m_database.run([id](SqliteDb &db) {
        return firstRow(db.query(QStringLiteral("SELECT * FROM saved_devices WHERE id = ?"), {id}));
    });
    co_return co_await std::move(pending);
}

QCoro::Task<int> SavedDeviceStore::setFlag(QString id, Flag flag, bool value)
{
    // A column name cannot be bound as a value, so it is chosen from two fixed texts. The flag is
    // stored as 1 or 0, which the favorites and defaults listings compare with 1. Only the row
    // with this id changes: setting a default does not clear another one.
    const QString column = flag == Flag::favorite ? QStringLiteral("is_favorite") : QStringLiteral("is_default");
    auto pending = m_database.run([id, column, value](SqliteDb &db) {
        return db.update(kTable, {{column, value ? 1 : 0}}, QStringLiteral("id = ?"), {id});
    });
    co_return co_await std::move(pending);
}

QCoro::Task<int> SavedDeviceStore::deleteById(QString id)
{
    auto pending = m_database.run([id](SqliteDb &db) {
        return db.execute(QStringLiteral("DELETE FROM saved_devices WHERE id = ?"), {id});
    });
    co_return co_await std::move(pending);
}

QCoro::Task<QStringList> SavedDeviceStore::duplicatedIps()
{
    auto pending = m_database.run([](SqliteDb &db) {
        QStringList addresses;
        // Rows with addresses A, A, B give A, once.
        const auto found = db.query(QStringLiteral(
            "SELECT ip_address FROM saved_devices GROUP BY ip_address HAVING COUNT(*) > 1"));
        for (const SqlRow &row : found)
            addresses << row.value(QStringLiteral("ip_address")).toString();
        return addresses;
    });
    co_return co_await std::move(pending);
}

QCoro::Task<QList<SqlRow>> SavedDeviceStore::rowsOfIpMostConnectedFirst(QString ipAddress)
{
    // Equal counts are settled by the later created_at: counts 7 (older), 3 and 7 (newer) come out
    // as newer 7, older 7, 3.
    auto pending = m_database.run([ipAddress](SqliteDb &db) {
        return db.query(QStringLiteral("SELECT * FROM saved_devices WHERE ip_address = ? "
                                       "ORDER BY connection_count DESC, created_at DESC"),
                        {ipAddress});
    });
    co_return co_await std::move(pending);
}

QCoro::Task<QList<SqlRow>> SavedDeviceStore::mergeByIp(QStringList addresses, Merge merge)
{
    // The immediate mode takes SQLite's write lock at the start, so no other connection can change
    // a row between its lookup and its write. The merge function is called while that lock is
    // held.
    auto pending = m_database.runTransaction(
        [addresses = std::move(addresses), merge = std::move(merge)](SqliteDb &db) {
            QList<SqlRow> written;
            for (qsizetype index = 0; index < addresses.size(); ++index) {
                // The lookup sees what earlier turns wrote, so an address listed twice can find
                // the row its first turn inserted and update it.
                const QString &address = addresses[index];
                const auto stored = firstRow(db.query(
                    QStringLiteral("SELECT * FROM saved_devices WHERE ip_address = ? LIMIT 1"), {address}));
                SqlRow row;
                // A failure to build the row skips this address alone. The lookup and the writes
                // stand outside the try, so their exceptions leave the lambda.
                try {
                    row = StoreSupport::layoutColumnsOnly(kTable, merge(stored, index));
                } catch (const std::exception &e) {
                    qCWarning(lcData).noquote() << QStringLiteral("Saved target %1 not written: %2")
                                                       .arg(address, StoreSupport::errorText(e));
                    continue;
                }
                // The id comes from the stored row, not the merged one, so the row updated is the
                // one that was found.
                if (stored)
                    db.update(kTable, row, QStringLiteral("id = ?"), {stored->value(QStringLiteral("id"))});
                else
                    db.insert(kTable, row);
                // Skipped addresses add nothing, so positions in the result need not match those
                // in addresses.
                written.append(row);
            }
            return written;
        },
        TransactionMode::immediate);
    co_return co_await std::move(pending);
}

/*
 * Offers saved targets to the rest of the program as coroutines over the store, converting between
 * rows and SavedDevice values. Reads pass through `readableRows`, which leaves out rows that do
 * not convert. Saves hand the store a merge callback, which receives the stored row of an address,
 * if there is one, and returns the row to write, so the choice between new and existing is made
 * there. Most methods log a failure and return an empty or negative result, but `upsertDevice` and
 * `saveFromConnection` let it reach the caller. The store and clock are held by reference and must
 * outlive the repository and its running tasks.
 */
#include "discovery/saved_device_repository.h"

#include "core/clock.h"
#include "core/text_format.h"
#include "data/record_format_error.h"
#include "data/saved_device_store.h"
#include "data/store_support.h"
#include "discovery/log_category.h"

#include <QUuid>

namespace {

using Listing = SavedDeviceStore::Listing;

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString errorText(const std::exception &error)
{
    return StoreSupport::errorText(error);
}

void repositoryLogLine(const QString &line)
{
    qCInfo(lcDiscovery).noquote() << QStringLiteral("[SavedDeviceRepo] ") + line;
}

// The rows that can be read; each one that cannot is reported and left out.
QList<SavedDevice> readableRows(const QList<SqlRow> &rows)
{
    QList<SavedDevice> devices;
    devices.reserve(rows.size());
    for (const SqlRow &row : rows) {
        // The try sits inside the loop so that one bad row does not cost the rows after it.
        try {
            devices.append(SavedDevice::fromMap(row));
        } catch (const std::exception &e) {
            qCWarning(lcDiscovery).noquote()
                << QStringLiteral("[SavedDeviceRepo] Skipping unreadable saved target %1: %2")
                       .arg(StoreSupport::rowText(row), errorText(e));
        }
    }
    return devices;
}

// Goes through the list reader to get the same logging. An unreadable row therefore looks to the
// caller just like a missing one.
std::optional<SavedDevice> readableRow(const std::optional<SqlRow> &row)
{
    if (!row)
        return std::nullopt;
    const QList<SavedDevice> devices = readableRows({*row});
    return devices.isEmpty() ? std::nullopt : std::optional<SavedDevice>(devices.first());
}

// The device as given, with the stored row's id, created time and favourite flag.
SqlRow upsertRow(const std::optional<SqlRow> &stored, SavedDevice device)
{
    // Only these three fields come from the stored row. The rest, including the default flag and
    // connection count, is taken from the caller's device.
    if (stored) {
        const SavedDevice kept = SavedDevice::fromMap(*stored);
        device.id = kept.id;
        device.createdAt = kept.createdAt;
        device.isFavorite = kept.isFavorite;
    } else if (device.id.isEmpty()) {
        // An id chosen by the caller is kept for a new row; only an empty one is replaced.
        device.id = newId();
    }
    return device.toMap();
}

// The row a find gives: a new row, or the stored one with what the find knows that is not empty.
SavedDevice discoveryRow(const std::optional<SqlRow> &stored, const SavedDeviceRepository::Discovery &find,
                         const QDateTime &now)
{
    const bool hasName = find.name && !find.name->isEmpty();
    if (!stored) {
        SavedDevice device;
        device.id = newId();
        // The fallback counts only when the find carries no name at all. A name that is present
        // but empty gives the unknown-target name, even if a fallback was supplied.
        device.name = hasName ? *find.name
                      : !find.name && !find.fallbackName.isEmpty() ? find.fallbackName
                                                                   : QString::fromLatin1(SavedDevice::kUnknownName);
        device.ipAddress = find.address;
        device.port = find.port;
        device.model = find.model;
        device.lastNetworkMode = find.networkMode;
        // Being found is not a connection, so the last connection stays empty and the count stays
        // 0.
        device.createdAt = now;
        if (find.firmwareNumber)
            device.firmwareVersion = formatFirmwareVersion(*find.firmwareNumber);
        return device;
    }
    // Address, port, id, flags, creation time and connection history stay as stored. The fallback
    // name is not consulted either, so it cannot replace a name already saved.
    SavedDevice device = SavedDevice::fromMap(*stored);
    if (hasName)
        device.name = *find.name;
    if (find.model)
        device.model = find.model;
    if (find.networkMode)
        device.lastNetworkMode = find.networkMode;
    if (find.firmwareNumber)
        device.firmwareVersion = formatFirmwareVersion(*find.firmwareNumber);
    return device;
}

} // namespace

SavedDeviceRepository::SavedDeviceRepository(SavedDeviceStore &store, Clock &clock) : m_store(store), m_clock(clock) {}

// Shared body of the listing getters, which pass the listing as an int and return this task
// directly. `errorLine` is read after a suspension, so it must point to text that lives long
// enough, as their string literals do.
QCoro::Task<QList<SavedDevice>> SavedDeviceRepository::readList(int listing, const char *errorLine)
{
    try {
        // 604800 seconds is 7 days (7 × 86400). The time is written in the same form that `toMap`
        // gives its dates, and is passed for every listing.
        const QString since = isoLocalText(m_clock.now().addSecs(-604800));
        auto pending = m_store.rows(Listing(listing), since);
        // A failure in the store's task is rethrown at the `co_await`, so the await has to stay
        // inside the try.
        co_return readableRows(co_await std::move(pending));
    } catch (const std::exception &e) {
        // The caller gets an empty list here too; only the log tells a failure from a table with
        // no matching rows.
        repositoryLogLine(QString::fromLatin1(errorLine) + errorText(e));
        co_return {};
    }
}

QCoro::Task<QList<SavedDevice>> SavedDeviceRepository::getAllDevices()
{
    return readList(int(Listing::all), "Error loading devices: ");
}

QCoro::Task<QList<SavedDevice>> SavedDeviceRepository::getRecentDevices()
{
    return readList(int(Listing::recent), "Error loading recent devices: ");
}

QCoro::Task<QList<SavedDevice>> SavedDeviceRepository::getFavoriteDevices()
{
    return readList(int(Listing::favorites), "Error loading favorites: ");
}

QCoro::Task<QList<SavedDevice>> SavedDeviceRepository::getDefaultDevices()
{
    return readList(int(Listing::defaults), "Error getting default devices: ");
}

// The address is taken by value so that the coroutine owns its copy while suspended; a reference
// could dangle once the caller moves on. The other coroutines here take their text the same way.
QCoro::Task<std::optional<SavedDevice>> SavedDeviceRepository::getDeviceByIp(QString address)
{
    try {
        auto pending = m_store.rowByIp(address);
        co_return readableRow(co_await std::move(pending));
    } catch (const std::exception &e) {
        repositoryLogLine(QStringLiteral("Error finding device by IP: ") + errorText(e));
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<SavedDevice>> SavedDeviceRepository::getDeviceById(QString id)
{
    try {
        auto pending = m_store.rowById(id);
        co_return readableRow(co_await std::move(pending));
    } catch (const std::exception &e) {
        repositoryLogLine(QStringLiteral("Error finding device by ID: ") + errorText(e));
        co_return std::nullopt;
    }
}

QCoro::Task<SavedDevice> SavedDeviceRepository::upsertDevice(SavedDevice device)
{
    try {
        // The callback holds its own copy of the device, so it does not depend on when the store
        // runs it. One address is passed, so the index is not needed.
        auto pending = m_store.mergeByIp({device.ipAddress}, [device](const std::optional<SqlRow> &stored, qsizetype) {
            return upsertRow(stored, device);
        });
        const QList<SqlRow> written = co_await std::move(pending);
        if (written.isEmpty())
            throw RecordFormatError("the stored row of the address cannot be read");
        // The result is read from the written row, not from the argument, so it carries the id,
        // creation time and favourite flag that the merge kept.
        const SavedDevice saved = SavedDevice::fromMap(written.first());
        repositoryLogLine(QStringLiteral("Saved device: %1 (%2)").arg(saved.name, saved.ipAddress));
        co_return saved;
    } catch (const std::exception &e) {
        repositoryLogLine(QStringLiteral("Error upserting device: ") + errorText(e));
        // Logged and passed on: callers must be ready for an exception, unlike with the discovery
        // saves below.
        throw;
    }
}

// A batch of one. None means that the write failed or gave no readable row.
QCoro::Task<std::optional<SavedDevice>> SavedDeviceRepository::saveFromDiscovery(Discovery find)
{
    auto pending = saveFromDiscoveries({find});
    const QList<SavedDevice> written = co_await std::move(pending);
    co_return written.isEmpty() ? std::nullopt : std::optional<SavedDevice>(written.first());
}

QCoro::Task<QList<SavedDevice>> SavedDeviceRepository::saveFromDiscoveries(QList<Discovery> finds)
{
    try {
        // `addresses` runs parallel to `finds`: the merge uses the store's index to pick the find,
        // so no entry may be skipped or reordered here.
        QStringList addresses;
        for (const Discovery &find : finds)
            addresses << find.address;
        // Read once, so all rows created by this batch share one creation time.
        const QDateTime now = m_clock.now();
        auto merge = [finds, now](const std::optional<SqlRow> &stored, qsizetype index) {
            return discoveryRow(stored, finds.at(index), now).toMap();
        };
        auto pending = m_store.mergeByIp(addresses, merge);
        co_return readableRows(co_await std::move(pending));
    } catch (const std::exception &e) {
        // A failure is only logged and yields an empty list, so the caller sees it as nothing
        // saved.
        repositoryLogLine(QStringLiteral("Error saving discovered device: ") + errorText(e));
        co_return {};
    }
}

// There is no try here: a store or format error goes straight to the caller, without a log line
// from this method.
QCoro::Task<SavedDevice> SavedDeviceRepository::saveFromConnection(DeviceInfo info, QString address, int port)
{
    const QDateTime now = m_clock.now();
    auto merge = [info, address, port, now](const std::optional<SqlRow> &stored, qsizetype) {
        // A known address counts one more connection on its stored row. `address` and `port` are
        // used only for a new row, so a known target keeps its stored port.
        if (stored)
            return SavedDevice::fromMap(*stored).updateFromConnection(info, now).toMap();
        return SavedDevice::fromDeviceInfo(info, newId(), address, port, now).toMap();
    };
    auto pending = m_store.mergeByIp({address}, merge);
    const QList<SqlRow> written = co_await std::move(pending);
    if (written.isEmpty())
        throw RecordFormatError("the stored row of the address cannot be read");
    co_return SavedDevice::fromMap(written.first());
}

// Gives the flag's new value, or nullopt on failure. False has two meanings: the flag is now off,
// or no row has this id.
QCoro::Task<std::optional<bool>> SavedDeviceRepository::toggle(QString id, int flag, const char *label,
                                                              const char *errorLine)
{
    try {
        auto lookup = m_store.rowById(id);
        const std::optional<SqlRow> row = co_await std::move(lookup);
        if (!row)
            co_return false;
        // An unreadable row throws here, before anything is written, and ends as nullopt.
        const SavedDevice device = SavedDevice::fromMap(*row);
        const auto which = SavedDeviceStore::Flag(flag);
        // The new value is the opposite of the stored one: a favourite read as true is written as
        // false.
        const bool value = !(which == SavedDeviceStore::Flag::favorite ? device.isFavorite : device.isDefault);
        auto write = m_store.setFlag(id, which, value);
        co_await std::move(write);
        // Logged only once the awaited write has ended without an error.
        repositoryLogLine(QStringLiteral("Toggled %1 for %2: %3").arg(QLatin1String(label), id, value ? "true" : "false"));
        co_return value;
    } catch (const std::exception &e) {
        repositoryLogLine(QString::fromLatin1(errorLine) + errorText(e));
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<bool>> SavedDeviceRepository::toggleFavorite(QString id)
{
    return toggle(id, int(SavedDeviceStore::Flag::favorite), "favorite", "Error toggling favorite: ");
}

QCoro::Task<std::optional<bool>> SavedDeviceRepository::toggleDefaultDevice(QString id)
{
    return toggle(id, int(SavedDeviceStore::Flag::isDefault), "default", "Error toggling default device: ");
}

QCoro::Task<bool> SavedDeviceRepository::deleteDevice(QString id)
{
    try {
        auto pending = m_store.deleteById(id);
        const int count = co_await std::move(pending);
        repositoryLogLine(QStringLiteral("Deleted device: %1 (count: %2)").arg(id).arg(count));
        // False covers both an id that matched no row and, through the catch below, a failed
        // delete.
        co_return count > 0;
    } catch (const std::exception &e) {
        repositoryLogLine(QStringLiteral("Error deleting device: ") + errorText(e));
        co_return false;
    }
}

// Keeps one row for each duplicated address and returns how many were removed; 0 can also mean
// that an error stopped the run.
QCoro::Task<int> SavedDeviceRepository::cleanupDuplicates()
{
    try {
        auto find = m_store.duplicatedIps();
        const QStringList addresses = co_await std::move(find);
        if (addresses.isEmpty()) {
            repositoryLogLine(QStringLiteral("No duplicates found"));
            co_return 0;
        }
        int removed = 0;
        for (const QString &address : addresses) {
            // The order matters: the first row is the one that survives, so the store must put the
            // most connected one there.
            auto read = m_store.rowsOfIpMostConnectedFirst(address);
            const QList<SqlRow> rows = co_await std::move(read);
            // Starts at 1 to spare the first row. With three rows for an address, the second and
            // third are deleted and `removed` grows by 2.
            for (qsizetype i = 1; i < rows.size(); ++i) {
                // The id is taken from the raw row without `fromMap`, so a duplicate with, say, a
                // bad port can still be removed.
                const QString id = rows[i].value(QStringLiteral("id")).toString();
                auto remove = m_store.deleteById(id);
                removed += co_await std::move(remove);
                repositoryLogLine(QStringLiteral("Removed duplicate device: %1 (id: %2)").arg(address, id));
            }
        }
        repositoryLogLine(QStringLiteral("Cleaned up %1 duplicate devices").arg(removed));
        co_return removed;
    } catch (const std::exception &e) {
        repositoryLogLine(QStringLiteral("Error cleaning up duplicates: ") + errorText(e));
        co_return 0;
    }
}

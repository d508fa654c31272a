#pragma once

#include "discovery/saved_device.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class Clock;
class SavedDeviceStore;

// The saved targets: every target found or connected, with the user's favourite and default
// flags. Made once by the composition root over the database's saved-target store. Reads skip a
// row that cannot be read (with a log line) and give the others; see each operation for errors.
class SavedDeviceRepository
{
public:
    SavedDeviceRepository(SavedDeviceStore &store, Clock &clock);

    QCoro::Task<QList<SavedDevice>> getAllDevices();
    // Connected within the last 7 days, newest first, at most 10.
    QCoro::Task<QList<SavedDevice>> getRecentDevices();
    QCoro::Task<QList<SavedDevice>> getFavoriteDevices();
    QCoro::Task<QList<SavedDevice>> getDefaultDevices();
    QCoro::Task<std::optional<SavedDevice>> getDeviceByIp(QString address);
    QCoro::Task<std::optional<SavedDevice>> getDeviceById(QString id);

    // Inserts the device, or updates the row of its address keeping that row's id, created time
    // and favourite flag. Raises the database's error.
    QCoro::Task<SavedDevice> upsertDevice(SavedDevice device);

    // What one scan find tells about a target.
    struct Discovery
    {
        QString address;
        std::optional<TargetModel> model;
        // The target's own name; none or empty keeps a stored name.
        std::optional<QString> name;
        std::optional<NetworkMode> networkMode;
        int port = SavedDevice::kDefaultPort;
        std::optional<int> firmwareNumber;
        // The name of a new row when the find has no name of its own (the lane name); it never
        // replaces a stored name.
        QString fallbackName;
    };
    // Adds or updates the row of one find; none when the save failed.
    QCoro::Task<std::optional<SavedDevice>> saveFromDiscovery(Discovery find);
    // The same for many finds in one transaction on the database worker; the rows written, empty
    // when the save failed.
    QCoro::Task<QList<SavedDevice>> saveFromDiscoveries(QList<Discovery> finds);

    // One more connection of the target at `address`. Raises the database's error.
    QCoro::Task<SavedDevice> saveFromConnection(DeviceInfo info, QString address, int port);

    // The new flag. A failure is no "off": it gives none, and so does an unknown id.
    QCoro::Task<std::optional<bool>> toggleFavorite(QString id);
    QCoro::Task<std::optional<bool>> toggleDefaultDevice(QString id);
    QCoro::Task<bool> deleteDevice(QString id);
    // Keeps one row per address (the most connected, then the newest); the number removed.
    QCoro::Task<int> cleanupDuplicates();

private:
    QCoro::Task<QList<SavedDevice>> readList(int listing, const char *errorLine);
    QCoro::Task<std::optional<bool>> toggle(QString id, int flag, const char *label, const char *errorLine);

    SavedDeviceStore &m_store;
    Clock &m_clock;
};

#pragma once

#include "data/sqlite_db.h"
#include "link/device_info.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One saved target: a row of the `saved_devices` table. A value; equal by id.
struct SavedDevice
{
    static constexpr int kDefaultPort = 10901;
    static inline const char *kUnknownName = "Unknown Target";

    QString id;
    QString name;
    QString ipAddress;
    int port = kDefaultPort;
    std::optional<TargetModel> model;
    std::optional<NetworkMode> lastNetworkMode;
    std::optional<QDateTime> lastConnected;
    QDateTime createdAt;
    int connectionCount = 0;
    bool isFavorite = false;
    bool isDefault = false;
    std::optional<QString> firmwareVersion;
    std::optional<QString> serialNumber;

    bool operator==(const SavedDevice &other) const { return id == other.id; }

    // The thirteen columns in their stored forms.
    SqlRow toMap() const;
    // Reads a row; throws RecordFormatError for an id, name, address or created_at that cannot be
    // read, and for a port, count or flag that is no integer.
    static SavedDevice fromMap(const SqlRow &row);

    // The row of a first connection to `address`.
    static SavedDevice fromDeviceInfo(const DeviceInfo &info, const QString &id, const QString &address, int port,
                                      const QDateTime &now);
    // This row after one more connection.
    SavedDevice updateFromConnection(const DeviceInfo &info, const QDateTime &now) const;

    // "Never", "Just now", "5m ago", "3h ago", "2d ago", else "5/3/2024".
    QString lastConnectedDisplay(const QDateTime &now) const;
    // "SavedDevice(id: .., name: .., ip: .., model: .., mode: ..)".
    QString toString() const;
};

inline size_t qHash(const SavedDevice &device, size_t seed = 0) { return qHash(device.id, seed); }

// "v1.0.9" from firmware number 109.
QString formatFirmwareVersion(int number);

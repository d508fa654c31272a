/*
 * Turns a saved target into its stored row and back, and builds or updates one from what a
 * connection reports. `toMap` and `fromMap` are mirror images: the file-local name functions serve
 * both directions, so column keys and enum names must stay the same on both sides. Columns a
 * target cannot do without make `fromMap` throw, while several optional ones are simply left
 * empty. `fromDeviceInfo` and `updateFromConnection` only return new values; storing them is up to
 * the caller.
 */
#include "discovery/saved_device.h"

#include "core/text_format.h"
#include "data/record_format_error.h"

namespace {

// These strings are the stored form. `fromMap` compares against them, so after renaming one, rows
// already written with the old name read back with no model.
QString modelName(TargetModel model)
{
    switch (model) {
    case TargetModel::legacy: return QStringLiteral("legacy");
    case TargetModel::model1: return QStringLiteral("model1");
    case TargetModel::model2: return QStringLiteral("model2");
    case TargetModel::model3: return QStringLiteral("model3");
    }
    // Reached only by a value outside the enumerators above.
    return {};
}

QString modeName(NetworkMode mode)
{
    switch (mode) {
    case NetworkMode::direct: return QStringLiteral("direct");
    case NetworkMode::range: return QStringLiteral("range");
    case NetworkMode::lan: return QStringLiteral("lan");
    }
    return {};
}

// Finds the enumerator by running the writer's own `nameOf` over the candidates, so reading needs
// no second table. Text that matches none, such as "model9", gives nullopt and does not fail the
// row.
template<typename Enum>
std::optional<Enum> enumByName(const QVariant &value, std::initializer_list<Enum> values, QString (*nameOf)(Enum))
{
    if (value.isNull())
        return std::nullopt;
    const QString text = value.toString();
    for (Enum candidate : values) {
        if (nameOf(candidate) == text)
            return candidate;
    }
    return std::nullopt;
}

// None becomes an invalid QVariant, which `optionalTextColumn` reads back as none.
QVariant optionalText(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

// The type is checked first because `toString` would quietly turn a number into text. Empty text
// passes.
QString requiredText(const SqlRow &row, const char *column)
{
    const QVariant value = row.value(QLatin1String(column));
    if (value.typeId() != QMetaType::QString)
        throw RecordFormatError(std::string(column) + " is not text");
    return value.toString();
}

// An integer column; `fallback` for NULL. Anything but an integer fails the read.
qint64 integerColumn(const SqlRow &row, const char *column, qint64 fallback)
{
    const QVariant value = row.value(QLatin1String(column));
    if (value.isNull())
        return fallback;
    // Int is accepted beside LongLong because `toMap` puts plain ints in the row, so its result
    // can be read back directly.
    if (value.typeId() != QMetaType::LongLong && value.typeId() != QMetaType::Int)
        throw RecordFormatError(std::string(column) + " is not an integer");
    return value.toLongLong();
}

// More lenient than `requiredText`: a non-null value of another type is converted where possible,
// not refused.
std::optional<QString> optionalTextColumn(const SqlRow &row, const char *column)
{
    const QVariant value = row.value(QLatin1String(column));
    if (value.isNull())
        return std::nullopt;
    return value.toString();
}

} // namespace

QString formatFirmwareVersion(int number)
{
    // The link's text of a firmware number, so both show one number the same way.
    DeviceInfo info;
    info.firmwareNumber = number;
    return info.formattedVersion();
}

// The keys must match those read in `fromMap`. Flags are stored as 1 or 0, and an empty optional
// as a null value.
SqlRow SavedDevice::toMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("ip_address"), ipAddress},
        {QStringLiteral("port"), port},
        {QStringLiteral("model"), model ? QVariant(modelName(*model)) : QVariant()},
        {QStringLiteral("last_network_mode"), lastNetworkMode ? QVariant(modeName(*lastNetworkMode)) : QVariant()},
        {QStringLiteral("last_connected"), lastConnected ? QVariant(isoLocalText(*lastConnected)) : QVariant()},
        {QStringLiteral("created_at"), isoLocalText(createdAt)},
        {QStringLiteral("connection_count"), connectionCount},
        {QStringLiteral("is_favorite"), isFavorite ? 1 : 0},
        {QStringLiteral("is_default"), isDefault ? 1 : 0},
        {QStringLiteral("firmware_version"), optionalText(firmwareVersion)},
        {QStringLiteral("serial_number"), optionalText(serialNumber)},
    };
}

SavedDevice SavedDevice::fromMap(const SqlRow &row)
{
    SavedDevice device;
    device.id = requiredText(row, "id");
    device.name = requiredText(row, "name");
    device.ipAddress = requiredText(row, "ip_address");
    const qint64 port = integerColumn(row, "port", kDefaultPort);
    // Checked while still 64 bits wide. Narrowed first, 4294978197 (2^32 + 10901) would pass as
    // port 10901.
    if (port < 1 || port > 65535)
        throw RecordFormatError("port is not 1 to 65535");
    device.port = int(port);
    // Only the listed enumerators are tried, so a new one must be added here as well as in
    // `modelName`; the mode list below works the same way.
    device.model = enumByName(row.value(QStringLiteral("model")),
                              {TargetModel::legacy, TargetModel::model1, TargetModel::model2, TargetModel::model3},
                              modelName);
    device.lastNetworkMode = enumByName(row.value(QStringLiteral("last_network_mode")),
                                        {NetworkMode::direct, NetworkMode::range, NetworkMode::lan}, modeName);
    // Unlike `created_at`, a last connection that does not parse leaves the field empty and keeps
    // the row.
    if (const auto last = optionalTextColumn(row, "last_connected"))
        device.lastConnected = parseIsoLocal(*last);
    const auto created = parseIsoLocal(requiredText(row, "created_at"));
    if (!created)
        throw RecordFormatError("created_at is no date-time");
    device.createdAt = *created;
    device.connectionCount = int(integerColumn(row, "connection_count", 0));
    // Exactly 1 means set; NULL, 0 and other integers such as 2 read as false.
    device.isFavorite = integerColumn(row, "is_favorite", 0) == 1;
    device.isDefault = integerColumn(row, "is_default", 0) == 1;
    device.firmwareVersion = optionalTextColumn(row, "firmware_version");
    device.serialNumber = optionalTextColumn(row, "serial_number");
    return device;
}

// Creation and last connection share the one `now`, and the count starts at 1 because this
// connection is included. Both flags keep their default, false.
SavedDevice SavedDevice::fromDeviceInfo(const DeviceInfo &info, const QString &id, const QString &address, int port,
                                        const QDateTime &now)
{
    SavedDevice device;
    device.id = id;
    device.name = info.name && !info.name->isEmpty() ? *info.name : QString::fromLatin1(kUnknownName);
    device.ipAddress = address;
    device.port = port;
    device.model = info.targetModel();
    // The mode comes from the address in `info`, not from the `address` parameter that is stored.
    device.lastNetworkMode = NetworkModeExtension::detectFromConnectionIp(info.connectionIp);
    device.lastConnected = now;
    device.createdAt = now;
    device.connectionCount = 1;
    device.firmwareVersion = info.formattedVersion();
    device.serialNumber = info.serialNumber;
    return device;
}

// Works on a copy, so this object stays as it was. Id, address, port, creation time and both flags
// carry over; a count of 4 becomes 5.
SavedDevice SavedDevice::updateFromConnection(const DeviceInfo &info, const QDateTime &now) const
{
    SavedDevice device = *this;
    // A missing or empty reported name must not wipe the stored one. The serial number below is
    // likewise kept when none is reported, whereas model, mode and version are always replaced.
    if (info.name && !info.name->isEmpty())
        device.name = *info.name;
    device.model = info.targetModel();
    device.lastNetworkMode = NetworkModeExtension::detectFromConnectionIp(info.connectionIp);
    device.lastConnected = now;
    device.connectionCount = connectionCount + 1;
    device.firmwareVersion = info.formattedVersion();
    if (info.serialNumber)
        device.serialNumber = info.serialNumber;
    return device;
}

// Units are cut, not rounded: 3599 seconds is "59m ago", and 90000 seconds (25 hours) is "1d ago".
QString SavedDevice::lastConnectedDisplay(const QDateTime &now) const
{
    if (!lastConnected)
        return QStringLiteral("Never");
    const qint64 seconds = lastConnected->secsTo(now);
    const qint64 minutes = seconds / 60;
    const qint64 hours = seconds / 3600;
    const qint64 days = seconds / 86400;
    // A time later than `now` gives a negative difference and also lands here.
    if (minutes < 1)
        return QStringLiteral("Just now");
    if (hours < 1)
        return QStringLiteral("%1m ago").arg(minutes);
    if (days < 1)
        return QStringLiteral("%1h ago").arg(hours);
    if (days < 7)
        return QStringLiteral("%1d ago").arg(days);
    // From seven full days on, the date is shown with the day before the month and no leading
    // zeros.
    const QDate date = lastConnected->date();
    return QStringLiteral("%1/%2/%3").arg(date.day()).arg(date.month()).arg(date.year());
}

QString SavedDevice::toString() const
{
    // All five texts go into one `arg` call, which substitutes in a single pass, so a name
    // containing "%3" is not expanded again.
    return QStringLiteral("SavedDevice(id: %1, name: %2, ip: %3, model: %4, mode: %5)")
        .arg(id, name, ipAddress,
             model ? TargetModelExtension::displayName(*model) : QStringLiteral("legacy"),
             lastNetworkMode ? NetworkModeExtension::displayName(*lastNetworkMode) : QStringLiteral("unknown"));
}

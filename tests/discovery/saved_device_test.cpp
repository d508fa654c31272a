/*
 * Checks the saved device as a value, without a database: its conversion to and from a row, the
 * texts it shows, and how a connection changes it. The row tests start from goodRow(), a valid row
 * made by toMap(), and spoil chosen columns before fromMap() reads it. Times are measured from one
 * fixed moment that is passed in, so the results do not depend on the day of the run.
 */
#include "discovery/saved_device.h"

#include "data/record_format_error.h"

#include <gtest/gtest.h>

namespace {

const QDateTime kSavedNow(QDate(2026, 3, 1), QTime(9, 0));

// Leaves lastConnected unset, which the null column check and the "Never" text rely on.
SqlRow goodRow()
{
    SavedDevice device;
    device.id = QStringLiteral("id-1");
    device.name = QStringLiteral("Lane 1");
    device.ipAddress = QStringLiteral("10.109.109.1");
    device.model = TargetModel::model2;
    device.lastNetworkMode = NetworkMode::lan;
    device.createdAt = kSavedNow;
    device.firmwareVersion = formatFirmwareVersion(109);
    return device.toMap();
}

TEST(SavedDeviceTest, RowRoundTripsInItsStoredForms)
{
    const SqlRow row = goodRow();
    EXPECT_EQ(row.value(QStringLiteral("model")), QStringLiteral("model2"));
    EXPECT_EQ(row.value(QStringLiteral("last_network_mode")), QStringLiteral("lan"));
    EXPECT_EQ(row.value(QStringLiteral("firmware_version")), QStringLiteral("v1.0.9"));
    EXPECT_TRUE(row.value(QStringLiteral("last_connected")).isNull());
    const SavedDevice back = SavedDevice::fromMap(row);
    // Compares the rows and not the devices, so a field whose stored form changes on the way
    // through would show up.
    EXPECT_EQ(back.toMap(), row);
}

TEST(SavedDeviceTest, UnreadableRowsFailTheReadTolerableOnesDoNot)
{
    // Builds a fresh valid row for each call and replaces one column, so a failure can be traced
    // to that column alone.
    auto with = [](const char *column, const QVariant &value) {
        SqlRow row = goodRow();
        row.insert(QLatin1String(column), value);
        return row;
    };
    // Missing or wrongly typed values, an unreadable creation time and a port above 65535 must
    // throw, not turn into defaults.
    for (const SqlRow &bad : {with("id", QVariant()), with("name", 5), with("created_at", QStringLiteral("garbage")),
                              with("port", QStringLiteral("x")), with("port", 99999), with("is_favorite", 1.5),
                              with("connection_count", QStringLiteral("many"))})
        EXPECT_THROW(SavedDevice::fromMap(bad), RecordFormatError);

    // These faults share one row because none may stop the read: an unknown model and an
    // unreadable last connection become absent, a null port becomes 10901 and a null flag false.
    // An unreadable created_at, by contrast, throws above.
    SqlRow nulls = with("model", QStringLiteral("model9"));
    nulls.insert(QStringLiteral("port"), QVariant());
    nulls.insert(QStringLiteral("last_connected"), QStringLiteral("not a time"));
    nulls.insert(QStringLiteral("is_default"), QVariant());
    const SavedDevice read = SavedDevice::fromMap(nulls);
    EXPECT_FALSE(read.model.has_value());
    EXPECT_EQ(read.port, 10901);
    EXPECT_FALSE(read.lastConnected.has_value());
    EXPECT_FALSE(read.isDefault);
}

TEST(SavedDeviceTest, LastConnectedDisplay)
{
    // Values on both sides of each change of unit. Units round down, so 3599 seconds is 59 minutes
    // and 6 days 23 hours is 6 days; at exactly 7 days the date appears. The negative case is a
    // connection later than now.
    const struct
    {
        qint64 secondsAgo;
        const char *text;
    } cases[] = {{59, "Just now"},        {-30, "Just now"},        {60, "1m ago"},
                 {3599, "59m ago"},       {3600, "1h ago"},         {86399, "23h ago"},
                 {6 * 86400 + 23 * 3600, "6d ago"}, {7 * 86400, "22/2/2026"}};
    SavedDevice device = SavedDevice::fromMap(goodRow());
    EXPECT_EQ(device.lastConnectedDisplay(kSavedNow), QStringLiteral("Never"));
    for (const auto &c : cases) {
        device.lastConnected = kSavedNow.addSecs(-c.secondsAgo);
        EXPECT_EQ(device.lastConnectedDisplay(kSavedNow), QString::fromLatin1(c.text)) << c.secondsAgo;
    }
}

TEST(SavedDeviceTest, FirmwareText)
{
    EXPECT_EQ(formatFirmwareVersion(0), QStringLiteral("v0.0.0"));
    EXPECT_EQ(formatFirmwareVersion(230), QStringLiteral("v2.3.0"));
    // The last two digits are the second and third parts and whatever precedes them is the first,
    // so 1099 gives 10, 9 and 9.
    EXPECT_EQ(formatFirmwareVersion(1099), QStringLiteral("v10.9.9"));
}

TEST(SavedDeviceTest, ConnectionsCountAndKeepWhatTheReplyLacks)
{
    DeviceInfo info;
    info.name = QStringLiteral("Pro 7");
    info.modelNumber = 2;
    info.firmwareNumber = 123;
    info.serialNumber = QStringLiteral("SN9");
    info.connectionIp = QStringLiteral("10.109.109.7");
    // Creating a device from a reply already counts as its first connection.
    const SavedDevice first = SavedDevice::fromDeviceInfo(info, QStringLiteral("a"), QStringLiteral("10.109.109.7"), 10901, kSavedNow);
    EXPECT_EQ(first.connectionCount, 1);
    EXPECT_EQ(first.lastNetworkMode, NetworkMode::lan);
    EXPECT_EQ(first.firmwareVersion, QStringLiteral("v1.2.3"));

    // Carries only the address. The name and serial number stay as stored, but the firmware text
    // does not: it becomes "Unknown".
    DeviceInfo silent;
    silent.connectionIp = QStringLiteral("10.109.109.7");
    const SavedDevice second = first.updateFromConnection(silent, kSavedNow.addSecs(60));
    EXPECT_EQ(second.connectionCount, 2);
    EXPECT_EQ(second.name, QStringLiteral("Pro 7"));
    EXPECT_EQ(second.serialNumber, QStringLiteral("SN9"));
    EXPECT_EQ(second.firmwareVersion, QStringLiteral("Unknown"));
    EXPECT_EQ(second.lastConnected, kSavedNow.addSecs(60));
}

} // namespace

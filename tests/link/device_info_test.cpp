/*
 * Pins how a target's echo reply becomes a `DeviceInfo` and what `DeviceDetectionService` makes of
 * it. The record tests feed JSON text through `parse` and check the model, version, lock flag and
 * other fields; mistyped or unknown values end in fallbacks such as a legacy model. The service
 * tests then rely on state that lasts between calls: the last validation and the current device
 * stay readable until replaced or cleared. A final table settles which messages count as 25 m
 * traffic.
 */
#include "link/device_detection_service.h"
#include "link/device_info.h"
#include "link/firmware_protocol_25m.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// `Json::parse` throws on malformed text, so replies given here must be valid JSON; the fallbacks
// under test concern wrong values, not broken syntax. The default address is one that classifies
// as a direct connection.
DeviceInfo parse(const char *reply, std::optional<QString> ip = QStringLiteral("192.168.109.109"))
{
    return DeviceInfo::fromEchoResponse(Json::parse(reply), ip);
}

TEST(DeviceInfo, ReadsTheModelTolerantly)
{
    struct Case
    {
        const char *reply;
        TargetModel model;
    };
    // Numbers lose their fraction, so 3.7 reads as model 3, and the digit text "2" is as good as
    // the number. A value outside the known models, such as 4, or one of an unusable kind gives
    // legacy instead of an error.
    const Case cases[] = {
        {R"({"ECHO":1,"NAME":"Lane 1"})", TargetModel::legacy},
        {R"({"ECHO":1,"MODEL":1})", TargetModel::model1},
        {R"({"ECHO":1,"MODEL":"2"})", TargetModel::model2},
        {R"({"ECHO":1,"MODEL":2.0})", TargetModel::model2},
        {R"({"ECHO":1,"MODEL":3.7})", TargetModel::model3},
        {R"({"ECHO":1,"MODEL":4})", TargetModel::legacy},
        {R"({"ECHO":1,"MODEL":"two"})", TargetModel::legacy},
        {R"({"ECHO":1,"MODEL":[2]})", TargetModel::legacy},
        // Fields the application does not keep never cost the target its model.
        {R"({"ECHO":1,"MODEL":2,"MAC":12,"STA_IP":false,"CTRL_OWNER_POOL":{"a":1},"AP_CLIENTS":"x"})", TargetModel::model2},
        // NAME must be text: a reply that cannot be read falls back to a legacy target.
        {R"({"ECHO":1,"MODEL":2,"NAME":12})", TargetModel::legacy},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parse(c.reply).targetModel(), c.model) << c.reply;
}

TEST(DeviceInfo, KeepsTheFieldsOfAFullReply)
{
    // Two fields change type on the way in: SN arrives as a number and is kept as text, while
    // DOPPLER arrives as text and is kept as a number. 0.25 is exact in binary, so it can be
    // compared with plain equality.
    const DeviceInfo info = parse(
        R"({"ECHO":1,"NAME":"Lane 4","MODEL":2,"TX_VERSION":215,"VERSION":"2.1.5","SN":123456,"CTRL_LOCKED":"TRUE","DOPPLER":"0.25"})");
    EXPECT_EQ(info.name, QStringLiteral("Lane 4"));
    EXPECT_EQ(info.modelNumber, 2);
    EXPECT_EQ(info.firmwareNumber, 215);
    EXPECT_EQ(info.version, QStringLiteral("2.1.5"));
    EXPECT_EQ(info.serialNumber, QStringLiteral("123456"));
    EXPECT_TRUE(info.ctrlLocked);
    EXPECT_EQ(info.doppler, 0.25);
    EXPECT_EQ(info.connectionIp, QStringLiteral("192.168.109.109"));
    EXPECT_EQ(info.toString(), "DeviceInfo(name: Lane 4, model: Pro (25m+50m), network: DIRECT, version: v2.1.5)");
}

TEST(DeviceInfo, FormatsTheVersion)
{
    EXPECT_EQ(parse(R"({"TX_VERSION":109})").formattedVersion(), "v1.0.9");
    // The fraction is dropped and a usable TX_VERSION wins over VERSION, which serves when the
    // number is absent.
    EXPECT_EQ(parse(R"({"TX_VERSION":109.9,"VERSION":"x"})").formattedVersion(), "v1.0.9");
    EXPECT_EQ(parse(R"({"VERSION":"1.2-beta"})").formattedVersion(), "1.2-beta");
    EXPECT_EQ(parse(R"({"ECHO":1})").formattedVersion(), "Unknown");
    // Pins the digits of a negative number: -5 / 100 truncates to 0, but the remainders wrap
    // upwards, 95 giving the tens digit 9 and then 5. Plain C++ `%` yields negative remainders and
    // would print something else.
    EXPECT_EQ(parse(R"({"TX_VERSION":-5})").formattedVersion(), "v0.9.5");
}

TEST(DeviceInfo, ReadsControlLockFlags)
{
    // The integer 1 locks but 1.0 does not, so the kind of number matters. nlohmann's `==` treats
    // 1 and 1.0 as equal, so a bare comparison with 1 would break the 1.0 row.
    const std::pair<const char *, bool> cases[] = {
        {R"({"CTRL_LOCKED":"TRUE"})", true}, {R"({"CTRL_LOCKED":1})", true},   {R"({"CTRL_LOCKED":"1"})", true},
        {R"({"CTRL_LOCKED":true})", true},   {R"({"CTRL_LOCKED":2})", false},  {R"({"CTRL_LOCKED":"yes"})", false},
        {R"({"CTRL_LOCKED":1.0})", false},   {R"({"CTRL_LOCKED":null})", false},
    };
    for (const auto &[reply, locked] : cases)
        EXPECT_EQ(parse(reply).ctrlLocked, locked) << reply;
}

TEST(DeviceInfo, ClassifiesTheNetworkByAddress)
{
    using NetworkModeExtension::detectFromConnectionIp;
    EXPECT_EQ(detectFromConnectionIp(QStringLiteral("10.109.109.7")), NetworkMode::lan);
    // One exact address means direct; its neighbour ending in 110 already counts as range. A
    // missing or empty address also falls back to direct.
    EXPECT_EQ(detectFromConnectionIp(QStringLiteral("192.168.109.109")), NetworkMode::direct);
    EXPECT_EQ(detectFromConnectionIp(QStringLiteral("192.168.109.110")), NetworkMode::range);
    EXPECT_EQ(detectFromConnectionIp(std::nullopt), NetworkMode::direct);
    EXPECT_EQ(detectFromConnectionIp(QString()), NetworkMode::direct);
}

TEST(DeviceDetectionService, SuggestsAnEventOfTheSameFamily)
{
    DeviceDetectionService service;
    struct Case
    {
        TargetModel model;
        EventType event;
        std::optional<EventType> suggested;
    };
    // An empty suggestion marks a compatible pair, so the loop derives `isCompatible` from it. The
    // last row must stay last, or the check after the loop has to change with it.
    const Case cases[] = {
        {TargetModel::model3, EventType::airPistol10m, EventType::rifleProne50m},
        {TargetModel::model2, EventType::airRifle10m, EventType::rifleProne50m},
        {TargetModel::legacy, EventType::rapidFire25m, EventType::airPistol10m},
        {TargetModel::model2, EventType::airPistol10m, EventType::sportsPistol25m},
        {TargetModel::model2, EventType::rapidFire25m, std::nullopt},
    };
    for (const Case &c : cases) {
        const DeviceValidationResult result = service.validateModelForEvent(c.model, c.event);
        EXPECT_EQ(result.isCompatible, !c.suggested.has_value());
        EXPECT_EQ(result.suggestedEvent, c.suggested) << valueName(c.event).toStdString();
    }
    // The service keeps the latest validation, here the rapid-fire one from the final row. The
    // assertion stops the test before an empty optional is dereferenced.
    ASSERT_TRUE(service.validation().has_value());
    EXPECT_EQ(service.validation()->event, EventType::rapidFire25m);
}

TEST(DeviceDetectionService, ExplainsAnIncompatibleTarget)
{
    DeviceDetectionService service;
    EXPECT_EQ(service.validateModelForEvent(TargetModel::model1, EventType::rapidFire25m).incompatibilityMessage(),
              "This 10m Air target does not support 25m Rapid Fire. Please select a compatible event or connect to a "
              "different target.");
    EXPECT_EQ(service.validateModelForEvent(TargetModel::model1, EventType::airRifle10m).incompatibilityMessage(), "");
}

TEST(DeviceDetectionService, PublishesAndClearsTheDevice)
{
    DeviceDetectionService service;
    int notifications = 0;
    // A lambda connected without a context object runs directly inside the emit, so the counter is
    // up to date as soon as each call returns, with no event loop.
    QObject::connect(&service, &DeviceDetectionService::currentDeviceChanged, [&] { ++notifications; });
    const DeviceInfo info = service.parseEchoResponse(Json::parse(R"({"ECHO":1,"MODEL":3})"), QStringLiteral("10.109.109.7"));
    EXPECT_EQ(info.networkMode(), NetworkMode::lan);
    ASSERT_TRUE(service.currentDevice().has_value());
    service.parseEchoResponse(Json::parse(R"({"ECHO":1,"MODEL":3})"), QStringLiteral("10.109.109.7"));
    EXPECT_EQ(notifications, 2); // a record without equality notifies every time
    // The count is checked before this call, so it covers the two parses alone.
    service.clearDeviceInfo();
    EXPECT_FALSE(service.currentDevice().has_value());
    EXPECT_FALSE(service.validation().has_value());
}

TEST(FirmwareProtocol25m, Recognises25mMessages)
{
    // Lower-case coordinates need "T" beside them to count. For name and time pairs, the name may
    // be text or an integer, but 3.0, 6, 12, letters and null are refused, and a name without a
    // time is not enough.
    const std::pair<const char *, bool> cases[] = {
        {R"({"STATE":"GREEN"})", true},
        {R"({"S":1,"X":10,"Y":5,"T":2})", true},
        {R"({"S":1,"x":10,"y":5})", false},
        {R"({"S":1,"x":10,"y":5,"T":1})", true},
        {R"({"STAGE":"150SEC"})", true},
        {R"({"COURSE":"RAPID"})", true},
        {R"({"name":"3","time":4.2})", true},
        {R"({"name":3,"time":4.2})", true},
        {R"({"name":3.0,"time":4.2})", false},
        {R"({"name":"6","time":1})", false},
        {R"({"name":"12","time":1})", false},
        {R"({"name":"A","time":1})", false},
        {R"({"name":null,"time":1})", false},
        {R"({"name":"3"})", false},
        {R"({"x":1,"y":2})", false},
    };
    for (const auto &[message, expected] : cases)
        EXPECT_EQ(FirmwareProtocol25m::is25mProtocol(Json::parse(message)), expected) << message;
}

} // namespace

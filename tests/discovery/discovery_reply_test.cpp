/*
 * Checks how a target's answer becomes device entries, from the comma-separated UDP line and from
 * the JSON echo. A UDP line gives one or two entries depending on its two link states, or an error
 * and no entries when it is malformed. The sender's address, the host's own addresses and the time
 * are passed in, so parsing needs no socket and no clock. The last test merges a later, poorer
 * find into an earlier one.
 */
#include "discovery/discovered_device.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

const QDateTime kNow(QDate(2026, 3, 1), QTime(9, 0));
const QString kSender = QStringLiteral("192.168.109.109");

// With no local addresses given, no entry can count as reachable.
DiscoveryReply::UdpResult parse(const QByteArray &line, const QStringList &local = {})
{
    return DiscoveryReply::parseUdp(line, kSender, local, kNow);
}

TEST(DiscoveryReplyTest, LanEntryFromTheEthernetAddress)
{
    // Field order: name, station address, Ethernet address, port, version, a number, then the WiFi
    // and the Ethernet state. Here only Ethernet is up, so the single entry takes its address from
    // the line and not from the sender.
    const auto reply = parse("T1,0.0.0.0,10.109.109.7,10901,1.0.9,12,OFF,1");
    ASSERT_TRUE(reply.error.isEmpty());
    ASSERT_EQ(reply.entries.size(), 1);
    const DiscoveredDevice &lan = reply.entries.first();
    EXPECT_EQ(lan.ip, QStringLiteral("10.109.109.7"));
    EXPECT_EQ(lan.networkMode, NetworkMode::lan);
    EXPECT_EQ(lan.port, 10901);
    EXPECT_EQ(lan.firmwareNumber, 109);
    EXPECT_EQ(lan.name, QStringLiteral("T1"));
    EXPECT_FALSE(lan.model.has_value());
    EXPECT_FALSE(lan.isReachable);
    EXPECT_TRUE(parse("T1,0.0.0.0,10.109.109.7,10901,1.0.9,12,OFF,1", {QStringLiteral("10.109.109.20")})
                    .entries.first().isReachable);
}

TEST(DiscoveryReplyTest, BothStatesUpGiveRangeAndLanEntries)
{
    const auto reply = parse("T2,192.168.1.105,10.109.109.8,10901,2.1.10,3,ON,GREEN, extra");
    ASSERT_EQ(reply.entries.size(), 2);
    EXPECT_EQ(reply.entries[0].ip, kSender);
    EXPECT_EQ(reply.entries[0].networkMode, NetworkMode::range);
    EXPECT_EQ(reply.entries[1].ip, QStringLiteral("10.109.109.8"));
    EXPECT_EQ(reply.entries[1].networkMode, NetworkMode::lan);
    EXPECT_EQ(reply.entries[0].firmwareNumber, 220);
}

TEST(DiscoveryReplyTest, DownStatesGiveOneDirectEntry)
{
    // An empty last field still counts as a field and reads as down, so "0," is a complete reply.
    for (const QByteArray &states : {QByteArray("red,off"), QByteArray("0,"), QByteArray("ON,OFF")}) {
        // ON with an unset station address is no WiFi entry either.
        const auto reply = parse("T3,0.0.0.0,10.109.109.9,10901,1.0.0,0," + states);
        ASSERT_EQ(reply.entries.size(), 1) << states.constData();
        EXPECT_EQ(reply.entries.first().ip, kSender);
        EXPECT_EQ(reply.entries.first().networkMode, NetworkMode::direct);
    }
}

// One bad field rejects the line: there is an error text and no entry, not even one built from the
// fields that could be read.
TEST(DiscoveryReplyTest, MalformedRepliesAreRejectedWhole)
{
    const QByteArray oversized = "T," + QByteArray(600, 'x') + ",0.0.0.0,10901,1.0.9,1,ON,OFF";
    const QList<QByteArray> bad{
        "T1,0.0.0.0,10.109.109.7,10901,1.0.9,12,OFF",       // seven fields
        "T1,0.0.0.0,10.109.109.7,0,1.0.9,12,OFF,1",         // port 0
        "T1,0.0.0.0,10.109.109.7,65536,1.0.9,12,OFF,1",     // port too large
        "T1,0.0.0.0,10.109.109.7,x,1.0.9,12,OFF,1",         // port no number
        "T1,0.0.0.0,10.109.109.999,10901,1.0.9,12,OFF,1",   // no IPv4 address
        "T1,evil.example,0.0.0.0,10901,1.0.9,12,ON,OFF",    // no IPv4 address
        "T1,0.0.0.0,10.109.109.7,10901,1.0.9,12,OFF,1\xff", // not UTF-8
        oversized,
        "hello world",
    };
    for (const QByteArray &line : bad) {
        const auto reply = parse(line);
        // The messages are cut to 60 bytes because one of the lines is over 600 bytes long.
        EXPECT_TRUE(reply.entries.isEmpty()) << line.left(60).constData();
        EXPECT_FALSE(reply.error.isEmpty()) << line.left(60).constData();
    }
}

TEST(DiscoveryReplyTest, NamesLoseControlCharactersAndExcessLength)
{
    // Only the two control bytes are dropped; the printable [31m after the escape stays. That
    // leaves 108 characters, which are then cut to the limit.
    const QByteArray name = "Lane\x01\x1b[31m" + QByteArray(100, 'A');
    const auto reply = parse(name + ",0.0.0.0,0.0.0.0,10901,1.0.9,1,OFF,OFF");
    ASSERT_EQ(reply.entries.size(), 1);
    const QString kept = *reply.entries.first().name;
    EXPECT_EQ(kept.size(), DiscoveryReply::kMaxNameLength);
    EXPECT_TRUE(kept.startsWith(QStringLiteral("Lane[31mAAA")));
}

TEST(DiscoveryReplyTest, FirmwareNumberFromTheVersionText)
{
    EXPECT_EQ(DiscoveryReply::firmwareNumber(QStringLiteral("1.2")), std::nullopt);
    EXPECT_EQ(DiscoveryReply::firmwareNumber(QStringLiteral("1.2.3.4")), 123);
    EXPECT_EQ(DiscoveryReply::firmwareNumber(QStringLiteral("1.x.3")), 103);
    // Each part is weighted and added, not joined as digits: 2 * 100 + 1 * 10 + 10 = 220. A part
    // that is no number counts as 0, a fourth is ignored, and fewer than three give no number.
    EXPECT_EQ(DiscoveryReply::firmwareNumber(QStringLiteral("2.1.10")), 220);
}

TEST(DiscoveryReplyTest, EmptyNameStaysEmptyInsteadOfTheLaneName)
{
    const auto reply = parse(",0.0.0.0,0.0.0.0,10901,1.0.9,1,OFF,OFF");
    ASSERT_EQ(reply.entries.size(), 1);
    EXPECT_EQ(reply.entries.first().displayName(), QString());
    // A basic entry carries no name at all, so the lane name of its address is shown; a name sent
    // as empty is kept.
    EXPECT_EQ(DiscoveredDevice::basicEntry(kSender, kNow).displayName(), QStringLiteral("Direct AP"));
}

TEST(DiscoveryReplyTest, EchoReplyGivesModelModeFirmwareAndName)
{
    using json = nlohmann::ordered_json;
    const QString ip = QStringLiteral("10.109.109.4");
    auto echo = [&](const char *text) { return DiscoveryReply::parseEcho(json::parse(text), ip, kNow); };

    const auto lan = echo(R"({"ECHO":1,"MODEL":2,"NAME":"Lane 4","TX_VERSION":"109","ETH_LINK":1,"ETH_IP":"10.109.109.4"})");
    ASSERT_TRUE(lan.device);
    EXPECT_EQ(lan.device->model, TargetModel::model2);
    EXPECT_EQ(lan.device->networkMode, NetworkMode::lan);
    EXPECT_EQ(lan.device->firmwareNumber, 109);
    EXPECT_EQ(lan.device->name, QStringLiteral("Lane 4"));

    // The model may come as text or as a number, and 7 reads as legacy.
    EXPECT_EQ(echo(R"({"MODEL":"7","STA_CONNECTED":1,"STA_IP":"192.168.1.5"})").device->networkMode, NetworkMode::range);
    EXPECT_EQ(echo(R"({"MODEL":"7","STA_CONNECTED":1,"STA_IP":"192.168.1.5"})").device->model, TargetModel::legacy);
    // A connected station with an unset address is no range device, as with the UDP line.
    EXPECT_EQ(echo(R"({"STA_CONNECTED":1,"STA_IP":"0.0.0.0"})").device->networkMode, NetworkMode::direct);
    EXPECT_FALSE(echo(R"({"ECHO":1})").device->model.has_value());

    // A missing field is accepted, but one of the wrong type, a bad address or a reply that is no
    // object rejects the whole echo.
    for (const char *unreadable : {R"({"NAME":5})", R"({"STA_IP":[1]})", R"({"ETH_IP":"10.1.1.500"})", R"([1,2])"}) {
        const auto rejected = echo(unreadable);
        EXPECT_FALSE(rejected.device) << unreadable;
        EXPECT_FALSE(rejected.error.isEmpty()) << unreadable;
    }
}

TEST(DiscoveryReplyTest, AMergedFindKeepsWhatTheEarlierOneKnew)
{
    DiscoveredDevice full = parse("Range 5,192.168.1.105,0.0.0.0,10901,1.0.9,1,ON,OFF").entries.first();
    // The UDP line carries no model, so it is set by hand to show that the merge keeps it.
    full.model = TargetModel::model3;
    const DiscoveredDevice merged = full.mergedWith(DiscoveredDevice::basicEntry(full.ip, kNow.addSecs(2)));
    EXPECT_EQ(merged.name, QStringLiteral("Range 5"));
    EXPECT_EQ(merged.model, TargetModel::model3);
    EXPECT_EQ(merged.networkMode, NetworkMode::range);
    EXPECT_EQ(merged.firmwareNumber, 109);
    // The time of discovery is the one value taken from the later find.
    EXPECT_EQ(merged.discoveredAt, kNow.addSecs(2));
}

} // namespace

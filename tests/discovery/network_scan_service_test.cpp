/*
 * Runs the scanner against a scripted network, scripted connections and a virtual clock, so a scan
 * of over ten seconds takes no real time. Each test prepares the scripts, starts a scan, may feed
 * UDP replies through the open socket, and then moves the clock. A scan's result is an optional
 * that stays empty until the scan's wait ends, which lets a test tell a scan still waiting from
 * one that found nothing. The scripted parts record every connect and every datagram, and the
 * tests check those as well as the finds.
 */
#include "core/clock.h"
#include "discovery/network_scan_service.h"
#include "scripted_scan_network.h"
#include "wait.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class NetworkScanServiceTest : public ::testing::Test
{
protected:
    // Puts the host on 192.168.50, a network outside the fixed broadcast list, so that traffic to
    // it must come from the local address.
    NetworkScanServiceTest() { network.addresses = {QStringLiteral("192.168.50.20")}; }

    // Lets the scan's queued steps run: a few passes of the event loop, time itself being virtual.
    void handleEvents()
    {
        // One queued step can queue the next, so a single pass would leave later steps undone.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // Moves virtual time on in steps, handling the events each step causes.
    void advance(qint64 ms)
    {
        // Small steps let the work caused by one timer run before later timers are due. The last
        // step is shortened so the total is exact: 120 ms is moved as 50, 50 and 20.
        for (qint64 done = 0; done < ms; done += 50) {
            clock.advance(std::min<qint64>(50, ms - done));
            handleEvents();
        }
    }
    // Starts a scan; its result lands in `result` when its wait ends.
    void startScan(std::optional<QList<DiscoveredDevice>> &result)
    {
        auto drive = [](NetworkScanService &s, std::optional<QList<DiscoveredDevice>> &out) -> QCoro::Task<> {
            auto scan = s.startScan();
            out = co_await std::move(scan);
        };
        // The fixture keeps the task, since a scan outlasts this call. The result is written
        // through a reference, so the caller's variable must live until the scan ends.
        m_runs.push_back(drive(scanner, result));
        handleEvents();
    }
    QStringList deviceIps() const
    {
        QStringList ips;
        for (const DiscoveredDevice &device : scanner.discoveredDevices())
            ips << device.ip;
        return ips;
    }

    VirtualClock clock;
    ScriptedScanNetwork network;
    ScriptedTransports transports;
    // There is no repository here, so nothing is saved; the namespace test covers saving.
    NetworkScanService scanner{network, transports, nullptr, clock};

private:
    std::vector<QCoro::Task<>> m_runs;
};

TEST_F(NetworkScanServiceTest, ProbesThePlannedRangesInTwentySlotsAndNeverTheConnectedTarget)
{
    scanner.addKnownDeviceIp(QStringLiteral("192.168.50.40"));
    scanner.setConnectedIp(QStringLiteral("10.109.109.7"));
    std::optional<QList<DiscoveredDevice>> result;
    startScan(result);

    // The known target, then 20 range connects; the rest wait for a free slot.
    ASSERT_EQ(transports.connects.size(), 21);
    // The known target is probed first and takes none of the twenty slots, which makes 21 connects
    // before any time has passed.
    EXPECT_EQ(transports.connects.first(), std::make_pair(QStringLiteral("192.168.50.40"), quint16(10901)));
    advance(10'500);
    ASSERT_TRUE(result.has_value());

    QStringList probed = transports.connectedAddresses();
    // One known target, 144 addresses from the fixed ranges and 31 on the local network, less the
    // connected target, which lies in a fixed range: 175.
    EXPECT_EQ(probed.size(), 1 + 144 + 31 - 1);
    // removeDuplicates() returns how many it removed, so 0 means no address was probed twice; it
    // works on a copy.
    EXPECT_EQ(QStringList(probed).removeDuplicates(), 0);
    EXPECT_TRUE(probed.contains(QStringLiteral("10.109.109.50")));
    EXPECT_FALSE(probed.contains(QStringLiteral("10.109.109.51")));
    EXPECT_FALSE(probed.contains(QStringLiteral("10.109.109.7")));
    EXPECT_FALSE(probed.contains(QStringLiteral("192.168.109.110")));
    EXPECT_TRUE(probed.contains(QStringLiteral("192.168.109.109")));
    EXPECT_TRUE(probed.contains(QStringLiteral("192.168.50.130")));
    EXPECT_FALSE(probed.contains(QStringLiteral("192.168.50.131")));

    EXPECT_EQ(scanner.status(), NetworkScanService::ScanStatus::completed);

    // The request went to the fixed destinations and the local /24, every half second.
    QStringList firstRound;
    // One round is six datagrams: five fixed destinations, then the broadcast address of the
    // host's own network.
    for (qsizetype i = 0; i < 6 && i < network.sent.size(); ++i)
        firstRound << network.sent[i].first;
    EXPECT_EQ(firstRound, (QStringList{QStringLiteral("255.255.255.255"), QStringLiteral("192.168.109.255"),
                                       QStringLiteral("192.168.1.255"), QStringLiteral("192.168.0.255"),
                                       QStringLiteral("10.109.109.255"), QStringLiteral("192.168.50.255")}));
    // Only whole rounds are sent. One every half second over ten seconds gives at least 20 rounds,
    // or 120 datagrams.
    EXPECT_EQ(network.sent.size() % 6, 0);
    EXPECT_GE(network.sent.size(), 20 * 6);
    // Discovery requests go to 10902, while the probes above connect to 10901.
    EXPECT_EQ(network.sent.first().second, 10902);
}

TEST_F(NetworkScanServiceTest, SendsNothingOutsideTheLocalNetworksAndTheFixedList)
{
    std::optional<QList<DiscoveredDevice>> first;
    startScan(first);
    // A host far away claims a LAN address on another network, and names itself known.
    network.socket->reply("Evil,0.0.0.0,8.8.8.8,10901,1.0.9,1,OFF,ON", QStringLiteral("192.168.50.120"));
    scanner.addKnownDeviceIp(QStringLiteral("8.8.4.4"));
    // This text only begins like an address; it must not lead to a connect or a broadcast either.
    scanner.addKnownDeviceIp(QStringLiteral("8.8.8.8; rm -rf /"));
    // The claimed address is listed as a find but marked unreachable, and it must not become a
    // known address that gets probed.
    ASSERT_TRUE(deviceIps().contains(QStringLiteral("8.8.8.8")));
    EXPECT_FALSE(scanner.discoveredDevices().last().isReachable);
    advance(10'500);

    // The addresses above were added after the first scan had begun, so a second one is needed to
    // give them their chance to be probed.
    std::optional<QList<DiscoveredDevice>> second;
    startScan(second);
    const QList<std::pair<QString, quint16>> sentFirst = transports.connects;
    advance(10'500);

    ScanPlan plan = ScanPlan::standard();
    // The connects of both scans are checked against the plan's own rule, with the host's real
    // addresses as the local networks.
    for (const QString &address : transports.connectedAddresses())
        EXPECT_TRUE(plan.mayProbe(address, network.addresses)) << address.toStdString();
    for (const auto &[address, port] : network.sent)
        EXPECT_TRUE(plan.mayBroadcast(address, network.addresses)) << address.toStdString();
    EXPECT_FALSE(transports.connectedAddresses().join(QLatin1Char(' ')).contains(QStringLiteral("8.8.")));
    EXPECT_FALSE(scanner.knownDeviceIps().contains(QStringLiteral("8.8.8.8")));
    // Guards against an empty pass: with no connects at all, the loop above would check nothing.
    EXPECT_FALSE(sentFirst.isEmpty());
}

TEST_F(NetworkScanServiceTest, ALaterBasicEntryNeverDowngradesAFullFind)
{
    // .105 accepts the range probe but never answers: at 2 s it becomes a basic entry.
    transports.scripts.insert(QStringLiteral("192.168.50.105"), {});
    std::optional<QList<DiscoveredDevice>> result;
    startScan(result);
    // The full reply arrives while the probe is still waiting, so the basic entry made at 2 s
    // meets an existing find and must merge into it.
    network.socket->reply("Range 5,192.168.50.105,0.0.0.0,10901,1.0.9,1,ON,OFF", QStringLiteral("192.168.50.105"));
    ASSERT_EQ(scanner.discoveredDevices().size(), 1);
    advance(2'100);

    ASSERT_EQ(scanner.discoveredDevices().size(), 1);
    const DiscoveredDevice device = scanner.discoveredDevices().first();
    EXPECT_EQ(device.name, QStringLiteral("Range 5"));
    EXPECT_EQ(device.networkMode, NetworkMode::range);
    EXPECT_EQ(device.firmwareNumber, 109);
}

TEST_F(NetworkScanServiceTest, RangeProbesReadRepliesInPiecesAndSkipGarbage)
{
    // A script says whether the connect succeeds, which pieces are sent, and whether the target
    // then closes. These two pieces are valid JSON only when joined.
    transports.scripts.insert(QStringLiteral("192.168.50.101"),
                              {true, {R"({"ECHO":1,"MODEL":3,)", R"("NAME":"Rifle 1"})"}, false});
    transports.scripts.insert(QStringLiteral("192.168.50.102"), {true, {"<html>garbage</html>"}, false});
    transports.scripts.insert(QStringLiteral("192.168.50.103"), {true, {}, true}); // closes: basic entry
    // A refused connect gives neither an entry nor a rejection.
    transports.scripts.insert(QStringLiteral("192.168.50.104"), {false, {}, false});
    QSignalSpy rejected(&scanner, &NetworkScanService::replyRejected);
    std::optional<QList<DiscoveredDevice>> result;
    startScan(result);
    advance(10'500);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->size(), 2);

    ASSERT_EQ(deviceIps(), (QStringList{QStringLiteral("192.168.50.101"), QStringLiteral("192.168.50.103")}));
    EXPECT_EQ(scanner.discoveredDevices()[0].model, TargetModel::model3);
    EXPECT_EQ(scanner.discoveredDevices()[0].name, QStringLiteral("Rifle 1"));
    // An entry made without an answer has no name; the connection alone was enough to list it.
    EXPECT_FALSE(scanner.discoveredDevices()[1].name.has_value());
    ASSERT_EQ(rejected.count(), 1);
    EXPECT_EQ(rejected.first().first().toString(), QStringLiteral("192.168.50.102"));
}

TEST_F(NetworkScanServiceTest, KnownProbeJoinsAFragmentedReplyAndSkipsTheConnectedAddress)
{
    transports.scripts.insert(QStringLiteral("192.168.50.7"),
                              {true, {R"({"ECHO":1,"MODEL":2,)", R"("NAME":"Pro 7"})"}, false});
    auto probe = scanner.probeDevice(QStringLiteral("192.168.50.7"), 10905);
    // The outer optional says the probe has finished, the inner one whether it found a device.
    std::optional<std::optional<DiscoveredDevice>> found;
    auto drive = [](QCoro::Task<std::optional<DiscoveredDevice>> task,
                    std::optional<std::optional<DiscoveredDevice>> &out) -> QCoro::Task<> { out = co_await std::move(task); };
    auto running = drive(std::move(probe), found);
    advance(100);
    ASSERT_TRUE(found.has_value());
    ASSERT_TRUE(found->has_value());
    EXPECT_EQ((*found)->model, TargetModel::model2);
    // The find keeps the port that was asked for, not the usual 10901.
    EXPECT_EQ((*found)->port, 10905);

    // Probing the connected target finishes with nothing and opens no connection, as the unchanged
    // connect count shows.
    scanner.setConnectedIp(QStringLiteral("192.168.50.7"));
    const int before = int(transports.connects.size());
    auto skipped = scanner.probeDevice(QStringLiteral("192.168.50.7"));
    std::optional<std::optional<DiscoveredDevice>> none;
    auto runningSkip = drive(std::move(skipped), none);
    handleEvents();
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(none->has_value());
    EXPECT_EQ(transports.connects.size(), before);
}

TEST_F(NetworkScanServiceTest, StopCompletesAtOnceButTheResultStillWaitsItsTime)
{
    std::optional<QList<DiscoveredDevice>> result;
    startScan(result);
    EXPECT_TRUE(scanner.isScanning());
    scanner.stopScan();
    EXPECT_EQ(scanner.status(), NetworkScanService::ScanStatus::completed);
    // Either way of ending the socket counts, whether it was destroyed or only closed.
    EXPECT_TRUE(network.socket.isNull() || network.socket->closed);
    // Stopping does not shorten the caller's wait: nothing at 10 s, the result by 10.5 s.
    advance(10'000);
    EXPECT_FALSE(result.has_value());
    advance(500);
    EXPECT_TRUE(result.has_value());
}

TEST_F(NetworkScanServiceTest, EmptyScanGivesThePreviousLocalFindsAndARunningScanAnswersAtOnce)
{
    std::optional<QList<DiscoveredDevice>> first;
    startScan(first);
    // Both states are down, so the find is listed under the sender's address, which is on the
    // host's own network.
    network.socket->reply("A,0.0.0.0,0.0.0.0,10901,1.0.9,1,OFF,OFF", QStringLiteral("192.168.50.121"));
    std::optional<QList<DiscoveredDevice>> during;
    startScan(during);
    // No time was moved: a start during a running scan returns the finds so far and begins no
    // second scan.
    ASSERT_TRUE(during.has_value());
    EXPECT_EQ(during->size(), 1);
    advance(10'500);

    std::optional<QList<DiscoveredDevice>> second;
    // Nobody answers this time, so the result falls back to the local find of the first scan.
    startScan(second);
    advance(10'500);
    ASSERT_TRUE(second.has_value());
    ASSERT_EQ(second->size(), 1);
    EXPECT_EQ(second->first().ip, QStringLiteral("192.168.50.121"));
}

TEST_F(NetworkScanServiceTest, AFailedStartReportsTheErrorAndGivesNothing)
{
    network.failOpen = true;
    std::optional<QList<DiscoveredDevice>> result;
    startScan(result);
    // The failure reaches the caller without any virtual time passing, and no timer is left
    // running behind it.
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->isEmpty());
    EXPECT_EQ(scanner.status(), NetworkScanService::ScanStatus::error);
    EXPECT_EQ(scanner.errorMessage(), QStringLiteral("Address in use"));
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(NetworkScanServiceTest, ReachabilityComparesTheFirstThreePartsWithTheHost)
{
    auto reachable = [&](const char *address) {
        auto task = scanner.isIpReachableOnCurrentNetwork(QString::fromLatin1(address));
        return runTask(std::move(task));
    };
    network.addresses = {QStringLiteral("192.168.109.20")};
    EXPECT_TRUE(reachable("192.168.109.109"));
    // Three parts are not a full address, so the answer is no.
    EXPECT_FALSE(reachable("10.1.2"));
    // A fresh service is asked after the host's address has changed, so its answer cannot rest on
    // anything the first one kept. 192.168.1 and 192.168.109 differ in the third part.
    NetworkScanService other(network, transports, nullptr, clock);
    network.addresses = {QStringLiteral("192.168.1.20")};
    auto task = other.isIpReachableOnCurrentNetwork(QStringLiteral("192.168.109.109"));
    EXPECT_FALSE(runTask(std::move(task)));
    // Reachability is judged from the addresses alone; no connection is opened to test it.
    EXPECT_TRUE(transports.connects.isEmpty());
}

} // namespace

// The scanner on real sockets against several fake targets, each on an address of its own on the
// test namespace's loopback (scripts/netns-run.sh puts 192.168.109.109-114 there). Nothing here
// may run outside that namespace: the test refuses to start when the addresses are missing.
#include "core/clock.h"
#include "data/database_helper.h"
#include "data/saved_device_store.h"
#include "discovery/host_scan_network.h"
#include "discovery/network_scan_service.h"
#include "fake_target.h"
#include "namespace_scan_plan.h"
#include "link/tcp_link_transport.h"
#include "test_environment.h"
#include "wait.h"
#include "database_test_access.h"

#include <QNetworkInterface>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Runs the scanner over real sockets while its time stays virtual, and saves the finds in a
// database under a temporary home directory.
class NetworkScanNamespaceTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, because the database path below is built from its home
        // directory.
        TempHomeTest::SetUp();
        // Both signs are needed: the variable set by the script, and the highest of its addresses
        // really present. A skip returns from here, so the database is never opened and the test
        // body does not run.
        if (!qEnvironmentVariableIsSet("TARVEX_IN_NETNS") || !namespaceHasAddress(QStringLiteral("192.168.109.114")))
            GTEST_SKIP() << "runs only inside scripts/netns-run.sh";
        database = std::make_unique<DatabaseHelper>(homePath() + QStringLiteral("/tarvex.db"));
        store = std::make_unique<SavedDeviceStore>(DatabaseTestAccess(*database).worker());
        repository = std::make_unique<SavedDeviceRepository>(*store, clock);
    }

    VirtualClock clock;
    // The namespace's one network is the target network on its loopback.
    HostScanNetwork network{{QStringLiteral("192.168.109.109")}};
    TcpLinkTransportFactory transports;
    // Each of these three is built on the one before it. Members are destroyed in reverse order,
    // so the repository goes before the store and the store before the database.
    std::unique_ptr<DatabaseHelper> database;
    std::unique_ptr<SavedDeviceStore> store;
    std::unique_ptr<SavedDeviceRepository> repository;
};

TEST_F(NetworkScanNamespaceTest, FindsTheGoodTargetsSkipsTheGarbageAndSavesEachOnce)
{
    // Four good targets (two slow, answering in pieces) and one that answers garbage.
    std::vector<std::unique_ptr<FakeTarget>> targets;
    for (int host = 110; host <= 114; ++host) {
        auto target = std::make_unique<FakeTarget>();
        const QByteArray address = "192.168.109." + QByteArray::number(host);
        ASSERT_TRUE(target->listen(QHostAddress(QString::fromLatin1(address)), FakeTarget::kDefaultPort));
        const QByteArray name = "Lane " + QByteArray::number(host - 100);
        if (host == 114) {
            // The last target answers garbage on both paths, to the UDP request and to the TCP
            // identification, so it causes at least two rejections.
            ASSERT_TRUE(target->answerDiscovery("\x01\x02 not a reply"));
            target->setResponder([](const QByteArray &) { return QByteArrayLiteral("<html>500</html>"); });
        } else {
            ASSERT_TRUE(target->answerDiscovery(FakeTarget::discoveryLine(name, address)));
            // 113 alone reports model 3. The model must come from this TCP answer, since the UDP
            // line has no field for it.
            target->answerIdentification(R"("MODEL":)" + QByteArray::number(host == 113 ? 3 : 2) + R"(,"NAME":")" + name + '"', name);
            if (host == 111 || host == 112)
                target->setReplyDelay(150);
        }
        // The list keeps the targets listening until the end of the test; they are asked for their
        // request counts after the scan.
        targets.push_back(std::move(target));
    }

    NetworkScanService scanner(network, transports, repository.get(), clock, namespacePlan(109, 114));
    QSignalSpy rejected(&scanner, &NetworkScanService::replyRejected);
    QSignalSpy statuses(&scanner, &NetworkScanService::statusChanged);
    int savedRows = 0;
    QObject::connect(&scanner, &NetworkScanService::findsSaved, [&](int count) { savedRows += count; });

    std::optional<QList<DiscoveredDevice>> result;
    // The scanner and the result are parameters and not captures: a coroutine's frame keeps its
    // parameters, while captures live in the lambda object. Both are references, so they must
    // outlive the run.
    auto drive = [](NetworkScanService &s, std::optional<QList<DiscoveredDevice>> &out) -> QCoro::Task<> {
        auto scan = s.startScan();
        out = co_await std::move(scan);
    };
    auto running = drive(scanner, result);
    EXPECT_TRUE(scanner.isScanning());

    auto complete = [&] {
        int withModel = 0;
        for (const DiscoveredDevice &device : scanner.discoveredDevices())
            withModel += device.model.has_value() && device.name.has_value() ? 1 : 0;
        // All real socket work is finished at this point: four finds with both name and model, the
        // garbage rejected on both paths, and no probe still open.
        return withModel == 4 && rejected.count() >= 2 && scanner.pendingProbes() == 0;
    };
    ASSERT_TRUE(waitUntil(complete));
    // Virtual time moves only now. Moved earlier, it would run the scan to its end while real
    // replies were still on their way.
    advanceAfterWork(clock, 10'500);
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(scanner.status(), NetworkScanService::ScanStatus::completed);
    EXPECT_GE(statuses.count(), 2);

    // The map sorts by address, so the order in which the replies arrived does not matter.
    QMap<QString, DiscoveredDevice> byIp;
    for (const DiscoveredDevice &device : *result)
        byIp.insert(device.ip, device);
    EXPECT_EQ(byIp.keys(), (QStringList{QStringLiteral("192.168.109.110"), QStringLiteral("192.168.109.111"),
                                        QStringLiteral("192.168.109.112"), QStringLiteral("192.168.109.113")}));
    EXPECT_EQ(byIp.value(QStringLiteral("192.168.109.111")).name, QStringLiteral("Lane 11"));
    EXPECT_EQ(byIp.value(QStringLiteral("192.168.109.112")).model, TargetModel::model2);
    EXPECT_EQ(byIp.value(QStringLiteral("192.168.109.113")).model, TargetModel::model3);
    EXPECT_EQ(byIp.value(QStringLiteral("192.168.109.110")).firmwareNumber, 109);
    for (const QList<QVariant> &signal : std::as_const(rejected))
        EXPECT_EQ(signal.first().toString(), QStringLiteral("192.168.109.114"));
    // The garbage target was asked too; its answers were refused, not its address left out.
    for (const auto &target : targets)
        EXPECT_GE(target->discoveryRequests(), 1);

    // Every find was saved, each address once, off the UI thread in batches.
    ASSERT_TRUE(waitUntil([&] { return savedRows >= 4; }));
    // Saving runs apart from the scan's result, hence the wait for four rows before reading the
    // table back.
    const QList<SavedDevice> saved = runTask(repository->getAllDevices());
    QStringList savedIps;
    for (const SavedDevice &device : saved)
        savedIps << device.ipAddress;
    savedIps.sort();
    // A list keeps duplicates, so an address saved twice would make it longer than the map's keys
    // and fail here.
    EXPECT_EQ(savedIps, byIp.keys());
    EXPECT_EQ(runTask(repository->getDeviceByIp(QStringLiteral("192.168.109.113")))->model, TargetModel::model3);
}

} // namespace

// The screen's saved targets over target discovery: the default targets of a real saved-target
// database with their mode and last connection, the scanner's /24 test, and auto-connect through
// them to the one reachable default, which is then counted as connected once more.

#include "connection/discovery_saved_targets.h"
#include "screen_services.h"
#include "wait.h"

#include "scoring_screen/link_supervision.h"
#include "scoring_screen/message_log.h"
#include "core/app_logger.h"
#include "core/clock.h"
#include "data/database_helper.h"
#include "data/saved_device_store.h"
#include "discovery/network_scan_service.h"
#include "discovery/saved_device_repository.h"
#include "link/device_detection_service.h"
#include "link/in_process_link.h"
#include "scoring_screen/home_screen_state.h"

#include "../discovery/scripted_scan_network.h"
#include "../match/match_test_support.h"
#include "database_test_access.h"

// Runs saved-target lookup and auto-connect against a real database file in a temporary home, with
// a scripted scan network and an in-process link in place of real ones. Each object SetUp builds
// is handed the ones before it: database, store, repository, scanner, then the targets under test.
// Tests write through the repository and read back through the targets, so both see the same rows.
// The virtual clock is shared by all of them, which makes connection times and their display
// exact.
class DiscoverySavedTargetsTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        AppLogger::initialize();
        DeviceDetectionService::setInstance(&detection);
        // The path comes from the temporary home, so the base SetUp has to run first.
        database = std::make_unique<DatabaseHelper>(homePath() + QStringLiteral("/tarvex.db"));
        deviceStore = std::make_unique<SavedDeviceStore>(DatabaseTestAccess(*database).worker());
        repository = std::make_unique<SavedDeviceRepository>(*deviceStore, clock.clock());
        scanNetwork.addresses = {QStringLiteral("10.20.30.40")};
        scanner = std::make_unique<NetworkScanService>(scanNetwork, network, repository.get(), clock.clock());
        targets = std::make_unique<DiscoverySavedTargets>(*repository, *scanner, clock.clock());
    }
    void TearDown() override
    {
        // Reverse order of creation: the screen holds a plain pointer to the targets, and they in
        // turn use the scanner and repository, so each user goes before what it uses.
        state.reset();
        targets.reset();
        scanner.reset();
        repository.reset();
        deviceStore.reset();
        database.reset();
        TempHomeTest::TearDown();
    }

    // A target connected once (on the range's network) and marked default.
    SavedDevice saveDefault(const char *address, const char *name)
    {
        DeviceInfo info;
        info.name = QString::fromLatin1(name);
        info.modelNumber = 2;
        info.connectionIp = QString::fromLatin1(address);
        // This copy is taken before the default mark is toggled; its connection count serves as
        // the baseline in the auto-connect test.
        const SavedDevice device =
            runTask(repository->saveFromConnection(info, QString::fromLatin1(address), 10901));
        // The call toggles the mark instead of setting it, so the result is checked: true means
        // the device is now a default.
        EXPECT_EQ(runTask(repository->toggleDefaultDevice(device.id)), true);
        return device;
    }

    DeviceDetectionService detection;
    ScopedVirtualClock clock;
    std::unique_ptr<DatabaseHelper> database;
    std::unique_ptr<SavedDeviceStore> deviceStore;
    std::unique_ptr<SavedDeviceRepository> repository;
    ScriptedScanNetwork scanNetwork;
    InProcessLinkNetwork network;
    std::unique_ptr<NetworkScanService> scanner;
    std::unique_ptr<DiscoverySavedTargets> targets;
    FakeMatchStore store;
    std::unique_ptr<HomeScreenState> state;
};

TEST_F(DiscoverySavedTargetsTest, DefaultsComeWithTheirModeAndLastConnectionAndOnlyLocalOnesAreReachable)
{
    saveDefault("10.20.30.41", "Lane 1");
    // 120,000 virtual ms separate the two saves. That gives Lane 1 its "2m ago" and puts Lane 2
    // ahead of it in the list.
    advanceAfterWork(clock.clock(), 2 * 60 * 1000);
    saveDefault("10.9.9.9", "Lane 2");
    DeviceInfo other;
    other.name = QStringLiteral("Not default");
    // Saved but not toggled, so a list of two shows that devices without the default mark are left
    // out.
    runTask(repository->saveFromConnection(other, QStringLiteral("10.20.30.42"), 10901));

    const QList<SavedTarget> defaults = runTask(targets->getDefaultDevices());
    ASSERT_EQ(defaults.size(), 2);
    EXPECT_EQ(defaults[0].name, QStringLiteral("Lane 2")) << "most recently connected first";
    EXPECT_EQ(defaults[1].address, QStringLiteral("10.20.30.41"));
    EXPECT_EQ(defaults[1].port, 10901);
    EXPECT_EQ(defaults[1].lastConnectedDisplay, QStringLiteral("2m ago"));
    EXPECT_EQ(defaults[0].lastNetworkMode, NetworkModeExtension::detectFromConnectionIp(QStringLiteral("10.9.9.9")));

    EXPECT_TRUE(runTask(targets->isIpReachableOnCurrentNetwork(QStringLiteral("10.20.30.41"))));
    EXPECT_FALSE(runTask(targets->isIpReachableOnCurrentNetwork(QStringLiteral("10.9.9.9"))));
}

TEST_F(DiscoverySavedTargetsTest, AutoConnectGoesToTheReachableDefaultAndCountsTheConnection)
{
    // Outside the host's /24 and with no listener, so a link can come up at Lane 1 alone.
    saveDefault("10.9.9.9", "Far away");
    const SavedDevice lane = saveDefault("10.20.30.41", "Lane 1");
    network.listen(QStringLiteral("10.20.30.41"), 10901);
    state = std::make_unique<HomeScreenState>(configFor(MatchMode::match60), std::nullopt,
                                              withStandIns(HomeScreenState::Services{.store = &store,
                                                                        .transports = &network,
                                                                        .savedTargets = targets.get(),
                                                                        .autoConnect = true}));
    // The test makes no connect call of its own; the link awaited below comes from starting the
    // screen with autoConnect set.
    state->initState();
    LinkSupervision &link = *state->linkSupervision();
    ASSERT_TRUE(waitUntil([&] { return link.isConnected(); }));
    EXPECT_EQ(link.ipAddress(), QStringLiteral("10.20.30.41"));
    EXPECT_TRUE(state->messageLog()->messages().contains(QStringLiteral(">> Auto-connecting to default: Lane 1")));

    InProcessTarget *target = network.targetAt(QStringLiteral("10.20.30.41"), 10901);
    ASSERT_TRUE(target);
    // A 10 m target for the 10 m session: taken, and counted as a connection of the saved target.
    target->send(QByteArrayLiteral(R"({"ECHO":1,"MODEL":1,"NAME":"Lane 1"})"));
    // The count is written some time after the reply arrives, so the row is read again until it
    // stands exactly one above the saved copy.
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<SavedDevice> row = runTask(repository->getDeviceByIp(QStringLiteral("10.20.30.41")));
        return row && row->connectionCount == lane.connectionCount + 1;
    }));
}

/*
 * Builds a chain from the database through the device store and repository to the scanner, the
 * saved targets and the screen state, all on one virtual clock. SetUp() makes the lasting lower
 * part and makeScreen() the rest, so a test can store rows before its screen exists. Each layer is
 * built over the ones below it, which sets the order of teardown.
 */
#pragma once

// A scoring screen over a real saved-target database and a scanner on a scripted network (the
// host at 10.20.30.40), with the in-process link: what the scan dialog's and the connection
// dropdown's tests share.

#include "connection/discovery_saved_targets.h"
#include "core/app_logger.h"
#include "core/clock.h"
#include "data/database_helper.h"
#include "data/saved_device_store.h"
#include "discovery/network_scan_service.h"
#include "discovery/saved_device_repository.h"
#include "link/device_detection_service.h"
#include "link/in_process_link.h"
#include "scoring_screen/home_screen_state.h"
#include "screen_services.h"

#include "../discovery/scripted_scan_network.h"
#include "../match/match_test_support.h"
#include "database_test_access.h"
#include "wait.h"

class DiscoveryScreenTest : public TempHomeTest
{
protected:
    static inline const QString kLocal = QStringLiteral("10.20.30.40");

    void SetUp() override
    {
        TempHomeTest::SetUp();
        AppLogger::initialize();
        DeviceDetectionService::setInstance(&detection);
        // The path comes from homePath(), so the base SetUp() has to run first.
        database = std::make_unique<DatabaseHelper>(homePath() + QStringLiteral("/tarvex.db"));
        deviceStore = std::make_unique<SavedDeviceStore>(DatabaseTestAccess(*database).worker());
        repository = std::make_unique<SavedDeviceRepository>(*deviceStore, clock.clock());
        scanNetwork.addresses = {kLocal};
    }
    void TearDown() override
    {
        // This is the reverse of the build order. The state was handed raw pointers to the saved
        // targets, the scanner and the repository, so it goes before them.
        state.reset();
        savedTargets.reset();
        scanner.reset();
        repository.reset();
        deviceStore.reset();
        database.reset();
        TempHomeTest::TearDown();
    }

    // A fresh scanner (it keeps its finds between scans) and a screen over it.
    HomeScreenState &makeScreen(MatchConfig config)
    {
        // On a second call the old screen goes first, because it was given a raw pointer to the
        // scanner that the next line replaces.
        state.reset();
        scanner = std::make_unique<NetworkScanService>(scanNetwork, network, repository.get(), clock.clock());
        savedTargets = std::make_unique<DiscoverySavedTargets>(*repository, *scanner, clock.clock());
        state = std::make_unique<HomeScreenState>(std::move(config), std::nullopt,
                                                  withStandIns(HomeScreenState::Services{.store = &store,
                                                                            .transports = &network,
                                                                            .savedTargets = savedTargets.get()},
                                                               {.savedDevices = repository.get(), .networkScan = scanner.get()}));
        state->initState();
        return *state;
    }

    DeviceDetectionService detection;
    ScopedVirtualClock clock;
    std::unique_ptr<DatabaseHelper> database;
    std::unique_ptr<SavedDeviceStore> deviceStore;
    std::unique_ptr<SavedDeviceRepository> repository;
    ScriptedScanNetwork scanNetwork;
    InProcessLinkNetwork network;
    // The scanner, the saved targets and the state are null until makeScreen() has run.
    std::unique_ptr<NetworkScanService> scanner;
    std::unique_ptr<DiscoverySavedTargets> savedTargets;
    FakeMatchStore store;
    std::unique_ptr<HomeScreenState> state;
};

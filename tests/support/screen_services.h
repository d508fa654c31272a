#pragma once

#include "connection/connection_part.h"
#include "scoring_screen/link_seams.h"
#include "link/device_detection_service.h"
#include "match/player_backup.h"
#include "platform/haptic_feedback.h"
#include "platform/host_battery.h"
#include "scoring_screen/home_screen_state.h"
#include "scoring_screen/match_selector_navigation.h"
#include "scoring_screen/programme_registry.h"
#include "scoring_screen/screen_part.h"

#include <list>

// The scoring screen's services for a test of the state alone: what the test hands in, and a
// do-nothing stand-in for every other required service (no backup, the shared
// detection service, no saved targets, a mode change that goes nowhere, no haptics, no battery,
// no programmes and no parts). The application hands in real ones for each. The screen has the
// connection wing as the application registers it, last among the parts, made with `wing` (the
// screen's transports and settings unless it names its own).
inline HomeScreenState::Services withStandIns(HomeScreenState::Services services, ConnectionServices wing = {})
{
    static AbsentHostBattery *const battery = new AbsentHostBattery;
    static const ProgrammeRegistry programmes;
    static const ScreenPartRegistry parts;
    if (!services.backup)
        services.backup = &PlayerBackup::none();
    if (!services.detection)
        services.detection = &DeviceDetectionService::instance();
    if (!services.savedTargets)
        services.savedTargets = &SavedTargets::none();
    if (!services.navigation)
        services.navigation = &MatchSelectorNavigation::none();
    if (!services.haptics)
        services.haptics = &HapticFeedback::none();
    if (!services.battery)
        services.battery = battery;
    if (!services.programmes)
        services.programmes = &programmes;
    if (!wing.transports)
        wing.transports = services.transports;
    if (!wing.settings)
        wing.settings = services.settings;
    // The registries live as long as the test program: a screen may be made from these services
    // at any later time.
    static std::list<ScreenPartRegistry> withWing;
    ScreenPartRegistry &registry = withWing.emplace_back(services.parts ? *services.parts : parts);
    registry.add([wing] { return std::make_unique<ConnectionPart>(wing); });
    services.parts = &registry;
    return services;
}

#pragma once

#include "connection/saved_targets.h"
#include "link/device_detection_service.h"
#include "match/player_backup.h"
#include "platform/haptic_feedback.h"
#include "platform/host_battery.h"
#include "scoring_screen/home_screen_state.h"
#include "scoring_screen/match_selector_navigation.h"
#include "scoring_screen/programme_registry.h"
#include "scoring_screen/screen_part.h"

// The scoring screen's services for a test of the state alone: what the test hands in, and a
// do-nothing stand-in for every other required service (no backup, the shared
// detection service, no saved targets, a mode change that goes nowhere, no haptics, no battery,
// no programmes and no parts). The application hands in real ones for each.
inline HomeScreenState::Services withStandIns(HomeScreenState::Services services)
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
    if (!services.parts)
        services.parts = &parts;
    return services;
}

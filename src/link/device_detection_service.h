#pragma once

#include "link/device_info.h"
#include "link/observable_value.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>

// Reads the targets' ECHO replies and checks target models against events. One shared instance;
// the application's composition root may install its own.
class DeviceDetectionService
{
public:
    DeviceDetectionService() = default;

    static DeviceDetectionService &instance();
    // Installs `service` as the shared instance; nullptr puts the built-in one back.
    static void setInstance(DeviceDetectionService *service);

    // The last parsed reply, and the last check.
    ObservableValue<std::optional<DeviceInfo>> currentDeviceNotifier;
    ObservableValue<std::optional<DeviceValidationResult>> validationNotifier;

    DeviceInfo parseEchoResponse(const nlohmann::ordered_json &reply, const std::optional<QString> &connectionIp);
    void clearDeviceInfo();
    DeviceValidationResult validateModelForEvent(TargetModel model, EventType event);

    static bool isPistolEvent(EventType event);
    // The first supported event of the same family (pistol or rifle), else the first supported one.
    static std::optional<EventType> findBestAlternativeEvent(TargetModel model, EventType event);
};

#pragma once

#include "link/device_info.h"

#include <QObject>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// Reads the targets' ECHO replies and checks target models against events. One shared instance,
// made and installed by the application's composition root.
class DeviceDetectionService : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~DeviceDetectionService() override;

    // The instance the composition root installed; stops the process when none was.
    static DeviceDetectionService &instance();
    // Installs `service` (not owned) as the shared instance; nullptr uninstalls.
    static void setInstance(DeviceDetectionService *service);

    // The last parsed reply and the last check of it.
    std::optional<DeviceInfo> currentDevice() const { return m_currentDevice; }
    std::optional<DeviceValidationResult> validation() const { return m_validation; }

    DeviceInfo parseEchoResponse(const nlohmann::ordered_json &reply, const std::optional<QString> &connectionIp);
    void clearDeviceInfo();
    DeviceValidationResult validateModelForEvent(TargetModel model, EventType event);

    static bool isPistolEvent(EventType event);
    // The first supported event of the same family (pistol or rifle), else the first supported one.
    static std::optional<EventType> findBestAlternativeEvent(TargetModel model, EventType event);

signals:
    // Both on every new value, also when it repeats (records without equality).
    void currentDeviceChanged();
    void validationChanged();

private:
    std::optional<DeviceInfo> m_currentDevice;
    std::optional<DeviceValidationResult> m_validation;
};

/*
 * Turns a target's ECHO reply into a stored device record and checks target models against events,
 * suggesting another event when one does not fit. The latest device and the latest check are held
 * separately, each with its own change signal, and a value is stored before its signal goes out.
 * The shared instance must be installed with setInstance before instance() is used.
 */
#include "link/device_detection_service.h"

#include "core/shared_instance.h"
#include "link/log_category.h"

#include <nlohmann/json.hpp>

namespace {
SharedInstance<DeviceDetectionService> g_installedDetection("DeviceDetectionService");
}

DeviceDetectionService::~DeviceDetectionService()
{
    g_installedDetection.release(this);
}

DeviceDetectionService &DeviceDetectionService::instance()
{
    return g_installedDetection.get();
}

void DeviceDetectionService::setInstance(DeviceDetectionService *service)
{
    g_installedDetection.install(service);
}

// An earlier validation result is left as it was; only a new check or clearDeviceInfo replaces it.
DeviceInfo DeviceDetectionService::parseEchoResponse(const nlohmann::ordered_json &reply,
                                                     const std::optional<QString> &connectionIp)
{
    DeviceInfo info = DeviceInfo::fromEchoResponse(reply, connectionIp);
    m_currentDevice = info;
    emit currentDeviceChanged();
    qCInfo(lcLink).noquote() << QStringLiteral("[DeviceDetection] Parsed ECHO: model=%1, network=%2, version=%3, connectionIp=%4")
                                    .arg(TargetModelExtension::displayName(info.targetModel()),
                                         NetworkModeExtension::displayName(info.networkMode()), info.formattedVersion(),
                                         connectionIp.value_or(QStringLiteral("null")));
    return info;
}

// Each value is reset just before its own signal, so a directly connected currentDeviceChanged
// slot still sees the old validation.
void DeviceDetectionService::clearDeviceInfo()
{
    m_currentDevice.reset();
    emit currentDeviceChanged();
    m_validation.reset();
    emit validationChanged();
    qCInfo(lcLink).noquote() << QStringLiteral("[DeviceDetection] Cleared device info");
}

DeviceValidationResult DeviceDetectionService::validateModelForEvent(TargetModel model, EventType event)
{
    DeviceValidationResult result;
    result.model = model;
    result.event = event;
    result.isCompatible = TargetModelExtension::supportsEvent(model, event);
    // The suggestion stays unset for a compatible pair.
    if (!result.isCompatible)
        result.suggestedEvent = findBestAlternativeEvent(model, event);
    m_validation = result;
    emit validationChanged();
    qCInfo(lcLink).noquote() << QStringLiteral("[DeviceDetection] Validation: %1 + %2 = %3")
                                    .arg(TargetModelExtension::displayName(model), valueName(event),
                                         result.isCompatible ? QStringLiteral("COMPATIBLE") : QStringLiteral("INCOMPATIBLE"));
    return result;
}

bool DeviceDetectionService::isPistolEvent(EventType event)
{
    switch (event) {
    case EventType::airPistol10m:
    case EventType::sportsPistol25m:
    case EventType::standardPistol25m:
    case EventType::centreFire25m:
    case EventType::rapidFire25m:
    case EventType::freePistol50m:
        return true;
    default:
        return false;
    }
}

// If a model supports a non-pistol event and then freePistol50m, an unsupported airPistol10m
// yields freePistol50m. Within a family the order of the supported list decides.
std::optional<EventType> DeviceDetectionService::findBestAlternativeEvent(TargetModel model, EventType event)
{
    const auto &supported = TargetModelExtension::supportedEvents(model);
    for (EventType candidate : supported)
        if (isPistolEvent(candidate) == isPistolEvent(event))
            return candidate;
    // No event of the family is supported, so the first of the other family is offered; an empty
    // list gives no suggestion.
    if (!supported.isEmpty())
        return supported.first();
    return std::nullopt;
}

#pragma once

#include "data/enums.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The hardware kinds of target and the events each can score.
enum class TargetModel { legacy, model1, model2, model3 };

// How the application reaches the target.
enum class NetworkMode { direct, range, lan };

namespace TargetModelExtension {
// "Legacy (10m)", "10m Air", "Pro (25m+50m)", "50m Rifle".
QString displayName(TargetModel model);
// The events the model can score, in event order.
const QList<EventType> &supportedEvents(TargetModel model);
bool supportsEvent(TargetModel model, EventType event);
// "TargetModel.model2".
QString textForm(TargetModel model);
} // namespace TargetModelExtension

namespace NetworkModeExtension {
// "DIRECT", "RANGE", "LAN".
QString displayName(NetworkMode mode);
// "NetworkMode.lan".
QString textForm(NetworkMode mode);
// The target's own access point 192.168.109.109 (and no address) is direct, the target network
// 10.109.109.x is lan, every other address range.
NetworkMode detectFromConnectionIp(const std::optional<QString> &address);
} // namespace NetworkModeExtension

// What a target said about itself in its ECHO reply. A value: it is never changed once made.
struct DeviceInfo
{
    std::optional<QString> name;
    std::optional<qint64> modelNumber;
    std::optional<qint64> firmwareNumber;
    std::optional<QString> version;
    std::optional<QString> serialNumber;
    std::optional<QString> connectionIp;
    bool ctrlLocked = false;
    std::optional<double> doppler;

    // Reads the reply. Never fails: a reply it cannot read gives a DeviceInfo with only the
    // address (a legacy target). "NAME" and "VERSION" must be text or null; the fields the
    // application does not keep ("MAC", "STA_IP", counts and flags) are not checked.
    static DeviceInfo fromEchoResponse(const nlohmann::ordered_json &reply, const std::optional<QString> &connectionIp);

    TargetModel targetModel() const;
    NetworkMode networkMode() const;
    // "v1.0.9" from firmware number 109; else the version text; else "Unknown".
    QString formattedVersion() const;
    // "DeviceInfo(name: ..., model: ..., network: ..., version: ...)".
    QString toString() const;

    // The tolerant readers of the reply's numbers and flags.
    static std::optional<qint64> parseIntSafe(const nlohmann::ordered_json *value);
    static std::optional<double> parseDoubleSafe(const nlohmann::ordered_json *value);
    static bool parseBoolSafe(const nlohmann::ordered_json *value);
};

// The event names the model check shows: "10m Air Pistol", "25m Rapid Fire", "50m Rifle 3-Position".
QString deviceEventLabel(EventType event);

// The outcome of checking a model against an event.
struct DeviceValidationResult
{
    TargetModel model = TargetModel::legacy;
    EventType event = EventType::airPistol10m;
    bool isCompatible = false;
    std::optional<EventType> suggestedEvent;

    // Empty when compatible; else "This <model> target does not support <event>. Please select
    // a compatible event or connect to a different target."
    QString incompatibilityMessage() const;
    QString toString() const;
};

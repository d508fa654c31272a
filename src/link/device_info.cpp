/*
 * Turns a target's ECHO reply into a DeviceInfo and derives from it the hardware model, the
 * network mode and the texts that describe them. fromEchoResponse reads the kept members through a
 * strict reader for texts and tolerant readers for numbers and flags; an exception on the way
 * yields a DeviceInfo holding the address alone. Model and mode are not stored: targetModel and
 * networkMode work them out at each call from modelNumber and connectionIp. The model in turn
 * selects the event list that supportsEvent searches. Apart from constant tables, no state
 * outlives a call.
 */
#include "link/device_info.h"

#include "link/link_text.h"
#include "link/log_category.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <iterator>
#include <limits>
#include <stdexcept>

using Json = nlohmann::ordered_json;
using LinkText::member;

namespace TargetModelExtension {

QString displayName(TargetModel model)
{
    switch (model) {
    case TargetModel::legacy: return QStringLiteral("Legacy (10m)");
    case TargetModel::model1: return QStringLiteral("10m Air");
    case TargetModel::model2: return QStringLiteral("Pro (25m+50m)");
    case TargetModel::model3: return QStringLiteral("50m Rifle");
    }
    // Reached only by a value outside the enumerators. The switch has no default label, so a
    // compiler that checks switches can point out an enumerator added without a name.
    return QString();
}

const QList<EventType> &supportedEvents(TargetModel model)
{
    // The lists are function statics, built once, so the returned reference stays valid after the
    // call and callers need not copy.
    static const QList<EventType> tenMetre = {EventType::airPistol10m, EventType::airRifle10m};
    static const QList<EventType> pro = {EventType::sportsPistol25m, EventType::standardPistol25m,
                                         EventType::centreFire25m,   EventType::rapidFire25m,
                                         EventType::freePistol50m,   EventType::rifleProne50m,
                                         EventType::rifle3P50m};
    static const QList<EventType> rifle50 = {EventType::rifleProne50m, EventType::rifle3P50m};
    switch (model) {
    case TargetModel::legacy:
    case TargetModel::model1: return tenMetre;
    case TargetModel::model2: return pro;
    case TargetModel::model3: return rifle50;
    }
    return tenMetre;
}

bool supportsEvent(TargetModel model, EventType event)
{
    return supportedEvents(model).contains(event);
}

QString textForm(TargetModel model)
{
    static const char *const names[] = {"legacy", "model1", "model2", "model3"};
    // The enumerator's value is the index, so the names must stay in the order of TargetModel, and
    // a new enumerator needs its entry here.
    return QStringLiteral("TargetModel.") + QLatin1String(names[int(model)]);
}

} // namespace TargetModelExtension

namespace NetworkModeExtension {

QString displayName(NetworkMode mode)
{
    switch (mode) {
    case NetworkMode::direct: return QStringLiteral("DIRECT");
    case NetworkMode::range: return QStringLiteral("RANGE");
    case NetworkMode::lan: return QStringLiteral("LAN");
    }
    return QString();
}

QString textForm(NetworkMode mode)
{
    static const char *const names[] = {"direct", "range", "lan"};
    return QStringLiteral("NetworkMode.") + QLatin1String(names[int(mode)]);
}

NetworkMode detectFromConnectionIp(const std::optional<QString> &address)
{
    if (!address || address->isEmpty())
        return NetworkMode::direct;
    if (address->startsWith(QLatin1String("10.109.109.")))
        return NetworkMode::lan;
    if (*address == QLatin1String("192.168.109.109"))
        return NetworkMode::direct;
    return NetworkMode::range;
}

} // namespace NetworkModeExtension

namespace {

// A member that must be text or null.
std::optional<QString> textOrNull(const Json &object, const char *key)
{
    const Json *v = member(object, key);
    if (!v || v->is_null())
        return std::nullopt;
    // The exception leaves through fromEchoResponse's try block, so one text of the wrong kind
    // discards the whole reply.
    if (!v->is_string())
        throw std::invalid_argument(std::string("\"") + key + "\" is not a text");
    return QString::fromStdString(v->get_ref<const std::string &>());
}

// Keeps a text without JSON quotes and writes other kinds as JSON, so a serial number sent as a
// number is kept instead of failing the reply.
QString textFormOf(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string &>());
    return LinkText::compactJson(value);
}

QString orNull(const std::optional<QString> &text)
{
    return text ? *text : QStringLiteral("null");
}

} // namespace

std::optional<qint64> DeviceInfo::parseIntSafe(const Json *value)
{
    if (!value || value->is_null())
        return std::nullopt;
    if (value->is_number_integer())
        return value->get<qint64>();
    if (value->is_number_unsigned())
        return value->get<quint64>() > quint64(std::numeric_limits<qint64>::max())
                   ? std::nullopt : std::optional<qint64>(qint64(value->get<quint64>()));
    if (value->is_number_float()) {
        // Cuts toward zero: 2.9 gives 2 and -2.9 gives -2. NaN and the infinities pass through
        // trunc unchanged and are caught by the next test.
        const double d = std::trunc(value->get<double>());
        // The bound lies just under 2^63 (about 9.223e18), so the conversion below stays within
        // qint64; converting a larger double would be undefined.
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
            return std::nullopt;
        return qint64(d);
    }
    if (value->is_string()) {
        bool ok = false;
        // The whole trimmed text must be an integer: " 109 " gives 109, but "2.5" gives nothing,
        // although the JSON number 2.5 gives 2.
        const qint64 n = QString::fromStdString(value->get_ref<const std::string &>()).trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(n) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<double> DeviceInfo::parseDoubleSafe(const Json *value)
{
    if (!value || value->is_null())
        return std::nullopt;
    if (value->is_number())
        return value->get<double>();
    if (value->is_string()) {
        bool ok = false;
        // Qt reads the text in the C locale whatever the system's settings, so the decimal mark is
        // a point: "1.5" is read, "1,5" is not.
        const double d = QString::fromStdString(value->get_ref<const std::string &>()).trimmed().toDouble(&ok);
        return ok ? std::optional<double>(d) : std::nullopt;
    }
    return std::nullopt;
}

// There is no "unknown" result: an absent, null or unreadable flag is false, just like one sent as
// false.
bool DeviceInfo::parseBoolSafe(const Json *value)
{
    if (!value || value->is_null())
        return false;
    if (value->is_boolean())
        return value->get<bool>();
    // Only the integer 1 is true. 2 is false, and so is 1.0, which JSON holds as a float and which
    // reaches the final return.
    if (value->is_number_integer() || value->is_number_unsigned())
        return value->get<qint64>() == 1;
    if (value->is_string()) {
        const QString text = QString::fromStdString(value->get_ref<const std::string &>());
        // The text is not trimmed, unlike in the number readers: "TRUE" is true, " true" is false.
        return text.toLower() == QLatin1String("true") || text == QLatin1String("1");
    }
    return false;
}

DeviceInfo DeviceInfo::fromEchoResponse(const Json &reply, const std::optional<QString> &connectionIp)
{
    try {
        if (!reply.is_object())
            throw std::invalid_argument("the reply is not an object");
        // Filled inside the try block and dropped if a reader throws, so a half-read reply never
        // gets out. With "NAME" sent as 5, a valid "MODEL" of 2 is lost too and the target counts
        // as legacy.
        DeviceInfo info;
        info.name = textOrNull(reply, "NAME");
        info.modelNumber = parseIntSafe(member(reply, "MODEL"));
        info.firmwareNumber = parseIntSafe(member(reply, "TX_VERSION"));
        info.version = textOrNull(reply, "VERSION");
        if (const Json *sn = member(reply, "SN"); sn && !sn->is_null())
            info.serialNumber = textFormOf(*sn);
        info.ctrlLocked = parseBoolSafe(member(reply, "CTRL_LOCKED"));
        info.doppler = parseDoubleSafe(member(reply, "DOPPLER"));
        // "STA_IP", "ETH_IP", "AP_IP", "CTRL_OWNER_POOL", "MAC" and the counts are not kept, so
        // their form does not matter: a target that sends its MAC as a number is still itself.
        info.connectionIp = connectionIp;
        return info;
    } catch (const std::exception &e) {
        qCInfo(lcLink).noquote() << QStringLiteral("Error parsing ECHO response: ") + QString::fromUtf8(e.what());
        // Starts afresh and keeps the address, so networkMode still answers correctly for a target
        // whose reply could not be read.
        DeviceInfo fallback;
        fallback.connectionIp = connectionIp;
        return fallback;
    }
}

TargetModel DeviceInfo::targetModel() const
{
    if (!modelNumber)
        return TargetModel::legacy;
    switch (*modelNumber) {
    case 1: return TargetModel::model1;
    case 2: return TargetModel::model2;
    case 3: return TargetModel::model3;
    // A number outside 1 to 3 counts as legacy, so a target reporting 7 is offered the 10 m
    // events.
    default: return TargetModel::legacy;
    }
}

NetworkMode DeviceInfo::networkMode() const
{
    return NetworkModeExtension::detectFromConnectionIp(connectionIp);
}

QString DeviceInfo::formattedVersion() const
{
    if (firmwareNumber) {
        const qint64 n = *firmwareNumber;
        // In C++ the remainder takes the sign of the dividend; adding m and reducing again keeps
        // it in 0 to m - 1, so no minus sign appears inside the last two parts.
        auto mod = [](qint64 a, qint64 m) { return ((a % m) + m) % m; };
        // The last two decimal digits are one part each and the rest is the first: 1234 gives 12,
        // then 34 / 10 = 3, then 4, so "v12.3.4".
        return QStringLiteral("v%1.%2.%3").arg(n / 100).arg(mod(n, 100) / 10).arg(mod(n, 10));
    }
    if (version)
        return *version;
    return QStringLiteral("Unknown");
}

QString DeviceInfo::toString() const
{
    return QStringLiteral("DeviceInfo(name: %1, model: %2, network: %3, version: %4)")
        .arg(orNull(name), TargetModelExtension::displayName(targetModel()),
             NetworkModeExtension::displayName(networkMode()), formattedVersion());
}

QString deviceEventLabel(EventType event)
{
    static const char *const labels[] = {"10m Air Pistol",       "10m Air Rifle",   "25m Sports Pistol",
                                         "25m Standard Pistol",  "25m Centre Fire", "25m Rapid Fire",
                                         "50m Rifle Prone",      "50m Rifle 3-Position", "50m Free Pistol"};
    // Checks only the number of labels. Their order must follow EventType by hand, since the
    // event's value is the index.
    static_assert(std::size(labels) == kEventTypeCount);
    return QString::fromLatin1(labels[int(event)]);
}

QString DeviceValidationResult::incompatibilityMessage() const
{
    // The flag is read as stored, not worked out from model and event, so whoever fills the struct
    // must keep the three in step.
    if (isCompatible)
        return QString();
    return QStringLiteral("This %1 target does not support %2. Please select a compatible event or connect to a "
                          "different target.")
        .arg(TargetModelExtension::displayName(model), deviceEventLabel(event));
}

QString DeviceValidationResult::toString() const
{
    return QStringLiteral("DeviceValidationResult(model: %1, event: %2, compatible: %3)")
        .arg(TargetModelExtension::displayName(model), valueName(event),
             isCompatible ? QStringLiteral("true") : QStringLiteral("false"));
}

/*
 * Turns what a target answers on the network into DiscoveredDevice entries and combines entries
 * for the same device. parseUdp reads a comma-separated datagram and can give two entries, one for
 * each interface that is up; parseEcho reads a JSON reply and gives one. Both check the whole
 * reply before building anything and hand back an unusable one as an error text with no entry.
 * mergedWith then lets a later answer update an earlier one without losing details it left out.
 */
#include "discovery/discovered_device.h"

#include "discovery/lane_name.h"
#include "discovery/ipv4.h"

#include <QJsonDocument>
#include <QStringDecoder>

#include <nlohmann/json.hpp>

QString DiscoveredDevice::displayName() const
{
    // The lane name stands in only when there is no name at all; a name that is set but empty is
    // returned as it is.
    return name ? *name : laneName();
}

QString DiscoveredDevice::laneName() const
{
    return LaneName::masked(ip);
}

DiscoveredDevice DiscoveredDevice::copyWith(int newPort) const
{
    DiscoveredDevice copy = *this;
    copy.port = newPort;
    return copy;
}

QString DiscoveredDevice::toString() const
{
    return QStringLiteral("DiscoveredDevice(%1, %2, %3)").arg(displayName(), ip).arg(port);
}

DiscoveredDevice DiscoveredDevice::basicEntry(const QString &ip, const QDateTime &now)
{
    DiscoveredDevice device;
    device.ip = ip;
    device.discoveredAt = now;
    return device;
}

DiscoveredDevice DiscoveredDevice::mergedWith(const DiscoveredDevice &newer) const
{
    // The newer entry wins for address, port, time and reachability. Only the optional details are
    // filled from the older one, and only where the newer has none.
    DiscoveredDevice merged = newer;
    // A real name beats an empty one, and either beats none.
    if (!merged.name || (merged.name->isEmpty() && name && !name->isEmpty()))
        merged.name = name;
    if (!merged.model)
        merged.model = model;
    if (!merged.networkMode)
        merged.networkMode = networkMode;
    if (!merged.firmwareNumber)
        merged.firmwareNumber = firmwareNumber;
    // Taken whole or not at all; the two maps are not mixed key by key.
    if (!merged.rawData)
        merged.rawData = rawData;
    return merged;
}

namespace DiscoveryReply {

std::optional<int> firmwareNumber(const QString &version)
{
    // "1.2.3" gives 1 * 100 + 2 * 10 + 3 = 123. Parts after the third are ignored, and fewer than
    // three give no number.
    const QStringList parts = version.split(QLatin1Char('.'));
    if (parts.size() < 3)
        return std::nullopt;
    auto number = [](const QString &part) {
        bool ok = false;
        // An unreadable part counts as 0 and does not spoil the rest: "1.x.4" gives 104. With
        // parts capped at 999 the largest result is 110889, well within int.
        const int value = part.trimmed().toInt(&ok);
        // Each part is one digit of the number; a part out of range could only overflow it.
        return ok && value >= 0 && value < 1000 ? value : 0;
    };
    return number(parts[0]) * 100 + number(parts[1]) * 10 + number(parts[2]);
}

bool stateIsUp(const QString &word)
{
    const QString upper = word.toUpper();
    // Only these words mean down, in either case; any other word counts as up.
    return !(upper.isEmpty() || upper == QLatin1String("0") || upper == QLatin1String("RED")
             || upper == QLatin1String("OFF"));
}

QString cleanName(const QString &name)
{
    QString cleaned;
    cleaned.reserve(name.size());
    for (QChar c : name) {
        // Drops line breaks, zero-width marks and text direction marks, which would upset a
        // one-line display. The cut to length comes afterwards, so dropped characters do not use
        // up any of it.
        if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format)
            cleaned.append(c);
    }
    return cleaned.left(kMaxNameLength);
}

namespace {

// Both forms mean that the interface has no address, so callers test this before asking for a
// strict IPv4 address.
bool isUnsetAddress(const QString &address)
{
    return address.isEmpty() || address == QLatin1String("0.0.0.0");
}

} // namespace

UdpResult parseUdp(const QByteArray &datagram, const QString &sender, const QStringList &localAddresses,
                   const QDateTime &now)
{
    // Checked on the raw bytes, before any decoding or splitting is spent on an oversized
    // datagram.
    if (datagram.size() > kMaxDatagramBytes)
        return {{}, QStringLiteral("reply of %1 bytes is longer than %2").arg(datagram.size()).arg(kMaxDatagramBytes)};
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoder does its work when the result becomes a QString, so hasError can be asked only
    // after this line.
    const QString text = QString(decoder(datagram)).trimmed();
    if (decoder.hasError())
        return {{}, QStringLiteral("reply is not UTF-8 text")};
    const QStringList fields = text.split(QLatin1Char(','));
    // Further fields are accepted and ignored, so a longer reply still parses.
    if (fields.size() < 8)
        return {{}, QStringLiteral("reply has %1 fields, fewer than 8").arg(fields.size())};
    bool portOk = false;
    const int port = fields[3].trimmed().toInt(&portOk);
    if (!portOk || port < 1 || port > 65535)
        return {{}, QStringLiteral("reply port is not 1 to 65535")};

    const QString name = cleanName(fields[0].trimmed());
    const QString staIp = fields[1].trimmed();
    const QString ethIp = fields[2].trimmed();
    const QString version = fields[4].trimmed();
    bool shotsOk = false;
    // An unreadable shot count does not reject the reply; it is recorded as 0 in the raw data.
    const qint64 totalShots = fields[5].trimmed().toLongLong(&shotsOk);
    const bool wifiUp = stateIsUp(fields[6].trimmed());
    const bool lanUp = stateIsUp(fields[7].trimmed());
    // Both addresses are checked even when their interface is down, because both go into the raw
    // data and ethIp may become an entry's address.
    for (const QString &address : {staIp, ethIp}) {
        if (!isUnsetAddress(address) && !Ipv4::isStrict(address))
            return {{}, QStringLiteral("reply address is no IPv4 address")};
    }

    const QVariantMap raw{
        {QStringLiteral("NAME"), name},
        {QStringLiteral("STA_IP"), staIp},
        {QStringLiteral("ETH_IP"), ethIp},
        {QStringLiteral("PORT"), port},
        {QStringLiteral("VERSION"), version},
        {QStringLiteral("TOTAL_SHOTS"), shotsOk ? totalShots : 0},
        {QStringLiteral("WIFI_STATE"), wifiUp},
        {QStringLiteral("LAN_STATE"), lanUp},
    };
    auto entry = [&](const QString &ip, NetworkMode mode, bool reachable) {
        DiscoveredDevice device;
        device.ip = ip;
        device.port = port;
        device.name = name;
        device.networkMode = mode;
        device.firmwareNumber = firmwareNumber(version);
        device.discoveredAt = now;
        device.rawData = raw;
        device.isReachable = reachable;
        return device;
    };
    UdpResult result;
    // The reported address only shows that the Wi-Fi link exists; the entry uses the sender's
    // address, from which the reply demonstrably came.
    if (wifiUp && !isUnsetAddress(staIp))
        result.entries << entry(sender, NetworkMode::range, true);
    // The Ethernet address may lie on a network this computer is not part of, so it is listed but
    // marked reachable only when it shares a local /24.
    if (lanUp && !isUnsetAddress(ethIp))
        result.entries << entry(ethIp, NetworkMode::lan, Ipv4::isOnLocal24(ethIp, localAddresses));
    // With neither interface usable the device still answered, so it is listed as a direct
    // connection. A reply accepted this far therefore gives one or two entries, not zero.
    if (result.entries.isEmpty())
        result.entries << entry(sender, NetworkMode::direct, true);
    return result;
}

namespace {

// The member's text; none when absent or null. Throws for a present value that is not text.
std::optional<QString> textMember(const nlohmann::ordered_json &reply, const char *key)
{
    const auto it = reply.find(key);
    if (it == reply.end() || it->is_null())
        return std::nullopt;
    // The throw is caught in parseEcho, where its text becomes the error of the result.
    if (!it->is_string())
        throw std::invalid_argument(std::string(key) + " is not text");
    return QString::fromStdString(it->get<std::string>());
}

bool isNumberOne(const nlohmann::ordered_json &reply, const char *key)
{
    const auto it = reply.find(key);
    // Both 1 and 1.0 count; true and the text "1" do not, as neither is a JSON number.
    return it != reply.end() && it->is_number() && it->get<double>() == 1.0;
}

// The member read as an integer, from a number or its text; none otherwise.
std::optional<qint64> integerMember(const nlohmann::ordered_json &reply, const char *key)
{
    const auto it = reply.find(key);
    if (it == reply.end())
        return std::nullopt;
    if (it->is_number_integer())
        return it->get<qint64>();
    // Flags, nulls, lists and objects leave this empty, and empty text does not read as a number,
    // so they give none. The text " 42 " gives 42.
    QString text;
    if (it->is_string())
        text = QString::fromStdString(it->get<std::string>());
    else if (it->is_number_float())
        text = QString::fromStdString(it->dump());
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

EchoResult parseEcho(const nlohmann::ordered_json &reply, const QString &ip, const QDateTime &now)
{
    if (!reply.is_object())
        return {std::nullopt, QStringLiteral("reply is not a JSON object")};
    std::optional<QString> name, staIp, ethIp;
    try {
        name = textMember(reply, "NAME");
        staIp = textMember(reply, "STA_IP");
        ethIp = textMember(reply, "ETH_IP");
    } catch (const std::exception &e) {
        return {std::nullopt, QString::fromUtf8(e.what())};
    }
    for (const auto &address : {staIp, ethIp}) {
        if (address && !isUnsetAddress(*address) && !Ipv4::isStrict(*address))
            return {std::nullopt, QStringLiteral("reply address is no IPv4 address")};
    }

    // The address is the one the caller passed in, not one named in the reply.
    DiscoveredDevice device;
    device.ip = ip;
    device.discoveredAt = now;
    if (name)
        device.name = cleanName(*name);
    // An absent MODEL leaves the model unset, so mergedWith can keep an earlier one. A MODEL that
    // is present but not 1, 2 or 3, such as 7 or a word, means legacy.
    if (reply.contains("MODEL")) {
        const auto model = integerMember(reply, "MODEL");
        device.model = model == 1 ? TargetModel::model1
                     : model == 2 ? TargetModel::model2
                     : model == 3 ? TargetModel::model3
                                  : TargetModel::legacy;
    }
    if (isNumberOne(reply, "ETH_LINK") && ethIp && !isUnsetAddress(*ethIp))
        device.networkMode = NetworkMode::lan;
    else if (isNumberOne(reply, "STA_CONNECTED") && staIp && !staIp->isEmpty())
        device.networkMode = *staIp == QLatin1String("0.0.0.0") ? NetworkMode::direct : NetworkMode::range;
    else
        device.networkMode = NetworkMode::direct;
    // The range is tested on the 64-bit value, before the cast to int could change it. A value
    // outside it leaves the number unset, and a merge then keeps the earlier one.
    if (const auto firmware = integerMember(reply, "TX_VERSION"); firmware && *firmware >= 0 && *firmware <= 1'000'000)
        device.firmwareNumber = int(*firmware);
    // Going through JSON text converts the library's object into Qt's map. The members stay as
    // sent, so NAME in here can differ from the cleaned device name.
    device.rawData = QJsonDocument::fromJson(QByteArray::fromStdString(reply.dump())).toVariant().toMap();
    return {device, QString()};
}

} // namespace DiscoveryReply

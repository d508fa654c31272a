#pragma once

#include "link/device_info.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One target found by a scan. A value: a later find of the same address is merged into a new one.
struct DiscoveredDevice
{
    Q_GADGET
    Q_PROPERTY(QString ip MEMBER ip CONSTANT)
    Q_PROPERTY(int port MEMBER port CONSTANT)
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    Q_PROPERTY(bool isReachable MEMBER isReachable CONSTANT)

public:
    static constexpr int kDefaultPort = 10901;

    QString ip;
    int port = kDefaultPort;
    // A UDP find carries the reply's first field even when it is empty.
    std::optional<QString> name;
    std::optional<TargetModel> model;
    std::optional<NetworkMode> networkMode;
    std::optional<int> firmwareNumber;
    QDateTime discoveredAt;
    std::optional<QVariantMap> rawData;
    // False only for a LAN entry whose address is on none of the host's /24 networks.
    bool isReachable = true;

    // The name when there is one (even an empty one), else the lane name of the address.
    QString displayName() const;
    QString laneName() const;
    DiscoveredDevice copyWith(int newPort) const;
    // "DiscoveredDevice(<display name>, <address>, <port>)".
    QString toString() const;

    // What a TCP connection without an ECHO reply tells: the address and the link port.
    static DiscoveredDevice basicEntry(const QString &ip, const QDateTime &now);
    // This find with the fields the later find `newer` lacks kept from this one: a find never
    // loses a name, model, network mode, firmware number or reply learned earlier.
    DiscoveredDevice mergedWith(const DiscoveredDevice &newer) const;
};

Q_DECLARE_METATYPE(DiscoveredDevice)

// The replies of targets, read strictly: what cannot be read is rejected whole, with the reason.
namespace DiscoveryReply {

// Longest reply datagram taken; a longer one is rejected.
inline constexpr int kMaxDatagramBytes = 512;
// Longest target name kept, in characters, after control characters are removed.
inline constexpr int kMaxNameLength = 64;

struct UdpResult
{
    QList<DiscoveredDevice> entries;
    QString error; // empty when the reply was read
};

// One reply datagram "NAME,STA_IP,ETH_IP,PORT,VERSION,TOTAL_SHOTS,WIFI_STATE,LAN_STATE[,...]" from
// `sender`: the WiFi (range) and LAN entries it announces, or one direct entry at the sender.
// `localAddresses` decide whether a LAN entry is reachable.
UdpResult parseUdp(const QByteArray &datagram, const QString &sender, const QStringList &localAddresses,
                   const QDateTime &now);

// "1.0.9" -> 109; fewer than three parts -> none; a part that is no number counts 0.
std::optional<int> firmwareNumber(const QString &version);
// Up for anything but "0", "RED", "OFF" and the empty word (case ignored).
bool stateIsUp(const QString &word);
// Control characters removed, cut to kMaxNameLength.
QString cleanName(const QString &name);

struct EchoResult
{
    std::optional<DiscoveredDevice> device;
    QString error; // empty when the reply was read
};

// The find an ECHO reply object gives for `ip`: model, network mode, firmware and name from it.
// A NAME, STA_IP or ETH_IP that is present but not text, or an address member that is no strict
// IPv4 address, rejects the reply.
EchoResult parseEcho(const nlohmann::ordered_json &reply, const QString &ip, const QDateTime &now);

} // namespace DiscoveryReply

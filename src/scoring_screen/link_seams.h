#pragma once

// What the frame's link supervision needs of the connection wing above it: the saved targets that
// auto-connect and recovery read, and the recovery it starts and stops.

#include "link/device_info.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// A saved target as connection supervision reads it.
struct SavedTarget
{
    QString name;
    QString address;
    int port = 0;
    std::optional<NetworkMode> lastNetworkMode;
    // "Never", "Just now", "5m ago" and the like, as of the read.
    QString lastConnectedDisplay;
};

// The saved targets and the reachability test of target discovery, as connection supervision uses
// them (the connection wing's DiscoverySavedTargets in the application). The default has no saved targets, finds no
// address reachable and saves nothing, so auto-connect goes to the stored address.
class SavedTargets
{
public:
    virtual ~SavedTargets() = default;

    // The saved targets marked default, most recently connected first; empty when the query fails.
    virtual QCoro::Task<QList<SavedTarget>> getDefaultDevices() { co_return QList<SavedTarget>{}; }
    // True when the address lies in the same /24 as one of the host's IPv4 addresses; sends nothing.
    virtual QCoro::Task<bool> isIpReachableOnCurrentNetwork(QString address)
    {
        (void)address;
        co_return false;
    }
    // Records the connected target among the saved ones.
    virtual QCoro::Task<> saveFromConnection(DeviceInfo info, QString address, int port)
    {
        (void)info;
        (void)address;
        (void)port;
        co_return;
    }
    static SavedTargets &none();
};

// The phased recovery of a lost link and the background poll, as connection supervision starts
// and stops them (the connection wing installs its own through ScreenContext::linkControl). The
// default does nothing.
class LinkRecovery
{
public:
    virtual ~LinkRecovery() = default;

    virtual void triggerPhasedRecovery() {}
    virtual void cancelPhasedRecovery() {}
    virtual void stopBackgroundPoll() {}

    static LinkRecovery &none();
};

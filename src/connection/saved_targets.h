#pragma once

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
// them (DiscoverySavedTargets in the application). The default has no saved targets, finds no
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
// and stops them. The default does nothing.
class LinkRecovery
{
public:
    virtual ~LinkRecovery() = default;

    virtual void triggerPhasedRecovery() {}
    virtual void cancelPhasedRecovery() {}
    virtual void stopBackgroundPoll() {}

    static LinkRecovery &none();
};

// A target chosen in a scan dialog.
struct ScanChoice
{
    QString address;
    int port = 0;
};

// The scan dialogs of target discovery as the screen opens them: the manual scan and the automatic
// scan that recovery shows last. Each completes with the chosen target, or none when closed
// without a choice. The default closes both at once without one.
class ScanDialogs
{
public:
    virtual ~ScanDialogs() = default;

    virtual QCoro::Task<std::optional<ScanChoice>> show() { co_return std::nullopt; }
    virtual QCoro::Task<std::optional<ScanChoice>> showAutoScan(QString message)
    {
        (void)message;
        co_return std::nullopt;
    }

    static ScanDialogs &none();
};

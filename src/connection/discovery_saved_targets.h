#pragma once

#include "scoring_screen/link_seams.h"

class Clock;
class NetworkScanService;
class SavedDeviceRepository;

// The saved targets of target discovery as connection supervision reads them: the default targets
// from the saved-target repository, the reachability test of the scanner. Made by the scoring
// screen's factory over the composition root's repository and scanner.
class DiscoverySavedTargets final : public SavedTargets
{
public:
    DiscoverySavedTargets(SavedDeviceRepository &repository, NetworkScanService &scanner, Clock &clock);

    QCoro::Task<QList<SavedTarget>> getDefaultDevices() override;
    QCoro::Task<bool> isIpReachableOnCurrentNetwork(QString address) override;
    QCoro::Task<> saveFromConnection(DeviceInfo info, QString address, int port) override;

private:
    SavedDeviceRepository &m_repository;
    NetworkScanService &m_scanner;
    Clock &m_clock;
};

#pragma once

#include "shell/startup_services.h"

// Backup files "found" on this machine as the test lists them; a restore imports them all and a
// background backup is only counted.
class FakeDataExchange final : public PlayerDataExchange
{
public:
    QCoro::Task<> initializeExportDirectory() override { co_return; }
    QCoro::Task<QStringList> findBackupFiles() override { co_return QStringList(files); }
    QCoro::Task<> triggerBackupIfNeeded() override
    {
        ++backupsTriggered;
        co_return;
    }
    QCoro::Task<int> restoreFromBackupFiles(QStringList given) override
    {
        restored = given;
        co_return static_cast<int>(given.size());
    }

    QStringList files;
    QStringList restored;
    int backupsTriggered = 0;
};

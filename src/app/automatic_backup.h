#pragma once

#include "match/player_backup.h"
#include "shell/startup_services.h"

#include <memory>

class AutoBackupService;
class Clock;
class DatabaseHelper;
class PlayerDataService;
class SettingsService;

// The automatic player backup as start-up and the scoring screen reach it: start-up prepares the
// export folder, looks for backups, restores them or starts a backup; the match flow starts a
// backup when the application goes to the background. The backup runs only when the last one is
// older than its interval, and the players are read only then.
class AutomaticBackup final : public PlayerDataExchange, public PlayerBackup
{
public:
    AutomaticBackup(DatabaseHelper &database, SettingsService &settings, Clock &clock);
    ~AutomaticBackup() override;

    AutoBackupService &service() { return *m_backup; }

    QCoro::Task<> initializeExportDirectory() override;
    QCoro::Task<QStringList> findBackupFiles() override;
    QCoro::Task<> triggerBackupIfNeeded() override;
    QCoro::Task<int> restoreFromBackupFiles(QStringList files) override;

private:
    struct NoDialogs;
    std::unique_ptr<NoDialogs> m_noDialogs;
    std::unique_ptr<PlayerDataService> m_data;
    std::unique_ptr<AutoBackupService> m_backup;
};

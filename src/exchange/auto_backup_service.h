#pragma once

#include "data/player.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class Clock;
class PlayerHistoryReaders;
class PlayerDataService;
class PlayerStore;
class QThreadPool;
class SettingsService;

// What a restore did with each backup file, in the order the files were imported.
struct BackupRestoreReport
{
    struct File
    {
        QString path;
        bool restored = false;
        QString text; // the import's result text, or why the file was not imported
    };
    QList<File> files;
    int restored = 0;
};

// Copies every player into "Documents/Tarvex/auto_backups" in the user's home, one ".txplayer"
// file per player with the photo beside it, at most once every 30 minutes; the folder survives a
// reinstallation, and a new installation restores from it.
//
// Each player's records are read in one read transaction through a read-only connection on a
// thread of its own (PlayerHistoryReader), beside the database worker: a live match's saves never
// queue behind the backup's reads. The documents are built and written on a thread of the backup's
// own, so the user-interface thread only starts the work. The backup's threads run at idle
// priority: on a busy machine a live match's threads never wait for a core behind them. A backup that cannot be written keeps the file it
// would have replaced; a player whose records cannot be read fails alone. The last backup time is
// stored only when a backup wrote something, and a time in the future (a clock set back) counts as
// due. A trigger that comes while a backup runs is skipped. Every problem is an "AutoBackup" log
// line: nothing here raises towards the caller.
class AutoBackupService
{
public:
    static constexpr std::chrono::minutes kInterval{30};

    struct Services
    {
        // The backup's reads go through a read-only connection of their own beside the database
        // worker, one reader per backup.
        PlayerHistoryReaders &histories;
        PlayerStore &players;
        PlayerDataService &data;
        SettingsService &settings;
        Clock &clock;
        // HOME (or USERPROFILE) decides the backup folder.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    };

    explicit AutoBackupService(Services services);
    ~AutoBackupService();

    // Backs every stored player up when the interval has passed; the players are read only then.
    QCoro::Task<> triggerBackupIfNeeded();
    // Backs the given players up when the interval has passed.
    QCoro::Task<> triggerBackupIfNeeded(QList<Player> players);
    // The backup files in the backup folder (any case of ".txplayer"), by name.
    QCoro::Task<QStringList> findBackupFiles();
    // Imports the files over stored players with the same id; the files of one player id are
    // imported oldest "exportDate" first, so the newest decides. A photo beside a file comes with it.
    QCoro::Task<BackupRestoreReport> restoreFromBackupFiles(QStringList files);

    // The backup folder, created (owner-only) when missing; none without a home folder or when it
    // cannot be made.
    std::optional<QString> backupDirectory() const;
    bool isRunning() const { return m_running; }

private:
    bool isDue() const;
    QCoro::Task<> performBackup(QString folder, QList<Player> players);

    Services m_services;
    // Builds and writes the files at idle priority, one player at a time.
    std::unique_ptr<QThreadPool> m_background;
    bool m_running = false;
    // False once the service is gone. The application may close during a backup or a restore;
    // each of their steps after an await looks at a copy of this first, and the work ends there.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

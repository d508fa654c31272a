/*
 * Joins the player data service and the backup service, built over one database and clock, into a
 * single object for start-up and the match flow. Preparing the export folder goes to the data
 * service; finding, restoring and starting backups go to the backup service, which is handed that
 * same data service. The tasks are passed on as they come, except the restore, which is awaited
 * for its count.
 */
#include "app/automatic_backup.h"

#include "data/database_helper.h"
#include "exchange/auto_backup_service.h"
#include "exchange/player_data_service.h"
#include "platform/file_picker.h"
#include "platform/save_location_chooser.h"

// The backup only builds and imports documents: it never asks the user for a place.
struct AutomaticBackup::NoDialogs final : SaveLocationChooser, FilePicker
{
    QCoro::Task<std::optional<QString>> chooseSaveLocation(SaveLocationRequest) override { co_return std::nullopt; }
    QCoro::Task<QStringList> pickFiles(QString, QString) override { co_return QStringList(); }
    QCoro::Task<std::optional<QString>> pickFolder(QString, QString) override { co_return std::nullopt; }
};

// Each member is built from those before it, and C++ initialises in the class's declaration order:
// moving m_noDialogs or m_data later there would dereference them before they are set.
AutomaticBackup::AutomaticBackup(DatabaseHelper &database, SettingsService &settings, Clock &clock)
    : m_noDialogs(std::make_unique<NoDialogs>()),
      m_data(std::make_unique<PlayerDataService>(PlayerDataService::Services{
          .players = database.players(),
          .sessions = database.sessions(),
          .imports = database.imports(),
          .saveDialog = *m_noDialogs,
          .filePicker = *m_noDialogs,
          .clock = clock,
      })),
      m_backup(std::make_unique<AutoBackupService>(AutoBackupService::Services{
          .histories = database.historyReaders(),
          .players = database.players(),
          .data = *m_data,
          .settings = settings,
          .clock = clock,
      }))
{
}

// Defined here because deleting through the unique_ptrs needs the complete types, which the header
// only forward-declares.
AutomaticBackup::~AutomaticBackup() = default;

QCoro::Task<> AutomaticBackup::initializeExportDirectory()
{
    return m_data->initializeExportDirectory();
}

QCoro::Task<QStringList> AutomaticBackup::findBackupFiles()
{
    return m_backup->findBackupFiles();
}

QCoro::Task<> AutomaticBackup::triggerBackupIfNeeded()
{
    return m_backup->triggerBackupIfNeeded();
}

QCoro::Task<int> AutomaticBackup::restoreFromBackupFiles(QStringList files)
{
    auto restoring = m_backup->restoreFromBackupFiles(std::move(files));
    co_return (co_await std::move(restoring)).restored;
}

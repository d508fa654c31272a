/*
 * Writes a backup file for each player into a folder under the home directory once enough time has
 * passed, and imports such files again. The trigger without arguments loads the players and hands
 * them to the other overload, which checks once more, claims m_running and runs performBackup().
 * That goes player by player, so a failure costs one player and not the whole run. The coroutines
 * that wait may resume after the service is destroyed, so they hold a copy of the shared m_alive
 * flag and test it before they touch members again.
 */
#include "exchange/auto_backup_service.h"

#include "core/app_logger.h"
#include "core/clock.h"
#include "core/pending_work.h"
#include "core/private_files.h"
#include "core/regular_file.h"
#include "data/bounded_json.h"
#include "data/player_history_reader.h"
#include "data/player_store.h"
#include "data/settings_service.h"
#include "exchange/export_document.h"
#include "exchange/log_category.h"
#include "exchange/player_data_service.h"

#include <QCoroFuture>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace {

void logBackup(const QString &message)
{
    AppLogger::log(message, {.tag = QStringLiteral("AutoBackup")});
}

QString backupErrorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

// The "exportDate" of a backup file; invalid when it cannot be read.
QDateTime readExportDate(const QString &path)
{
    QByteArray bytes;
    try {
        bytes = RegularFile::read(path, PlayerDataService::kMaxFileBytes);
    } catch (const RegularFile::Refused &) {
        // A refused file merely counts as undated, so it still takes part in a restore.
        return {};
    }
    const nlohmann::json document = BoundedJson::parseOrDiscarded<nlohmann::json>(std::string_view(bytes.constData(), size_t(bytes.size())));
    if (!document.is_object())
        return {};
    const auto date = document.find("exportDate");
    if (date == document.end() || !date->is_string())
        return {};
    // Text that is not an ISO date also gives an invalid QDateTime, the same result as a missing
    // field.
    return QDateTime::fromString(QString::fromStdString(date->get<std::string>()), Qt::ISODateWithMs);
}

} // namespace

AutoBackupService::AutoBackupService(Services services)
    : m_services(std::move(services)), m_background(std::make_unique<QThreadPool>())
{
    // With a single thread the pool's jobs run one after another, and idle priority lets other
    // work go first.
    m_background->setMaxThreadCount(1);
    m_background->setThreadPriority(QThread::IdlePriority);
}

// The flag is cleared before the wait, so a coroutine that resumes later stops instead of using
// members. Jobs already handed to the pool still finish, and the calling thread blocks until they
// have.
AutoBackupService::~AutoBackupService()
{
    *m_alive = false;
    m_background->waitForDone();
}

std::optional<QString> AutoBackupService::backupDirectory() const
{
    // Windows usually sets USERPROFILE rather than HOME, hence the second lookup.
    QString home = m_services.environment.value(QStringLiteral("HOME"));
    if (home.isEmpty())
        home = m_services.environment.value(QStringLiteral("USERPROFILE"));
    if (home.isEmpty())
        return std::nullopt;
    // Both folders are the application's own and hold players' data: owner-only.
    const QString tarvex = home + QStringLiteral("/Documents/Tarvex");
    const QString folder = tarvex + QStringLiteral("/auto_backups");
    // The parent is restricted second because on a first run it may not exist until the folder
    // inside it has been made. If either step fails, there is no backup folder.
    if (!PrivateFiles::ensureFolder(folder) || !PrivateFiles::restrict(tarvex)) {
        logBackup(QStringLiteral("Failed to resolve backup directory: cannot create ") + folder);
        return std::nullopt;
    }
    return folder;
}

bool AutoBackupService::isDue() const
{
    const std::optional<QDateTime> last = m_services.settings.getLastAutoBackupTime();
    if (!last)
        return true;
    // Positive when the last backup lies in the past. With a last backup at 10:00 and a clock now
    // at 09:00 it is -3600000, which counts as due; so does a gap of exactly kInterval.
    const qint64 since = last->msecsTo(m_services.clock.now());
    // A time ahead of now (the clock was set back) is no reason to wait.
    return since < 0 || since >= std::chrono::milliseconds(kInterval).count();
}

QCoro::Task<> AutoBackupService::triggerBackupIfNeeded()
{
    // Checked before loading, so the players are not read when no backup could follow.
    if (m_running || !isDue())
        co_return;
    // The copy keeps the flag itself alive after the service and its m_alive member are gone.
    const std::shared_ptr<const bool> alive = m_alive;
    QList<Player> players;
    try {
        auto reading = m_services.players.loadAllPlayers();
        players = co_await std::move(reading);
    } catch (const std::exception &e) {
        logBackup(QStringLiteral("Auto-backup failed: cannot read the players: ") + backupErrorText(e));
        co_return;
    }
    if (!*alive)
        co_return;
    auto backing = triggerBackupIfNeeded(std::move(players));
    co_await std::move(backing);
}

QCoro::Task<> AutoBackupService::triggerBackupIfNeeded(QList<Player> players)
{
    // Returns without storing a backup time, so the next trigger tries again.
    if (players.isEmpty())
        co_return;
    // Another backup may have started while the caller was loading the players.
    if (m_running) {
        logBackup(QStringLiteral("Auto-backup skipped: a backup is already running"));
        co_return;
    }
    if (!isDue())
        co_return;
    const std::optional<QString> folder = backupDirectory();
    if (!folder) {
        logBackup(QStringLiteral("Auto-backup failed: no backup folder (no home folder, or it cannot be written)"));
        co_return;
    }
    // Nothing suspends between the check of m_running and this line, so two calls on the same
    // thread cannot both get through.
    m_running = true;
    const std::shared_ptr<const bool> alive = m_alive;
    try {
        auto backing = performBackup(*folder, std::move(players));
        co_await std::move(backing);
    } catch (const std::exception &e) {
        // Errors end here rather than at the caller, so that m_running is released below and a
        // later backup can run.
        logBackup(QStringLiteral("Auto-backup failed: ") + backupErrorText(e));
    }
    if (*alive)
        m_running = false;
}

// Both parameters are taken by value, so they live in the coroutine's own frame across the waits.
QCoro::Task<> AutoBackupService::performBackup(QString folder, QList<Player> players)
{
    int written = 0;
    const std::shared_ptr<const bool> alive = m_alive;
    // Its connection lives as long as this backup.
    const std::unique_ptr<PlayerHistoryReader> reader = m_services.histories.open();
    for (const Player &player : std::as_const(players)) {
        try {
            // One snapshot of the player, read beside the worker; a read error raises here and the
            // player's previous backup stays.
            auto reading = reader->read(player.id);
            PlayerHistory history = co_await std::move(reading);
            if (!*alive)
                co_return;
            auto building = m_services.data.createPlayerExportData(player, std::move(history), m_background.get());
            const QByteArray bytes = co_await std::move(building);
            if (!*alive)
                co_return;
            const QString path = QDir(folder).filePath(ExportDocument::backupFileName(player));
            std::optional<QString> photo;
            // A photo path whose file has gone does not fail the player; the backup is then
            // written without a photo copy.
            if (player.photoPath && !player.photoPath->isEmpty() && QFileInfo(*player.photoPath).isFile())
                photo = *player.photoPath;
            const QString photoTarget = QDir(folder).filePath(ExportDocument::photoSideFileName(player.id));
            // The job captures copies only, so it needs neither this coroutine nor the service
            // while it writes.
            QFuture<void> writing = QtConcurrent::run(m_background.get(), [path, bytes, photo, photoTarget] {
                PrivateFiles::writeWhole(path, bytes);
                if (photo)
                    PrivateFiles::copy(*photo, photoTarget, PlayerDataService::kMaxPhotoBytes);
            });
            co_await PendingWork::awaited(std::move(writing));
            if (!*alive)
                co_return;
            // Reached only after the writing job has been waited for, so a player whose read or
            // build threw is not counted.
            ++written;
        } catch (const std::exception &e) {
            if (!*alive)
                co_return;
            logBackup(QStringLiteral("Failed to back up player ") + player.name + QStringLiteral(": ") + backupErrorText(e));
        }
    }
    // The stored time stays as it was, so the backup is still due at the next trigger.
    if (written == 0) {
        logBackup(QStringLiteral("Auto-backup failed: no player could be backed up"));
        co_return;
    }
    // One written player is enough to move the time on. With 5 players and 3 written, the line
    // ends in "; 2 failed", and those two wait for the next due backup.
    m_services.settings.setLastAutoBackupTime(m_services.clock.now());
    QString line = QStringLiteral("Auto-backup completed for %1 player(s)").arg(written);
    if (written < players.size())
        line += QStringLiteral("; %1 failed").arg(players.size() - written);
    logBackup(line);
}

QCoro::Task<QStringList> AutoBackupService::findBackupFiles()
{
    // This creates the folder if it is missing, so a first search gives an empty list.
    const std::optional<QString> folder = backupDirectory();
    if (!folder)
        co_return QStringList();
    QStringList files;
    const QFileInfoList entries = QDir(*folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        // Links are passed over, and the extension matches in upper or lower case.
        if (!entry.isSymLink() && entry.fileName().endsWith(QString::fromLatin1(ExportDocument::kExtension), Qt::CaseInsensitive))
            files << entry.absoluteFilePath();
    }
    co_return files;
}

QCoro::Task<BackupRestoreReport> AutoBackupService::restoreFromBackupFiles(QStringList files)
{
    // Oldest "exportDate" first (unreadable dates first of all), so that of several files of one
    // player, e.g. from before and after a change of name, the newest is imported last.
    QFuture<QStringList> ordering = QtConcurrent::run([files] {
        // Each date is read once up front, so the comparisons below need no file access.
        QList<std::pair<QDateTime, QString>> keyed;
        for (const QString &path : files)
            keyed.append({readExportDate(path), path});
        // The sort is stable, so files with equal dates, or with none, keep the order they were
        // given in.
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
            // An undated file precedes a dated one, and two undated files compare as equal, which
            // the sort needs for a consistent order.
            if (!a.first.isValid() || !b.first.isValid())
                return !a.first.isValid() && b.first.isValid();
            return a.first < b.first;
        });
        QStringList ordered;
        for (const auto &entry : keyed)
            ordered << entry.second;
        return ordered;
    });
    const std::shared_ptr<const bool> alive = m_alive;
    const QStringList ordered = co_await PendingWork::awaited(std::move(ordering));

    BackupRestoreReport report;
    // Each import is awaited before the next begins, which keeps the order by date. If the service
    // is destroyed meanwhile, the loop ends and the report covers only the files handled so far.
    for (const QString &path : ordered) {
        // Starts as not restored, so an import that throws is reported as a failure with the
        // error's text.
        BackupRestoreReport::File file{path, false, QString()};
        try {
            // The photo beside the backup is looked for there first; the import checks it and
            // names the copy itself.
            if (!*alive)
                break;
            auto importing = m_services.data.importReplacing(path, true);
            const PlayerDataService::ImportResult result = co_await std::move(importing);
            file.restored = result.imported;
            file.text = result.text;
        } catch (const std::exception &e) {
            file.text = backupErrorText(e);
        }
        qCInfo(lcExchange).noquote() << "Restore result for" << path << ":" << file.text;
        if (file.restored)
            ++report.restored;
        else
            logBackup(QStringLiteral("Failed to restore from ") + path + QStringLiteral(": ") + file.text);
        report.files.append(file);
    }
    co_return report;
}

#pragma once

#include "data/player.h"
#include "data/player_history_reader.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QProcessEnvironment>
#include <QSet>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

class QThreadPool;

class Clock;
class FilePicker;
class PlayerImportStore;
class PlayerStore;
class SaveLocationChooser;
class SessionStore;
class ShareSheet;

// One line of a batch result: a player id (export) or a file name (import), and its text.
struct ExchangeEntry
{
    QString key;
    QString text;
    bool operator==(const ExchangeEntry &) const = default;
};
// In the order the players or files were handled; a cancelled batch holds the one entry
// "error" -> "Export cancelled" or "No files selected".
using ExchangeResults = QList<ExchangeEntry>;

// Moves players in and out of the application as ".txplayer" files (with the photo as a side
// file), and converts Orvane competition histories into new players.
//
// Exports read the player's events and sessions first: a database error fails that export and
// writes nothing. Files are written through a temporary file and renamed, so an existing file is
// either replaced whole or kept. An import reads and checks the whole file (off the UI thread)
// and then stores player, events and sessions in one transaction; a file that cannot be read
// stores nothing. Sessions and events that cannot be read are skipped and counted in the result.
class PlayerDataService : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        PlayerStore &players;
        SessionStore &sessions;
        PlayerImportStore &imports;
        SaveLocationChooser &saveDialog;
        FilePicker &filePicker;
        ShareSheet *shareSheet = nullptr; // none: sharing does nothing
        Clock &clock;
        // HOME (and USERPROFILE) decide the work and start folders.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Where imported photos are copied; empty: "player_photos" in the application-support folder.
        QString photoFolder;
    };

    // The duplicate policies of the import step.
    enum class Duplicates { replace, keepBoth };

    // The largest file an import reads, and the largest photo it copies.
    static constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;
    static constexpr qint64 kMaxPhotoBytes = 20LL * 1024 * 1024;

    explicit PlayerDataService(Services services, QObject *parent = nullptr);
    ~PlayerDataService() override;

    // The written file's path, "Export cancelled", or "Error: " and the reason.
    QCoro::Task<QString> exportPlayer(Player player);
    QCoro::Task<ExchangeResults> exportMultiplePlayers(QList<Player> players);
    // Each picked file: "Player <name> imported successfully." (with what was skipped) or why not.
    QCoro::Task<ExchangeResults> importMultiplePlayers();
    // One file imported over a stored player with the same id.
    QCoro::Task<QString> importPlayerWithDuplicateHandling(QString path);
    // What one import did: whether the player was stored, and the result text the user reads.
    struct ImportResult
    {
        bool imported = false;
        QString text;
    };
    // As importPlayerWithDuplicateHandling, with the outcome apart from its text. With
    // `photoBesideFirst` the photo side file is looked for beside the file before the work folder.
    QCoro::Task<ImportResult> importReplacing(QString path, bool photoBesideFirst = false);
    // Hands an exported file to the share facility; a missing file or a failure is only logged.
    QCoro::Task<> sharePlayerFile(QString path);
    QCoro::Task<> initializeExportDirectory();

    // The export document's bytes; the photo, if any, is copied into the work folder as the side
    // file. Raises when the player's records cannot be read.
    QCoro::Task<QByteArray> createPlayerExportData(Player player);
    // As above, from a history the caller has read, built on `pool` (nullptr: the global pool).
    QCoro::Task<QByteArray> createPlayerExportData(Player player, PlayerHistory history, QThreadPool *pool = nullptr);

    // The folder photo side files pass through; created when missing. Nothing when none can be had.
    std::optional<QString> exportDirectory() const;
    // The folder the dialogs start in.
    std::optional<QString> downloadsPath() const;

signals:
    // Work under way: `done` of `total` players or files handled.
    void progressChanged(int done, int total);

private:
    struct Prepared;
    // Reads, decodes and checks one file off the UI thread.
    QCoro::Task<Prepared> prepare(QString path);
    QCoro::Task<ImportResult> importPrepared(Prepared prepared, Duplicates policy, bool photoBesideFirst = false);
    QCoro::Task<QString> writeExport(Player player, QString path);
    void moveSideFile(const QString &playerId, const QString &folder) const;
    std::optional<QString> copyImportedPhoto(const QString &playerId, const QString &sideFile,
                                             const QStringList &folders, QString *note) const;
    QString nextOrvaneId();
    // The folder imported photos are copied to.
    QString photoFolder() const;
    // Removes `path` when it is one of the import's own photo copies and no player uses it.
    QCoro::Task<> removeUnusedPhotoCopy(QString path);

    Services m_services;
    qint64 m_lastOrvaneId = 0;
};

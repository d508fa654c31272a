/*
 * Carries players between the stores and files. An export reads the player's history, encodes it
 * on a pool thread, then writes the file and puts the photo beside it; an import reads and checks
 * the file on a pool thread, copies the photo and only then stores the player. The methods are
 * coroutines, so other work, another import included, can run while one waits. The export work
 * folder is where an export first puts the photo and one of the places an import looks for it.
 * Failures reach the user as result texts, and sharing only logs them.
 */
#include "exchange/player_data_service.h"

#include "core/background_yield.h"
#include "core/clock.h"
#include "core/pending_work.h"
#include "core/private_files.h"
#include "core/regular_file.h"
#include "core/text_format.h"
#include "data/database_exception.h"
#include "data/player_import_store.h"
#include "data/player_store.h"
#include "data/session_store.h"
#include "exchange/export_document.h"
#include "exchange/import_document.h"
#include "exchange/log_category.h"
#include "exchange/orvane_import_service.h"
#include "platform/file_picker.h"
#include "platform/save_location_chooser.h"
#include "platform/share_sheet.h"
#include "platform/user_folders.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

namespace {

const QString kExportCancelled = QStringLiteral("Export cancelled");
const QString kNoFilesSelected = QStringLiteral("No files selected");
const QString kInvalidType = QStringLiteral("Invalid file type. Only .txplayer and .json files are supported.");

// A database error keeps its text in its own fields, so it is joined from them as "message:
// details", or the message alone when there are no details. Other exceptions give what(), read as
// UTF-8.
QString errorText(const std::exception &error)
{
    if (const auto *database = dynamic_cast<const DatabaseException *>(&error))
        return database->details() ? database->message() + QStringLiteral(": ") + *database->details() : database->message();
    return QString::fromUtf8(error.what());
}

// Copies a player's photo over `to`, owner-only like every file that carries a player's data.
bool copyPhoto(const QString &from, const QString &to)
{
    // Returns false and does not throw, because callers differ: building the export goes on
    // without the copy, moving the side file fails the export, and an import turns it into a note.
    try {
        PrivateFiles::copy(from, to, PlayerDataService::kMaxPhotoBytes);
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcExchange).noquote() << "Cannot copy the photo" << from << "to" << to << ":" << e.what();
        return false;
    }
}

// Only 1 takes the singular: "1 session", "2 sessions".
QString plural(int count, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

} // namespace

// One file read, decoded and checked off the UI thread: either a reading ready to store, or the
// result text that ends its import.
struct PlayerDataService::Prepared
{
    QString fileName;
    // Where the file lies, as one of the places to look for its photo.
    QString folder;
    // Set before the player part is read, so the check against stored players works even when that
    // reading fails.
    QString playerId;
    // Empty whenever `failure` is set; importPrepared needs it filled.
    std::optional<ImportDocument::Reading> reading;
    QString failure;       // a result text when the file went no further
    bool failedInStep = false; // the failure happened reading the player (the import step's text)
    bool unreadable = false;   // the file itself could not be read (not a regular file, too large)
    QString orvanePin;     // the new PIN of a converted Orvane history, shown once
};

PlayerDataService::PlayerDataService(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
}

PlayerDataService::~PlayerDataService() = default;

// Tries the Downloads work folder, then an exports folder under Documents, then Documents itself.
// A folder that cannot be made leads on to the next choice. Although const, a call may create
// folders, and nothing is remembered, so a later call can give another answer.
std::optional<QString> PlayerDataService::exportDirectory() const
{
    // HOME comes from the environment handed to the service, not from the process itself.
    const QString home = m_services.environment.value(QStringLiteral("HOME"));
    if (!home.isEmpty() && QFileInfo(home + QStringLiteral("/Downloads")).isDir()) {
        // The work folders hold exported players' data: owner-only, as the files in them.
        const QString folder = home + QStringLiteral("/Downloads/Tarvex");
        if (PrivateFiles::ensureFolder(folder))
            return folder;
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        return std::nullopt;
    const QString exports = documents + QStringLiteral("/Tarvex_Exports");
    if (PrivateFiles::ensureFolder(exports))
        return exports;
    if (QDir().mkpath(documents))
        return documents;
    return std::nullopt;
}

std::optional<QString> PlayerDataService::downloadsPath() const
{
    return downloadsFolderFromEnvironment(m_services.environment);
}

// Called for the side effect of exportDirectory(), which creates the folder. A failure is only
// logged, because later users of the folder try again themselves.
QCoro::Task<> PlayerDataService::initializeExportDirectory()
{
    if (!exportDirectory())
        qCInfo(lcExchange).noquote() << "Failed to initialize export directory";
    co_return;
}

QCoro::Task<QByteArray> PlayerDataService::createPlayerExportData(Player player)
{
    // Read everything first: a read error fails the export rather than writing an empty history.
    PlayerHistory history;
    auto readSessions = m_services.sessions.readPlayerSessions(player.id);
    // The two reads run one after the other, and an exception from either passes on to the caller
    // before anything is written.
    history.sessions = co_await std::move(readSessions);
    auto readEvents = m_services.players.readPlayerEvents(player.id);
    history.events = co_await std::move(readEvents);
    auto building = createPlayerExportData(std::move(player), std::move(history));
    co_return co_await std::move(building);
}

QCoro::Task<QByteArray> PlayerDataService::createPlayerExportData(Player player, PlayerHistory history, QThreadPool *pool)
{
    // The player is copied, not moved, because the id and photo path are still read below. The
    // photo path starts as the stored one and becomes the side file's name only if the copy
    // succeeds, so a photo that cannot be copied does not stop the export.
    ExportDocument::Records records{player, std::move(history.events), std::move(history.sessions), player.photoPath};
    if (player.photoPath && !player.photoPath->isEmpty() && QFileInfo(*player.photoPath).isFile()) {
        if (const std::optional<QString> folder = exportDirectory()) {
            const QString sideName = ExportDocument::photoSideFileName(player.id);
            if (copyPhoto(*player.photoPath, QDir(*folder).filePath(sideName)))
                records.photoPath = sideName;
            else
                qCInfo(lcExchange).noquote() << "Error exporting photo: cannot copy" << *player.photoPath;
        }
    }

    // The document is built and encoded on a pool thread, at the time of this call.
    const QDateTime now = m_services.clock.now();
    // The task owns its records and does not use the service. `mutable` lets it move them into
    // encode(); without it they would be const and be copied. A null `pool` means the global one.
    QFuture<QByteArray> built = QtConcurrent::run(pool ? pool : QThreadPool::globalInstance(), [records = std::move(records), now]() mutable {
        FrozenThreadClock frozen(now);
        const BackgroundYield::Scope background;
        return ExportDocument::encode(std::move(records), now);
    });
    co_return co_await PendingWork::awaited(std::move(built));
}

// Second half of the photo's way: createPlayerExportData left it in the work folder, and here it
// joins the exported file. With no work folder or no side file there is nothing to move.
void PlayerDataService::moveSideFile(const QString &playerId, const QString &folder) const
{
    const std::optional<QString> work = exportDirectory();
    if (!work)
        return;
    const QString sideName = ExportDocument::photoSideFileName(playerId);
    const QString from = QDir(*work).filePath(sideName);
    if (!QFileInfo::exists(from))
        return;
    const QString to = QDir(folder).filePath(sideName);
    // Canonical paths see through links. Without this test the photo would be copied onto itself
    // and then removed. When the target does not exist yet its canonical path is empty, so the two
    // differ.
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath())
        return; // exported into the work folder itself
    // Throwing makes the export report an error, and the side file stays in the work folder since
    // the removal is not reached.
    if (!copyPhoto(from, to))
        throw std::runtime_error(QStringLiteral("Cannot copy the photo to %1").arg(to).toStdString());
    QFile::remove(from);
}

// The document is complete in memory before the file is opened, so a failed read leaves `path`
// untouched. The photo follows last.
QCoro::Task<QString> PlayerDataService::writeExport(Player player, QString path)
{
    auto building = createPlayerExportData(player);
    const QByteArray bytes = co_await std::move(building);
    // The file carries the PIN hash and contact data: owner-only wherever it is saved.
    PrivateFiles::writeWhole(path, bytes);
    moveSideFile(player.id, QFileInfo(path).absolutePath());
    co_return path;
}

// The one text returned is the written path on success, the cancel text, or a text starting with
// "Error: ".
QCoro::Task<QString> PlayerDataService::exportPlayer(Player player)
{
    try {
        SaveLocationRequest request;
        request.title = QStringLiteral("Export Player Data");
        request.suggestedName = ExportDocument::fileName(player, m_services.clock.now().date());
        request.initialFolder = downloadsPath().value_or(QString());
        auto choosing = m_services.saveDialog.chooseSaveLocation(request);
        const std::optional<QString> path = co_await std::move(choosing);
        if (!path)
            co_return kExportCancelled;
        // Progress starts only once a place is chosen, so a cancelled dialog reports none; a
        // failed export does not reach the closing 1 of 1.
        emit progressChanged(0, 1);
        auto writing = writeExport(player, *path);
        const QString written = co_await std::move(writing);
        emit progressChanged(1, 1);
        co_return written;
    } catch (const std::exception &e) {
        qCInfo(lcExchange).noquote() << "Export failed:" << e.what();
        co_return QStringLiteral("Error: ") + errorText(e);
    }
}

// Gives a result per player, keyed by id. When no folder was obtained the list holds a single
// entry with the key "error".
QCoro::Task<ExchangeResults> PlayerDataService::exportMultiplePlayers(QList<Player> players)
{
    std::optional<QString> folder;
    try {
        auto choosing = m_services.filePicker.pickFolder(QStringLiteral("Choose Export Folder"), downloadsPath().value_or(QString()));
        folder = co_await std::move(choosing);
    } catch (const std::exception &e) {
        co_return ExchangeResults{{QStringLiteral("error"), QStringLiteral("Error: ") + errorText(e)}};
    }
    if (!folder)
        co_return ExchangeResults{{QStringLiteral("error"), kExportCancelled}};

    ExchangeResults results;
    // Taken once, so the files of one run carry the same date even if midnight passes meanwhile.
    const QDate today = m_services.clock.now().date();
    for (int i = 0; i < players.size(); ++i) {
        emit progressChanged(i, int(players.size()));
        // `players` is the coroutine's own copy, so this reference stays valid across the waits.
        const Player &player = players.at(i);
        QString text;
        // Caught inside the loop: one player's failure becomes his result and the next is still
        // exported.
        try {
            auto writing = writeExport(player, QDir(*folder).filePath(ExportDocument::fileName(player, today)));
            text = co_await std::move(writing);
        } catch (const std::exception &e) {
            qCInfo(lcExchange).noquote() << "Export of" << player.id << "failed:" << e.what();
            text = QStringLiteral("Error: ") + errorText(e);
        }
        results.append({player.id, text});
    }
    emit progressChanged(int(players.size()), int(players.size()));
    co_return results;
}

QCoro::Task<> PlayerDataService::sharePlayerFile(QString path)
{
    if (!QFileInfo(path).isFile()) {
        qCInfo(lcExchange).noquote() << "File does not exist:" << path;
        co_return;
    }
    // The share sheet is optional; without one the call ends quietly.
    if (!m_services.shareSheet)
        co_return;
    try {
        // Without a slash lastIndexOf gives -1 and mid(0) returns the whole path.
        const QString name = path.mid(path.lastIndexOf(u'/') + 1);
        auto sharing = m_services.shareSheet->share(
            {path, QStringLiteral("Tarvex Player Data: ") + name, QStringLiteral("Tarvex Player Export")});
        co_await std::move(sharing);
        qCInfo(lcExchange).noquote() << "Share result: done";
    } catch (const std::exception &e) {
        qCInfo(lcExchange).noquote() << "Share result: failed:" << e.what();
    }
}

// Strictly rising even if the clock stands still or is set back: after 5000, a clock at 5000 or
// 4000 gives 5001 and one at 7000 gives 7000.
QString PlayerDataService::nextOrvaneId()
{
    // Ids from the clock, made unique within this run of the application.
    m_lastOrvaneId = std::max(m_lastOrvaneId + 1, m_services.clock.nowMs());
    return QString::number(m_lastOrvaneId);
}

// Does the file work on a pool thread and reports failures in the returned value. The id is taken
// here, before the task starts, because it changes a member that has no lock. An id and a PIN are
// drawn for every file, though only an Orvane history uses them.
QCoro::Task<PlayerDataService::Prepared> PlayerDataService::prepare(QString path)
{
    const QString orvaneId = nextOrvaneId();
    // Padded to four digits, so 42 becomes "0042".
    const QString orvanePin = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(10000), 4, 10, QLatin1Char('0'));
    const QDateTime now = m_services.clock.now();
    QFuture<Prepared> work = QtConcurrent::run([path, orvaneId, orvanePin, now] {
        FrozenThreadClock frozen(now);
        Prepared prepared;
        const QFileInfo info(path);
        prepared.fileName = info.fileName();
        prepared.folder = info.absolutePath();
        // Callers tell three failures apart. A file that cannot be read sets `unreadable`. A
        // failure in decoding, converting or finding the id sets only `failure`. A player part
        // that cannot be imported sets `failedInStep`, with the id already known.
        try {
            QByteArray bytes;
            try {
                bytes = RegularFile::read(path, kMaxFileBytes);
            } catch (const RegularFile::Refused &e) {
                prepared.unreadable = true;
                // Rethrown so that the outer handler fills in `failure`.
                throw;
            }
            ordered_json document = ImportDocument::decode(bytes);
            if (OrvaneImportService::isOrvaneFormat(document)) {
                document = OrvaneImportService::convertToTxplayerFormat(document, {orvaneId, orvanePin, now});
                // Stays empty for an ordinary player file, which is how importPrepared knows
                // whether there is a PIN to show.
                prepared.orvanePin = orvanePin;
            }
            prepared.playerId = ImportDocument::playerId(document);
            try {
                prepared.reading = ImportDocument::read(document);
            } catch (const std::exception &e) {
                prepared.failure = QString::fromUtf8(e.what());
                prepared.failedInStep = true;
            }
        } catch (const std::exception &e) {
            prepared.failure = QString::fromUtf8(e.what());
        }
        return prepared;
    });
    co_return co_await PendingWork::awaited(std::move(work));
}

// A folder given with the services wins over the application's data folder.
QString PlayerDataService::photoFolder() const
{
    if (!m_services.photoFolder.isEmpty())
        return m_services.photoFolder;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/player_photos");
}

QCoro::Task<> PlayerDataService::removeUnusedPhotoCopy(QString path)
{
    // Only a copy the import made: a photo the user picked elsewhere is his.
    const QFileInfo copy(path);
    // Only files directly in the photo folder qualify; the paths are compared as absolute text, so
    // one in a subfolder is left alone.
    if (!copy.isFile() || copy.absolutePath() != QFileInfo(photoFolder()).absoluteFilePath())
        co_return;
    try {
        auto removing = m_services.players.removePhotoIfUnnamed(path);
        co_await std::move(removing);
    } catch (const std::exception &e) {
        // A failure here leaves a spare file behind but does not change the result of the import.
        qCInfo(lcExchange).noquote() << "Photo copy kept: the players cannot be read:" << e.what();
    }
}

// Takes the first folder that holds an acceptable file. A folder without one is passed over, but a
// file that is too large or cannot be copied ends the search. `note` is written only when nothing
// is returned.
std::optional<QString> PlayerDataService::copyImportedPhoto(const QString &playerId, const QString &sideFile,
                                                            const QStringList &folders, QString *note) const
{
    for (const QString &folder : folders) {
        const QFileInfo folderInfo(folder);
        const QFileInfo candidate(QDir(folder).filePath(sideFile));
        // A regular file of bounded size, really inside the folder (no link leading out).
        if (!candidate.exists() || candidate.isSymLink() || !candidate.isFile()
            || candidate.canonicalPath() != folderInfo.canonicalFilePath())
            continue;
        if (candidate.size() > kMaxPhotoBytes) {
            *note = QStringLiteral("Photo not imported: the file is larger than %1 MB").arg(kMaxPhotoBytes / (1024 * 1024));
            return std::nullopt;
        }
        const QString photos = photoFolder();
        // A name of its own: two imports within one millisecond never share a copy.
        qint64 ms = m_services.clock.nowMs();
        // Counts the time in the name upwards until it is free: if the name with 1000 exists, 1001
        // is tried next.
        QString target;
        do
            target = QDir(photos).filePath(QStringLiteral("player_%1_photo_%2.jpg").arg(playerId).arg(ms++));
        while (QFileInfo::exists(target));
        if (!PrivateFiles::ensureFolder(photos) || !copyPhoto(candidate.filePath(), target)) {
            *note = QStringLiteral("Photo not imported: it could not be copied");
            return std::nullopt;
        }
        return target;
    }
    qCInfo(lcExchange).noquote() << "Photo file not found:" << sideFile;
    *note = QStringLiteral("Photo not imported: %1 was not found").arg(sideFile);
    return std::nullopt;
}

// Needs prepared.reading to be filled. The photo is copied before the player is stored, because
// the stored player has to name the copy; copies left without an owner are cleared up afterwards.
QCoro::Task<PlayerDataService::ImportResult> PlayerDataService::importPrepared(Prepared prepared, Duplicates policy,
                                                                             bool photoBesideFirst)
{
    ImportDocument::Reading &reading = *prepared.reading;
    PlayerImport &import = reading.import;
    import.replace = policy == Duplicates::replace;
    // Starts with the reader's own note about the photo; a failed copy puts its reason in its
    // place.
    QString photoNote = reading.photoNote;
    std::optional<QString> photo;
    if (reading.photoSideFile) {
        // The order decides which photo is used when both folders hold one: the work folder's,
        // unless the caller asks for the one beside the file.
        QStringList folders;
        if (const std::optional<QString> work = exportDirectory())
            folders << *work;
        if (photoBesideFirst)
            folders.prepend(prepared.folder);
        else
            folders << prepared.folder;
        photo = copyImportedPhoto(import.player.id, *reading.photoSideFile, folders, &photoNote);
    }
    import.player.photoPath = photo;
    // Kept now because `import` is moved into the store before the result text is built.
    const QString name = import.player.name;
    std::optional<QString> photoBefore;
    PlayerImportOutcome outcome;
    // Carries the error out of the handler: C++ does not allow co_await inside a catch block, and
    // the clean-up has to wait.
    std::optional<QString> failure;
    try {
        // The stored photo path is read only for the failure branch; after a success
        // outcome.replacedPhotoPath is used.
        auto finding = m_services.players.getPlayerById(import.player.id);
        if (const std::optional<Player> stored = co_await std::move(finding))
            photoBefore = stored->photoPath;
        auto storing = m_services.imports.importPlayer(std::move(import));
        outcome = co_await std::move(storing);
    } catch (const std::exception &e) {
        qCInfo(lcExchange).noquote() << "Error in _importPlayerData:" << e.what();
        failure = errorText(e);
    }
    if (failure) {
        // Whether the write was stored or not (a write whose wait ran out may still have been),
        // the copies that no player names go: this import's own, and the one it replaced if it did.
        for (const std::optional<QString> &copy : {photo, photoBefore}) {
            if (copy) {
                auto removing = removeUnusedPhotoCopy(*copy);
                co_await std::move(removing);
            }
        }
        co_return ImportResult{false, QStringLiteral("Error importing player data: ") + *failure};
    }

    // Each import copies the photo anew: the copy the stored player named until this import's
    // write goes once nobody uses it. It is the one that write replaced, not the one read before
    // it, so an import that overtook this one leaves no copy behind.
    if (outcome.replacedPhotoPath) {
        auto removing = removeUnusedPhotoCopy(*outcome.replacedPhotoPath);
        co_await std::move(removing);
    }

    QString result = QStringLiteral("Player ") + name + QStringLiteral(" imported successfully.");
    // Zero counts add nothing. Two skipped sessions and one skipped event add " 2 sessions
    // skipped. 1 event skipped."
    if (reading.sessionsSkipped > 0)
        result += QLatin1Char(' ') + plural(reading.sessionsSkipped, "session", "sessions") + QStringLiteral(" skipped.");
    if (reading.eventsSkipped > 0)
        result += QLatin1Char(' ') + plural(reading.eventsSkipped, "event", "events") + QStringLiteral(" skipped.");
    if (outcome.sessionsRenumbered > 0)
        result += QLatin1Char(' ') + plural(outcome.sessionsRenumbered, "session", "sessions")
                + QStringLiteral(" of another player's ids stored under new ids.");
    // The notes made in copyImportedPhoto carry no full stop, so it is added here.
    if (!photoNote.isEmpty())
        result += QLatin1Char(' ') + photoNote + QLatin1Char('.');
    if (!prepared.orvanePin.isEmpty())
        result += QStringLiteral(" PIN: %1 (shown only now; change it in the profile).").arg(prepared.orvanePin);
    co_return ImportResult{true, result};
}

// Imports the picked files one after another and does not replace a stored player. A failure to
// pick files gives a single entry keyed "error"; after that a file's failure is recorded and the
// next one follows.
QCoro::Task<ExchangeResults> PlayerDataService::importMultiplePlayers()
{
    QStringList paths;
    // Set in the handler and acted on after it, since the second attempt must co_await. That
    // attempt gives no starting folder.
    bool retry = false;
    try {
        auto picking = m_services.filePicker.pickFiles(QStringLiteral("Select Player Data Files"), downloadsPath().value_or(QString()));
        paths = co_await std::move(picking);
    } catch (const std::exception &e) {
        qCInfo(lcExchange).noquote() << "Error configuring file picker with directory:" << e.what();
        retry = true;
    }
    if (retry) {
        try {
            auto picking = m_services.filePicker.pickFiles(QStringLiteral("Select Player Data Files"), QString());
            paths = co_await std::move(picking);
        } catch (const std::exception &e) {
            co_return ExchangeResults{{QStringLiteral("error"), QStringLiteral("Error: ") + errorText(e)}};
        }
    }
    if (paths.isEmpty())
        co_return ExchangeResults{{QStringLiteral("error"), kNoFilesSelected}};

    ExchangeResults results;
    // Because a repeated name replaces the earlier text, the results can be fewer than the files.
    auto record = [&results](const QString &name, const QString &text) {
        // A second file of the same name (from another folder) takes the first one's line.
        for (ExchangeEntry &entry : results) {
            if (entry.key == name) {
                entry.text = text;
                return;
            }
        }
        results.append({name, text});
    };
    for (int i = 0; i < paths.size(); ++i) {
        emit progressChanged(i, int(paths.size()));
        const QString &path = paths.at(i);
        const QString name = QFileInfo(path).fileName();
        // Lower case serves the comparison only, so "A.JSON" is accepted and still reported under
        // its own spelling.
        const QString lower = name.toLower();
        if (!lower.endsWith(QStringLiteral(".txplayer")) && !lower.endsWith(QStringLiteral(".json"))) {
            record(name, kInvalidType);
            continue;
        }
        try {
            auto preparing = prepare(path);
            Prepared prepared = co_await std::move(preparing);
            // No id is certain in this case, so the check against stored players has to be left
            // out.
            if (!prepared.reading && !prepared.failedInStep) {
                record(name, QStringLiteral("Error: ") + prepared.failure);
                continue;
            }
            auto finding = m_services.players.getPlayerById(prepared.playerId);
            // Comes before the report of an unreadable player part: a file with a known id is
            // reported as already existing, even if the rest of it could not be imported.
            if (const std::optional<Player> stored = co_await std::move(finding)) {
                record(name, QStringLiteral("Player with ID %1 already exists. Use the \"Import with options\" function to handle duplicates.")
                                 .arg(prepared.playerId));
                continue;
            }
            if (!prepared.reading) {
                record(name, QStringLiteral("Error importing player data: ") + prepared.failure);
                continue;
            }
            auto importing = importPrepared(std::move(prepared), Duplicates::keepBoth);
            record(name, (co_await std::move(importing)).text);
        } catch (const std::exception &e) {
            record(name, QStringLiteral("Error: ") + errorText(e));
        }
    }
    emit progressChanged(int(paths.size()), int(paths.size()));
    co_return results;
}

// The same import as importReplacing, handing on the text without the success flag.
QCoro::Task<QString> PlayerDataService::importPlayerWithDuplicateHandling(QString path)
{
    auto importing = importReplacing(std::move(path));
    co_return (co_await std::move(importing)).text;
}

// Unlike importMultiplePlayers it does not ask whether the player exists, because a stored one is
// to be replaced.
QCoro::Task<PlayerDataService::ImportResult> PlayerDataService::importReplacing(QString path, bool photoBesideFirst)
{
    try {
        auto preparing = prepare(path);
        Prepared prepared = co_await std::move(preparing);
        // Must be tested first: an unreadable file also has no reading and would otherwise get the
        // parsing text. So a file over the size limit is a reading error, broken JSON a parsing
        // error, and a player without a name an import error.
        if (prepared.unreadable)
            co_return ImportResult{false, QStringLiteral("Error reading file. The file may be corrupted or inaccessible. Error: ")
                                              + prepared.failure};
        // The precise reason stays out of this text; the other two failures include it.
        if (!prepared.reading && !prepared.failedInStep)
            co_return ImportResult{false, QStringLiteral("Error parsing file. The file format is invalid or corrupted.")};
        if (!prepared.reading)
            co_return ImportResult{false, QStringLiteral("Error importing player data: ") + prepared.failure};
        auto importing = importPrepared(std::move(prepared), Duplicates::replace, photoBesideFirst);
        co_return co_await std::move(importing);
    } catch (const std::exception &e) {
        co_return ImportResult{false, QStringLiteral("Error importing player: ") + errorText(e)};
    }
}

// The automatic backup into a temporary home and the restore into a fresh database: when it runs,
// what it writes and with which rights, what it keeps when something fails, and that a restore
// gives back the same rows.

#include "exchange_test_support.h"
#include "wait.h"

#include "core/app_logger.h"
#include "core/guarded_zone.h"
#include "core/private_files.h"
#include "data/settings_service.h"
#include "exchange/auto_backup_service.h"
#include "exchange/export_document.h"

#include <QProcess>
#include <QSemaphore>
#include <QSettings>

#include <csignal>
#include <sys/types.h>

namespace {

QDateTime at(int day, int h, int m)
{
    return QDateTime(QDate(2026, 3, day), QTime(h, m));
}

class AutoBackup : public ExchangeTest
{
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        makeBackup();
    }
    void TearDown() override
    {
        backup.reset();
        ExchangeTest::TearDown();
    }

    void makeBackup(std::optional<QProcessEnvironment> environment = std::nullopt)
    {
        if (!environment) {
            environment.emplace();
            environment->insert(QStringLiteral("HOME"), homePath());
        }
        backup = std::make_unique<AutoBackupService>(AutoBackupService::Services{
            .histories = db->historyReaders(),
            .players = db->players(),
            .data = *service,
            .settings = settings,
            .clock = clock.clock(),
            .environment = *environment,
        });
    }

    QString folder() const { return homePath() + QStringLiteral("/Documents/Tarvex/auto_backups"); }

    // A player with two events, two sessions of shots and sighting shots, and (when asked) a photo.
    Player addPlayer(const QString &id, const QString &name, bool withPhoto)
    {
        Player player(name, 25, true, false, kFixedPinHash);
        player.id = id;
        player.eventType = EventType::airPistol10m;
        player.club = QStringLiteral("Lakeside");
        if (withPhoto) {
            player.photoPath = appDataPath() + QStringLiteral("/photo_") + id + QStringLiteral(".jpg");
            writeFile(*player.photoPath, QByteArray("\xff\xd8 photo of ") + id.toUtf8());
        }
        awaitTask(db->players().insertPlayer(player));
        for (EventType type : {EventType::airPistol10m, EventType::airRifle10m}) {
            PlayerEvent event;
            event.playerId = id;
            event.eventType = type;
            event.isPrimary = type == EventType::airPistol10m;
            event.bestScore = 570.0;
            event.totalSessions = 2;
            event.lastUsedAt = at(1, 8, 0);
            awaitTask(db->players().insertPlayerEvent(event));
        }
        for (int s = 0; s < 2; ++s) {
            Session session;
            session.id = id + QStringLiteral("-session-") + QString::number(s);
            session.playerId = id;
            session.matchType = MatchMode::match60;
            session.targetType = TargetType::airPistol;
            session.status = QStringLiteral("complete");
            session.startTime = at(1, 10 + s, 0);
            session.elapsedTime = 600;
            session.currentPhase = MatchPhase::complete;
            QList<Shot> shots, sighting;
            for (int i = 0; i < 10; ++i) {
                Shot shot;
                shot.x = 0.5 * i - s;
                shot.y = -0.25 * i;
                shot.score = 10 - i % 3;
                shot.decimalScore = 10.4 - 0.3 * (i % 3);
                shot.timestamp = at(1, 10 + s, i + 1);
                shot.shotIndex = i;
                shots << shot;
            }
            Shot sight = shots.first();
            sight.type = ShotType::sighting;
            sighting << sight;
            session.totalScore = 90;
            session.totalDecimalScore = 97.1;
            session.series << Series(0, session.id + QStringLiteral("-series"), session.id, shots, sighting, 90, 97.1);
            awaitTask(db->sessions().saveSession(session));
        }
        // The event figures are those the sessions give, as a backup carries them.
        for (EventType type : {EventType::airPistol10m, EventType::airRifle10m})
            awaitTask(db->players().updatePlayerEventStats(id, type));
        return *awaitTask(db->players().getPlayerById(id));
    }

    // Every row of the table as text, `ignored` columns left out, in a fixed order.
    QStringList rowsOf(const QString &table, const QStringList &ignored = {})
    {
        QStringList rows;
        for (const SqlRow &row : query(QStringLiteral("SELECT * FROM ") + table)) {
            QStringList cells;
            for (auto it = row.begin(); it != row.end(); ++it)
                if (!ignored.contains(it.key()))
                    cells << it.key() + QLatin1Char('=') + it.value().toString();
            rows << cells.join(QLatin1Char('|'));
        }
        rows.sort();
        return rows;
    }

    // A new, empty database file in place of the test's one, and an empty export work folder.
    void freshInstallation()
    {
        service.reset();
        backup.reset();
        imports.reset();
        db.reset();
        QFile::remove(QDir(appDataPath()).filePath(QStringLiteral("tarvex.db")));
        QDir(appDataPath() + QStringLiteral("/player_photos")).removeRecursively();
        QDir(workFolder()).removeRecursively();
        db = std::make_unique<DatabaseHelper>(QDir(appDataPath()).filePath(QStringLiteral("tarvex.db")));
        makeService();
        makeBackup();
    }

    QString appLog()
    {
        AppLogger::waitForPendingWrites();
        return readTextFile(AppLogger::appLogPath());
    }

    SettingsService settings;
    std::unique_ptr<AutoBackupService> backup;
};

TEST_F(AutoBackup, AFreshDatabaseRestoredFromTheBackupsHoldsTheSameRowsAndTheTerrorPhoto)
{
    const Player terror = addPlayer(QStringLiteral("1001"), QStringLiteral("Terror"), true);
    addPlayer(QStringLiteral("1002"), QStringLiteral("Zoë Müller"), false);
    const QStringList tables{QStringLiteral("sessions"), QStringLiteral("series")};
    QMap<QString, QStringList> before;
    for (const QString &table : tables)
        before[table] = rowsOf(table);
    // Events and shots are numbered by the database: they are compared by their content.
    const QStringList eventsBefore = rowsOf(QStringLiteral("player_events"), {QStringLiteral("id")});
    const QStringList shotsBefore = rowsOf(QStringLiteral("shots"), {QStringLiteral("id")});
    const QStringList sightingBefore = rowsOf(QStringLiteral("sighting_shots"), {QStringLiteral("id")});
    // The players' totals are counted again from their sessions by the restore, which the rows
    // written here leave at zero: they are compared below with what the sessions give.
    const QStringList playerFigures{QStringLiteral("photoPath"), QStringLiteral("totalSessions"), QStringLiteral("bestScore"),
                                    QStringLiteral("averageScore"), QStringLiteral("totalTrainingTime")};
    const QStringList playersBefore = rowsOf(QStringLiteral("players"), playerFigures);

    awaitTask(backup->triggerBackupIfNeeded());

    // Owner-only folder and files; the photo beside its backup.
    EXPECT_EQ(mode(folder()), 0700);
    EXPECT_EQ(mode(homePath() + QStringLiteral("/Documents/Tarvex")), 0700);
    const QString terrorFile = folder() + QStringLiteral("/Terror_1001.txplayer");
    ASSERT_TRUE(QFileInfo::exists(terrorFile));
    EXPECT_TRUE(QFileInfo::exists(folder() + QStringLiteral("/Zo_ M_ller_1002.txplayer")));
    for (const QFileInfo &file : QDir(folder()).entryInfoList(QDir::Files))
        EXPECT_EQ(mode(file.filePath()), 0600) << qPrintable(file.fileName());
    EXPECT_EQ(readFile(folder() + QStringLiteral("/player_1001_photo.jpg")), readFile(*terror.photoPath));
    EXPECT_EQ(settings.getLastAutoBackupTime(), clock->now());
    EXPECT_TRUE(appLog().contains(QStringLiteral("Auto-backup completed for 2 player(s)")));

    freshInstallation();
    const QStringList found = awaitTask(backup->findBackupFiles());
    ASSERT_EQ(found.size(), 2);
    const BackupRestoreReport report = awaitTask(backup->restoreFromBackupFiles(found));

    EXPECT_EQ(report.restored, 2);
    for (const BackupRestoreReport::File &file : report.files)
        EXPECT_TRUE(file.restored) << qPrintable(file.text);
    for (const QString &table : tables)
        EXPECT_EQ(rowsOf(table), before[table]) << qPrintable(table);
    EXPECT_EQ(rowsOf(QStringLiteral("player_events"), {QStringLiteral("id")}), eventsBefore);
    EXPECT_EQ(rowsOf(QStringLiteral("shots"), {QStringLiteral("id")}), shotsBefore);
    EXPECT_EQ(rowsOf(QStringLiteral("sighting_shots"), {QStringLiteral("id")}), sightingBefore);
    EXPECT_EQ(rowsOf(QStringLiteral("players"), playerFigures), playersBefore);
    // Two complete sessions of 97.1 and ten minutes each.
    for (const QString &id : {QStringLiteral("1001"), QStringLiteral("1002")}) {
        const std::optional<Player> player = awaitTask(db->players().getPlayerById(id));
        ASSERT_TRUE(player) << qPrintable(id);
        EXPECT_EQ(player->totalSessions, 2) << qPrintable(id);
        EXPECT_DOUBLE_EQ(player->bestScore, 97.1) << qPrintable(id);
        EXPECT_DOUBLE_EQ(player->averageScore, 97.1) << qPrintable(id);
        EXPECT_EQ(player->totalTrainingTime, 20) << qPrintable(id);
    }
    // "Terror" holds "error", and still restores with a photo copy the application named.
    const std::optional<Player> restored = awaitTask(db->players().getPlayerById(QStringLiteral("1001")));
    ASSERT_TRUE(restored && restored->photoPath);
    EXPECT_TRUE(restored->photoPath->startsWith(appDataPath() + QStringLiteral("/player_photos/player_1001_photo_")));
    EXPECT_EQ(readFile(*restored->photoPath), readFile(folder() + QStringLiteral("/player_1001_photo.jpg")));
}

TEST_F(AutoBackup, RunsWhenNoBackupIsRecentAndAFutureTimeCountsAsDue)
{
    addPlayer(QStringLiteral("1001"), QStringLiteral("Ann"), false);
    const QString file = folder() + QStringLiteral("/Ann_1001.txplayer");
    struct Case
    {
        const char *what;
        std::optional<QDateTime> last;
        bool runs;
    };
    const QDateTime now = clock->now();
    const QList<Case> cases = {
        {"never backed up", std::nullopt, true},
        {"10 minutes ago", now.addSecs(-10 * 60), false},
        {"29:59 ago", now.addSecs(-30 * 60 + 1), false},
        {"exactly 30 minutes ago", now.addSecs(-30 * 60), true},
        {"2 hours ahead (clock set back)", now.addSecs(2 * 3600), true},
    };
    for (const Case &c : cases) {
        QFile::remove(file);
        if (c.last)
            settings.setLastAutoBackupTime(*c.last);
        else
            SettingsService::openStore()->remove(QStringLiteral("auto_backup_last_timestamp"));
        awaitTask(backup->triggerBackupIfNeeded());
        EXPECT_EQ(QFileInfo::exists(file), c.runs) << c.what;
        EXPECT_EQ(settings.getLastAutoBackupTime(), c.runs ? std::optional(now) : c.last) << c.what;
    }
}

// The application may close while a backup is under way: the service goes while a player's
// history is still being read (here the read waits for the database worker, which the test holds).
// When the read comes back it finds no service: nothing is built or written and no time stored.
TEST_F(AutoBackup, AServiceThatGoesDuringABackupLeavesTheRestUndone)
{
    const Player ann = addPlayer(QStringLiteral("1001"), QStringLiteral("Ann"), false);
    const QString file = folder() + QStringLiteral("/Ann_1001.txplayer");
    QSemaphore inside, release;
    auto holding = DatabaseTestAccess(*db).run([&](SqliteDb &) {
        inside.release();
        release.tryAcquire(1, 2 * kPatienceMs);
    });
    ASSERT_TRUE(inside.tryAcquire(1, kPatienceMs));
    GuardedZone::spawn(backup->triggerBackupIfNeeded({ann}));
    ASSERT_TRUE(backup->isRunning());
    backup.reset();
    release.release();
    awaitTask(std::move(holding));
    ASSERT_TRUE(realWorkDone());
    handleEvents();

    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(settings.getLastAutoBackupTime(), std::nullopt);
    EXPECT_FALSE(appLog().contains(QStringLiteral("Auto-backup completed")));
}

TEST_F(AutoBackup, AFailureWritesNothingStoresNoTimeAndKeepsTheOldFile)
{
    const Player player = addPlayer(QStringLiteral("1001"), QStringLiteral("Ann"), false);

    // An empty list: nothing to do, no time.
    awaitTask(backup->triggerBackupIfNeeded(QList<Player>()));
    EXPECT_FALSE(settings.getLastAutoBackupTime());

    // The player's records cannot be read: the earlier backup stays, no time is stored.
    const QString file = folder() + QStringLiteral("/Ann_1001.txplayer");
    writeFile(file, "an earlier backup");
    exec(QStringLiteral("DROP TABLE player_events"));
    awaitTask(backup->triggerBackupIfNeeded(QList<Player>{player}));
    EXPECT_EQ(readFile(file), QByteArray("an earlier backup"));
    EXPECT_FALSE(settings.getLastAutoBackupTime());
    const QString log = appLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Failed to back up player Ann: "))) << qPrintable(log);
    EXPECT_TRUE(log.contains(QStringLiteral("Auto-backup failed: no player could be backed up")));

    // No home folder: nothing written, nothing found, no time, and the failure logged.
    makeBackup(QProcessEnvironment());
    awaitTask(backup->triggerBackupIfNeeded(QList<Player>{player}));
    EXPECT_FALSE(settings.getLastAutoBackupTime());
    EXPECT_TRUE(awaitTask(backup->findBackupFiles()).isEmpty());
    EXPECT_TRUE(appLog().contains(QStringLiteral("Auto-backup failed: no backup folder")));
}

TEST_F(AutoBackup, FindsBackupFilesInAnyCaseButNotPhotosOrSubfolders)
{
    QDir().mkpath(folder() + QStringLiteral("/nested"));
    for (const char *name : {"b.txplayer", "TEAM.TXPLAYER", "player_1_photo.jpg", "notes.txt", "nested/c.txplayer"})
        writeFile(folder() + QLatin1Char('/') + QLatin1String(name), "{}");
    EXPECT_EQ(awaitTask(backup->findBackupFiles()),
              (QStringList{folder() + QStringLiteral("/TEAM.TXPLAYER"), folder() + QStringLiteral("/b.txplayer")}));
}

TEST_F(AutoBackup, OfTwoFilesOfOnePlayerTheNewerDecidesAndABrokenFileIsReportedNotCounted)
{
    Player player = addPlayer(QStringLiteral("1001"), QStringLiteral("Old Name"), false);
    awaitTask(backup->triggerBackupIfNeeded());
    player.name = QStringLiteral("New Name");
    awaitTask(db->players().updatePlayer(player));
    clock->advance(31 * 60 * 1000);
    awaitTask(backup->triggerBackupIfNeeded());
    writeFile(folder() + QStringLiteral("/A_broken_1002.txplayer"), "{\"player\": ");

    freshInstallation();
    // By name the newer file comes first; its "exportDate" puts it last.
    const QStringList found = awaitTask(backup->findBackupFiles());
    ASSERT_EQ(found.size(), 3);
    EXPECT_TRUE(found[1].endsWith(QStringLiteral("New Name_1001.txplayer")));
    const BackupRestoreReport report = awaitTask(backup->restoreFromBackupFiles(found));

    EXPECT_EQ(report.restored, 2);
    ASSERT_EQ(report.files.size(), 3);
    EXPECT_FALSE(report.files[0].restored);
    EXPECT_TRUE(report.files[0].path.endsWith(QStringLiteral("A_broken_1002.txplayer")));
    EXPECT_TRUE(report.files[0].text.startsWith(QStringLiteral("Error parsing file")));
    EXPECT_EQ(awaitTask(db->players().getPlayerById(QStringLiteral("1001")))->name, QStringLiteral("New Name"));
    EXPECT_TRUE(appLog().contains(QStringLiteral("Failed to restore from ") + report.files[0].path));
}

// A file nested 60,000 levels deep among the backups crashed the restore: it is reported, and the
// good backup beside it restores.
TEST_F(AutoBackup, ADeeplyNestedFileAmongTheBackupsIsReportedAndTheOthersRestore)
{
    addPlayer(QStringLiteral("1001"), QStringLiteral("Kept"), false);
    awaitTask(backup->triggerBackupIfNeeded());
    writeFile(folder() + QStringLiteral("/x.txplayer"), "{\"a\":" + QByteArray(60000, '[') + "1" + QByteArray(60000, ']') + ",\"b\":1}");

    freshInstallation();
    const QStringList found = awaitTask(backup->findBackupFiles());
    ASSERT_EQ(found.size(), 2);
    const BackupRestoreReport report = awaitTask(backup->restoreFromBackupFiles(found));
    EXPECT_EQ(report.restored, 1);
    ASSERT_EQ(report.files.size(), 2);
    EXPECT_TRUE(report.files[0].path.endsWith(QStringLiteral("/x.txplayer")));
    EXPECT_FALSE(report.files[0].restored);
    EXPECT_EQ(report.files[0].text, QStringLiteral("Error parsing file. The file format is invalid or corrupted."));
    EXPECT_EQ(awaitTask(db->players().getPlayerById(QStringLiteral("1001")))->name, QStringLiteral("Kept"));
}

TEST_F(AutoBackup, APhotoNameFromTheBackupCannotReachOutsideTheFolder)
{
    // A backup whose "photoPath" names a file elsewhere: the player restores without that file.
    const QString secret = homePath() + QStringLiteral("/secret.jpg");
    writeFile(secret, "not yours");
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(
        R"({"exportVersion":"2.0","exportDate":"2026-02-02T10:00:00.000","player":{"id":"1003","name":"Eve","age":30,)"
        R"("isAirPistol":1,"eventType":"airPistol10m","gender":"female","photoPath":"../../secret.jpg","pin":"1234"},)"
        R"("playerEvents":[],"sessions":[]})");
    QDir().mkpath(folder());
    writeFile(folder() + QStringLiteral("/Eve_1003.txplayer"), QByteArray::fromStdString(document.dump()));

    const BackupRestoreReport report = awaitTask(backup->restoreFromBackupFiles(awaitTask(backup->findBackupFiles())));
    ASSERT_EQ(report.restored, 1) << qPrintable(report.files.value(0).text);
    EXPECT_FALSE(awaitTask(db->players().getPlayerById(QStringLiteral("1003")))->photoPath);
}

TEST_F(AutoBackup, AWriteKilledHalfWayKeepsThePreviousFileWhole)
{
    QDir().mkpath(folder());
    const QString file = folder() + QStringLiteral("/Ann_1001.txplayer");
    writeFile(file, "the previous backup");

    QProcess writer;
    writer.start(QStringLiteral(TARVEX_BACKUP_WRITE_HELPER), {file});
    ASSERT_TRUE(writer.waitForStarted());
    // The helper says when half the new content is in the file being written.
    ASSERT_TRUE(writer.waitForReadyRead(kPatienceMs));
    EXPECT_EQ(writer.readAll().trimmed(), QByteArray("half written"));
    ::kill(pid_t(writer.processId()), SIGKILL);
    ASSERT_TRUE(writer.waitForFinished(kPatienceMs));

    EXPECT_EQ(readFile(file), QByteArray("the previous backup"));
    // The next backup over it succeeds and is owner-only.
    PrivateFiles::writeWhole(file, QByteArray("the next backup"));
    EXPECT_EQ(readFile(file), QByteArray("the next backup"));
    EXPECT_EQ(mode(file), 0600);
}

} // namespace

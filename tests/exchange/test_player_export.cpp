// The player file as written: its exact bytes against the hand-written golden file, the round
// trip through an import, the file names, and exports that must fail without writing.

#include "exchange_test_support.h"

#include "exchange/export_document.h"

#include <nlohmann/json.hpp>

#include <sys/stat.h>

namespace {

// Local time in the fixed year 2026. Fixed moments keep the exported bytes the same on every run.
QDateTime at(int month, int day, int h, int m, int s, int ms = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(h, m, s, ms));
}

// Scores, the inner-ten flag and the index are taken as given, not worked out from x and y, so a
// fixture shot may hold a score its position would not earn.
Shot shotAt(double x, double y, int score, double decimal, const QDateTime &time, bool inner, int index,
            ShotType type = ShotType::match)
{
    Shot shot;
    shot.x = x;
    shot.y = y;
    shot.score = score;
    shot.decimalScore = decimal;
    shot.timestamp = time;
    shot.isInnerTen = inner;
    shot.shotIndex = index;
    shot.type = type;
    return shot;
}

// Fixture for the export tests. addFixturePlayer() fills the database and golden() gives the bytes
// an export of that player must have, so a change to one usually needs the same change in the
// other or in the golden file.
class PlayerExport : public ExchangeTest
{
protected:
    static constexpr const char *kId = "1760000000000";

    // The fixture player of golden/fixture_player.txplayer: two events, a 60-shot match whose only
    // series holds 9 shots, a final whose series holds 5 shots and a sighting shot, and a photo.
    Player addFixturePlayer()
    {
        // The constant PIN hash keeps the exported player the same in each run.
        Player player(QStringLiteral("Anna-Lena O'Brien"), 19, true, false, kFixedPinHash);
        player.id = QString::fromLatin1(kId);
        player.eventType = EventType::airPistol10m;
        player.club = QStringLiteral("Riverside SC");
        player.country = QStringLiteral("IE");
        player.photoPath = appDataPath() + QStringLiteral("/player_photo_1.jpg");
        // The file has to exist before the export, which copies it. A path without a file takes
        // the other branch, tested in KeepsAMissingPhotosPath below. The space after \xd8 also
        // ends the hex escape, which would otherwise take in the f of "fixture".
        writeFile(*player.photoPath, QByteArrayLiteral("\xff\xd8 fixture photo"));
        awaitTask(db->players().insertPlayer(player));

        PlayerEvent rifle;
        rifle.playerId = player.id;
        rifle.eventType = EventType::airRifle10m;
        // The player was created with airPistol10m, but the rifle is inserted as the primary
        // event. The player read back at the end is therefore exported under the rifle's name.
        rifle.isPrimary = true;
        // Figures the row holds but no session backs: the file carries those derived from the
        // completed sessions (none for the rifle; the two matches below for the pistol).
        rifle.bestScore = 571.0;
        rifle.avgScore = 560.5;
        rifle.totalSessions = 2;
        rifle.lastUsedAt = at(2, 21, 10, 30, 0);
        awaitTask(db->players().insertPlayerEvent(rifle));

        // This session starts a day after the final below and has the higher id, yet it is saved
        // first. Insertion order thus differs from order by date or id, and the byte comparison
        // shows which one the export uses.
        Session match;
        match.id = QStringLiteral("22222222-2222-4222-8222-222222222222");
        match.playerId = player.id;
        match.matchType = MatchMode::match60;
        match.targetType = TargetType::airRifle;
        match.status = QStringLiteral("complete");
        // The session's totals are stored figures of their own: 571 and 598.7 here, against 90 and
        // 94.5 in its only series. An export that summed the shots again would not match.
        match.totalScore = 571;
        match.totalDecimalScore = 598.7;
        match.startTime = at(2, 21, 10, 0, 0);
        // 95 seconds count as 1 whole minute and the final's 600 as 10, which gives the 11 set as
        // totalTrainingTime below.
        match.elapsedTime = 95;
        match.currentPhase = MatchPhase::complete;
        // 60 planned shots less the 9 fired.
        match.shotsRemaining = 51;
        // The nine values average 10.5, so they add up to the series' 94.5.
        const double decimals[] = {10.1, 10.2, 10.3, 10.4, 10.5, 10.6, 10.7, 10.8, 10.9};
        QList<Shot> nine;
        // The coordinates are multiples of 0.25, which a double holds exactly, so no rounding
        // noise reaches the file. The 250 ms make the timestamps carry a fraction of a second.
        for (int i = 0; i < 9; ++i)
            nine << shotAt(1.25 * i, -0.5 * i, 10, decimals[i], at(2, 21, 10, 0, i, 250), i < 2, i);
        match.series << Series(0, QStringLiteral("s2-series-0"), match.id, nine, {}, 90, 94.5);
        awaitTask(db->sessions().saveSession(match));

        Session final;
        final.id = QStringLiteral("11111111-1111-4111-8111-111111111111");
        final.playerId = player.id;
        final.matchType = MatchMode::finals;
        final.targetType = TargetType::airRifle;
        final.status = QStringLiteral("complete");
        final.totalScore = 52;
        final.totalDecimalScore = 51.7;
        final.startTime = at(2, 20, 18, 0, 0);
        final.elapsedTime = 600;
        final.currentPhase = MatchPhase::complete;
        final.remainingTime = 30;
        final.shotsRemaining = 19;
        const double xs[] = {0.5, -0.5, 1.5, -1.5, 2.0}, ys[] = {0.25, 0.75, -0.25, 1.75, 2.0};
        // These add up to 51.7, the decimal total of both series and session. The mean over both
        // sessions is (598.7 + 51.7) / 2 = 325.2, the averageScore set below.
        const double finalDecimals[] = {10.6, 10.4, 10.2, 10.0, 10.5};
        QList<Shot> five;
        for (int i = 0; i < 5; ++i)
            five << shotAt(xs[i], ys[i], 10, finalDecimals[i], at(2, 20, 18, 10, i), false, i);
        // Sighting shots are a separate list with their own numbering, so index 0 occurs twice in
        // this series. The 9.6 is in neither the 50 nor the 51.7.
        const QList<Shot> sighting{shotAt(3.0, -4.0, 9, 9.6, at(2, 20, 18, 5, 0), false, 0, ShotType::sighting)};
        final.series << Series(0, QStringLiteral("s1-series-0"), final.id, five, sighting, 50, 51.7);
        awaitTask(db->sessions().saveSession(final));
        // The totals of the two complete sessions, as an import counts them again: 2 sessions,
        // the best and the mean decimal total, and 1 + 10 whole minutes.
        exec(QStringLiteral("UPDATE players SET totalSessions = 2, bestScore = 598.7, averageScore = 325.2, "
                            "totalTrainingTime = 11 WHERE id = ?"),
             {player.id});

        // Read back rather than returning the local object, which lacks the totals just written by
        // the UPDATE.
        return *awaitTask(db->players().getPlayerById(player.id));
    }

    // Expected bytes of the export. The three preference texts are filled in from the player, so
    // the golden file need not change when their defaults do.
    QByteArray golden(const Player &player) const
    {
        QByteArray text = readFile(QStringLiteral(TARVEX_EXCHANGE_GOLDEN "/fixture_player.txplayer"));
        // Preferences are JSON text inside a JSON string. Dumping that text as a string value adds
        // the outer quotes and escapes the inner ones: {"a":1} becomes "{\"a\":1}".
        auto quoted = [](const QString &json) { return QByteArray::fromStdString(nlohmann::ordered_json(json.toStdString()).dump()); };
        text.replace("@TRAINING@", quoted(player.trainingPreferences.toJson()));
        text.replace("@ANNOUNCEMENT@", quoted(player.announcementPreferences.toJson()));
        text.replace("@HARDWARE@", quoted(player.hardwarePreferences.toJson()));
        return text;
    }
};

TEST_F(PlayerExport, WritesTheFileByteForByteAndReadsBackToTheSameBytes)
{
    const Player player = addFixturePlayer();
    const QString exportFolder = homePath() + QStringLiteral("/Downloads");
    saveDialog.answer = exportFolder + QStringLiteral("/anna.txplayer");

    // exportPlayer() returns the path written, or a text starting with "Error: " when it fails, so
    // comparing with the path also proves success.
    ASSERT_EQ(awaitTask(service->exportPlayer(player)), *saveDialog.answer);
    ASSERT_EQ(saveDialog.requests.size(), 1);
    EXPECT_EQ(saveDialog.requests[0].title, QStringLiteral("Export Player Data"));
    // The hyphen and the apostrophe each become an underscore, while the space stays.
    EXPECT_EQ(saveDialog.requests[0].suggestedName, QStringLiteral("Anna_Lena O_Brien_AR 10mWJ_1760000000000.txplayer"));
    EXPECT_EQ(saveDialog.requests[0].initialFolder, exportFolder);

    const QByteArray first = readFile(*saveDialog.answer);
    EXPECT_EQ(first, golden(player));
    // The photo travels beside the file and leaves the work folder.
    const QString sideFile = QStringLiteral("player_1760000000000_photo.jpg");
    EXPECT_EQ(readFile(exportFolder + u'/' + sideFile), QByteArrayLiteral("\xff\xd8 fixture photo"));
    EXPECT_FALSE(QFileInfo::exists(workFolder() + u'/' + sideFile));

    // Into an empty database, and out again.
    db.reset();
    // The second database is a new file, so the player can only come from the import.
    // makeService() has to follow, because the existing service was made for the database just
    // closed.
    db = std::make_unique<DatabaseHelper>(appDataPath() + QStringLiteral("/second.db"));
    makeService();
    picker.files = {*saveDialog.answer};
    const ExchangeResults imported = awaitTask(service->importMultiplePlayers());
    // No PIN in this message, unlike the import of a converted history: the player file brings its
    // own PIN hash.
    ASSERT_EQ(imported, (ExchangeResults{{QStringLiteral("anna.txplayer"),
                                          QStringLiteral("Player Anna-Lena O'Brien imported successfully.")}}));
    const Player back = *awaitTask(db->players().getPlayerById(QString::fromLatin1(kId)));
    ASSERT_TRUE(back.photoPath.has_value());
    // Only the start of the path is compared, as the imported copy's name goes on after "photo_".
    EXPECT_TRUE(back.photoPath->startsWith(appDataPath() + QStringLiteral("/player_photos/player_1760000000000_photo_")));

    // A different target keeps the first export in place. The photo's path in the database has
    // changed by now, so equal bytes also show that this path does not get into the file.
    saveDialog.answer = homePath() + QStringLiteral("/again.txplayer");
    ASSERT_EQ(awaitTask(service->exportPlayer(back)), *saveDialog.answer);
    EXPECT_EQ(readFile(*saveDialog.answer), first);
}

// Each character outside the allowed set becomes one underscore, accented letters included. In the
// last case the id's slashes become underscores and its leading dots are dropped: ../../etc/x ends
// up as _.._etc_x after the separating underscore.
TEST_F(PlayerExport, FileNamesKeepOnlyLettersDigitsUnderscoresAndSpaces)
{
    struct Case
    {
        QString name;
        QString id;
        QString expected;
    };
    const QList<Case> cases = {
        {QStringLiteral("Anna-Lena O'Brien"), QStringLiteral("17"), QStringLiteral("Anna_Lena O_Brien_AP 10mM_17.txplayer")},
        {QStringLiteral("Zoë Müller"), QStringLiteral("17"), QStringLiteral("Zo_ M_ller_AP 10mM_17.txplayer")},
        {QStringLiteral("John Smith"), QStringLiteral("17"), QStringLiteral("John Smith_AP 10mM_17.txplayer")},
        // An id from an older file cannot lead the file out of its folder.
        {QStringLiteral("X"), QStringLiteral("../../etc/x"), QStringLiteral("X_AP 10mM__.._etc_x.txplayer")},
    };
    for (const Case &c : cases) {
        Player player(c.name, 30, true, true, QStringLiteral("1234"));
        player.id = c.id;
        player.eventType = EventType::airPistol10m;
        // The date is passed in, so the expected names do not depend on the day the test runs.
        EXPECT_EQ(ExportDocument::fileName(player, QDate(2026, 3, 1)), c.expected) << qPrintable(c.name);
    }
}

TEST_F(PlayerExport, KeepsAMissingPhotosPathAndWritesEmptyListsForAPlayerWithoutHistory)
{
    Player player(QStringLiteral("Lone"), 30, true, true, kFixedPinHash);
    player.id = QStringLiteral("42");
    player.photoPath = QStringLiteral("/gone/photo.jpg");
    awaitTask(db->players().insertPlayer(player));
    // Removes any event row that came with the player, so the list is truly empty.
    exec(QStringLiteral("DELETE FROM player_events"));

    const auto document = nlohmann::ordered_json::parse(awaitTask(service->createPlayerExportData(player)).toStdString());
    EXPECT_EQ(document["player"]["photoPath"], "/gone/photo.jpg");
    // is_array() is needed as well, because empty() is also true for a JSON null.
    EXPECT_TRUE(document["playerEvents"].is_array() && document["playerEvents"].empty());
    EXPECT_TRUE(document["sessions"].is_array() && document["sessions"].empty());
    EXPECT_FALSE(QFileInfo::exists(workFolder() + QStringLiteral("/player_42_photo.jpg")));
}

// The table is dropped only after the fixture has filled it. The earlier file must survive, so the
// export has to finish reading the database before it touches the target.
TEST_F(PlayerExport, ADatabaseErrorFailsTheExportInsteadOfWritingAnEmptyHistory)
{
    const Player player = addFixturePlayer();
    const QString target = homePath() + QStringLiteral("/Downloads/kept.txplayer");
    writeFile(target, "an earlier export");
    exec(QStringLiteral("DROP TABLE player_events"));
    saveDialog.answer = target;

    EXPECT_TRUE(awaitTask(service->exportPlayer(player)).startsWith(QStringLiteral("Error: ")));
    EXPECT_EQ(readFile(target), QByteArray("an earlier export"));
}

TEST_F(PlayerExport, BatchExportWritesEachPlayerAndReportsTheOneThatFailed)
{
    QList<Player> players;
    for (const char *id : {"101", "102", "103"}) {
        Player player(QStringLiteral("Shooter ") + QLatin1String(id), 30, true, true, kFixedPinHash);
        player.id = QLatin1String(id);
        player.eventType = EventType::airPistol10m;
        awaitTask(db->players().insertPlayer(player));
        players << player;
    }
    const QString folder = homePath() + QStringLiteral("/team");
    QDir().mkpath(folder);
    // A folder where the second player's file should go: that file cannot be written.
    QDir().mkpath(folder + QStringLiteral("/Shooter 102_AP 10mM_102.txplayer"));

    picker.folder = std::nullopt;
    // A cancelled folder choice gives a single entry under the key "error" instead of one per
    // player.
    EXPECT_EQ(awaitTask(service->exportMultiplePlayers(players)),
              (ExchangeResults{{QStringLiteral("error"), QStringLiteral("Export cancelled")}}));

    picker.folder = folder;
    const ExchangeResults results = awaitTask(service->exportMultiplePlayers(players));
    // One entry per player, in the order given and keyed by player id. The text is the written
    // path or the error, and the third entry shows that a failure does not stop the batch.
    ASSERT_EQ(results.size(), 3);
    EXPECT_EQ(picker.folderRequests.last().title, QStringLiteral("Choose Export Folder"));
    EXPECT_EQ(results[0], (ExchangeEntry{QStringLiteral("101"), folder + QStringLiteral("/Shooter 101_AP 10mM_101.txplayer")}));
    EXPECT_EQ(results[1].key, QStringLiteral("102"));
    EXPECT_TRUE(results[1].text.startsWith(QStringLiteral("Error: "))) << qPrintable(results[1].text);
    EXPECT_TRUE(QFileInfo(results[2].text).isFile());
}

// An export carries the PIN hash and contact data: its files and the folders the application makes
// for them are the user's alone, whatever the umask gives other files.
TEST_F(PlayerExport, ExportFilesPhotoCopiesAndTheirFoldersAreTheOwnersAlone)
{
    // With this mask ordinary new files get 0644 and folders 0755, so the 0600 and 0700 checked
    // below must be set by the application itself. The mask belongs to the whole process, hence
    // the saved value.
    const mode_t before = ::umask(022);
    const Player player = addFixturePlayer();
    const QString single = homePath() + QStringLiteral("/Downloads/anna.txplayer");
    saveDialog.answer = single;
    ASSERT_EQ(awaitTask(service->exportPlayer(player)), single);
    const QString team = homePath() + QStringLiteral("/team");
    // Made by the test, standing for a folder the user already has: 0777 less 022 gives the 0755
    // expected at the end.
    QDir().mkpath(team);
    picker.folder = team;
    const ExchangeResults batch = awaitTask(service->exportMultiplePlayers({player}));
    ASSERT_EQ(batch.size(), 1);

    // Imported back: the photo copy and its folder in the data folder.
    db.reset();
    db = std::make_unique<DatabaseHelper>(appDataPath() + QStringLiteral("/second.db"));
    makeService();
    picker.files = {single};
    awaitTask(service->importMultiplePlayers());
    const std::optional<Player> back = awaitTask(db->players().getPlayerById(QString::fromLatin1(kId)));
    ::umask(before);
    ASSERT_TRUE(back && back->photoPath);

    const QString side = QStringLiteral("/player_1760000000000_photo.jpg");
    // Both exports with the photo beside each, and the copy made by the import.
    for (const QString &file : {single, homePath() + QStringLiteral("/Downloads") + side, batch[0].text, team + side, *back->photoPath})
        EXPECT_EQ(mode(file), 0600) << qPrintable(file);
    for (const QString &folder : {workFolder(), appDataPath() + QStringLiteral("/player_photos")})
        EXPECT_EQ(mode(folder), 0700) << qPrintable(folder);
    EXPECT_EQ(mode(team), 0755) << "a folder the user chose keeps its rights";
}

TEST_F(PlayerExport, SharesAnExportedFileAndIgnoresAMissingOne)
{
    const QString path = homePath() + QStringLiteral("/Downloads/a.txplayer");
    writeFile(path, "{}");
    awaitTask(service->sharePlayerFile(path));
    awaitTask(service->sharePlayerFile(homePath() + QStringLiteral("/missing.txplayer")));
    // Two calls but one share: the missing file is passed over without an error. The shared text
    // names the file without its folder.
    ASSERT_EQ(share.shared.size(), 1);
    EXPECT_EQ(share.shared[0].text, QStringLiteral("Tarvex Player Data: a.txplayer"));
    EXPECT_EQ(share.shared[0].subject, QStringLiteral("Tarvex Player Export"));
}

} // namespace

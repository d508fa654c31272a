// Importing player files into a real database file: hostile and damaged files are refused or
// partly imported with the right result text and nothing else changed.

#include "exchange_test_support.h"

#include <nlohmann/json.hpp>

#include <sys/stat.h>

using nlohmann::ordered_json;

namespace {

// Builds one shot that differs from its neighbours only in "index". Two of them add up to the
// fixed totals in sessionJson: 10 + 10 = 20 and 10.2 + 10.2 = 20.4.
ordered_json shotJson(int index)
{
    return {{"x", 1.5}, {"y", -2.25}, {"score", 10}, {"decimalScore", 10.2}, {"timestamp", "2026-02-01T10:00:00.000"},
            {"isInnerTen", false}, {"type", "ShotType.match"}, {"index", index}};
}

// Builds one complete session with a single series whose id is the session's id plus "-s0", which
// later tests use to count stored shots. The totals stay at 20 and 20.4 whatever `shots` is, so a
// test that needs them to agree with another number of shots has to set them itself.
ordered_json sessionJson(const std::string &id, int shots = 2)
{
    // Starting from an explicit array makes zero shots come out as an empty list; a
    // default-constructed value would be written as null.
    ordered_json list = ordered_json::array();
    for (int i = 0; i < shots; ++i)
        list.push_back(shotJson(i));
    // "playerId" deliberately matches no player in these tests. The tests that count sessions by
    // playerId find them under the id of the file's own player, so this value must not decide who
    // owns the session.
    return {{"id", id}, {"playerId", "whoever"}, {"matchType", "MatchMode.practice"}, {"targetType", "TargetType.airPistol"},
            {"status", "complete"}, {"totalScore", 20.0}, {"totalDecimalScore", 20.4},
            {"startTime", "2026-02-01T10:00:00.000"}, {"lastUpdated", "2026-02-01T10:05:00.000"}, {"duration", 300},
            {"series", ordered_json::array({{{"id", id + "-s0"}, {"sessionId", id}, {"index", 0}, {"totalScore", 20},
                                             {"decimalTotalScore", 20.4}, {"shots", list}, {"sightingShots", ordered_json::array()}}})}};
}

// Builds a file that imports whole, the starting point for tests that then change one thing. Both
// session ids end in the player's id, so files of two players do not clash unless a test makes
// them. The default PIN is plain digits, not a hash, and the photo path is null.
ordered_json playerFile(const std::string &id = "5001", const std::string &pin = "1234")
{
    return {{"exportVersion", "2.0"},
            {"exportDate", "2026-02-02T10:00:00.000"},
            {"player", {{"id", id}, {"name", "Imported " + id}, {"age", 30}, {"isAirPistol", 1}, {"eventType", "airPistol10m"},
                        {"gender", "male"}, {"photoPath", nullptr}, {"pin", pin}}},
            {"playerEvents", ordered_json::array()},
            {"sessions", ordered_json::array({sessionJson("sess-a-" + id), sessionJson("sess-b-" + id)})}};
}

// Shared steps of the tests below: write a file into Downloads, have the picker hand it to the
// service, then look at the tables and the photo folder to see what was really stored.
class PlayerImport : public ExchangeTest
{
protected:
    // Takes raw bytes, so that damaged text can be written as well as valid JSON. Cases reuse
    // names such as "a.txplayer", so each call has to leave just the new content under that name.
    QString put(const QString &name, const QByteArray &bytes)
    {
        const QString path = homePath() + QStringLiteral("/Downloads/") + name;
        writeFile(path, bytes);
        return path;
    }
    QString put(const QString &name, const ordered_json &document) { return put(name, QByteArray::fromStdString(document.dump())); }

    // Runs the batch import to its end. The picker must hold its answer before the service is
    // called, because the service takes the paths from there and not from an argument. An empty
    // list stands for a user who picked nothing.
    ExchangeResults importFiles(const QStringList &paths)
    {
        picker.files = paths;
        return awaitTask(service->importMultiplePlayers());
    }

    // The table name is joined into the SQL because a bound parameter can stand for a value but
    // not for a table. Pass only names written in the tests.
    qint64 rows(const char *table) { return count(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)); }

    // Player 6001's file with its photo side file in the export work folder.
    ordered_json fileWithPhoto()
    {
        // The id and the photo's name have to agree: the photo is taken only from a name that
        // belongs to this player, so changing 6001 in one place alone would make the import skip
        // it.
        ordered_json file = playerFile("6001");
        file["player"]["photoPath"] = "player_6001_photo.jpg";
        writeFile(workFolder() + QStringLiteral("/player_6001_photo.jpg"), "photo bytes");
        return file;
    }
    QString photoFolder() { return appDataPath() + QStringLiteral("/player_photos"); }
    // Returns bare file names without the folder, and an empty list when the folder does not
    // exist, so callers add the folder before comparing with a stored path.
    QStringList photoCopies() { return QDir(photoFolder()).entryList(QDir::Files); }
    // Reads the path from the player's row rather than from the folder, so a test can compare the
    // two. The player must be stored already, since the first row is taken unchecked; a null path
    // comes back as an empty string.
    QString storedPhoto(const char *id)
    {
        return query(QStringLiteral("SELECT photoPath FROM players WHERE id = ?"), {QLatin1String(id)})
            .first()
            .value(QStringLiteral("photoPath"))
            .toString();
    }
};

// Runs a table of files through the batch import, each against emptied tables. The two counts tell
// the outcomes apart: 0 and 0 for a refused file, 1 and 2 for a whole import, 1 and 1 when the
// player is stored but one of his two sessions is skipped.
TEST_F(PlayerImport, RefusesOrPartlyImportsHostileFilesLeavingNothingElseChanged)
{
    struct Case
    {
        const char *what;
        QString name;
        QByteArray bytes;
        QString expected; // the whole result, or its start when it ends in "…"
        int playersAfter;
        int sessionsAfter;
    };
    // Applies a single change to an otherwise valid file, so a refusal can only come from that
    // change. A change that does nothing leaves the file valid, which the last cases use to test
    // the file name alone.
    auto with = [](auto change) {
        ordered_json file = playerFile();
        change(file);
        return QByteArray::fromStdString(file.dump());
    };
    const QString imported = QStringLiteral("Player Imported 5001 imported successfully.");
    const QList<Case> cases = {
        {"not JSON", QStringLiteral("a.txplayer"), "{\"player\": ", QStringLiteral("Error: The file is not valid JSON"), 0, 0},
        {"not an object", QStringLiteral("a.json"), "[1, 2]", QStringLiteral("Error: The file does not hold a JSON object"), 0, 0},
        {"no player", QStringLiteral("a.txplayer"), with([](ordered_json &f) { f.erase("player"); }),
         QStringLiteral("Error: The file holds no player"), 0, 0},
        {"no PIN", QStringLiteral("a.txplayer"), with([](ordered_json &f) { f["player"].erase("pin"); }),
         QStringLiteral("Error importing player data: PIN is mandatory for all players"), 0, 0},
        {"letters as PIN", QStringLiteral("a.txplayer"), with([](ordered_json &f) { f["player"]["pin"] = "abcd"; }),
         QStringLiteral("Error importing player data: The PIN must be four digits"), 0, 0},
        {"five digits as PIN", QStringLiteral("a.txplayer"), with([](ordered_json &f) { f["player"]["pin"] = "12345"; }),
         QStringLiteral("Error importing player data: The PIN must be four digits"), 0, 0},
        {"id with a slash", QStringLiteral("a.txplayer"), with([](ordered_json &f) { f["player"]["id"] = "../5001"; }),
         QStringLiteral("Error: The player id is not acceptable: only letters, digits, \"_\" and \"-\", at most 64"), 0, 0},
        {"no sessions list", QStringLiteral("a.txplayer"), with([](ordered_json &f) { f.erase("sessions"); }),
         QStringLiteral("Error importing player data: The file holds no list of sessions"), 0, 0},
        {"photo path leading out", QStringLiteral("a.txplayer"), with([](ordered_json &f) { f["player"]["photoPath"] = "../x"; }),
         imported + QStringLiteral(" Photo not imported: \"../x\" is not a photo file of this player."), 1, 2},
        {"absolute photo path", QStringLiteral("a.txplayer"), with([](ordered_json &f) { f["player"]["photoPath"] = "/etc/passwd"; }),
         imported + QStringLiteral(" Photo not imported: \"/etc/passwd\" is not a photo file of this player."), 1, 2},
        {"session without start", QStringLiteral("a.txplayer"),
         with([](ordered_json &f) { f["sessions"][1].erase("startTime"); }), imported + QStringLiteral(" 1 session skipped."), 1, 1},
        {"whole numbers where reals go", QStringLiteral("a.txplayer"),
         with([](ordered_json &f) {
             // JSON written as 20 is held as an integer and 20.0 as a real, so a reader that
             // insists on reals would skip this session. The zero also shows that an x of 0 counts
             // as a value.
             f["sessions"][0]["totalScore"] = 20;
             f["sessions"][0]["series"][0]["shots"][0]["x"] = 0;
             f["sessions"][0]["series"][0]["shots"][0]["decimalScore"] = 10;
         }),
         imported, 1, 2},
        {"a fraction where a whole number goes", QStringLiteral("a.txplayer"),
         with([](ordered_json &f) { f["sessions"][0]["series"][0]["shots"][0]["score"] = 9.5; }),
         imported + QStringLiteral(" 1 session skipped."), 1, 1},
        // Values the store would change or drop: the session (or the player) is refused and said so.
        {"a negative score", QStringLiteral("a.txplayer"),
         with([](ordered_json &f) { f["sessions"][0]["series"][0]["shots"][1]["score"] = -1; }),
         imported + QStringLiteral(" 1 session skipped."), 1, 1},
        {"a negative decimal score", QStringLiteral("a.txplayer"),
         with([](ordered_json &f) { f["sessions"][1]["series"][0]["shots"][0]["decimalScore"] = -0.5; }),
         imported + QStringLiteral(" 1 session skipped."), 1, 1},
        {"two series of one id", QStringLiteral("a.txplayer"),
         with([](ordered_json &f) {
             // The copy gets index 1, so the two series clash in their ids and not in their
             // positions as well. Otherwise the session might be skipped for the wrong reason.
             ordered_json &series = f["sessions"][0]["series"];
             series.push_back(series[0]);
             series[1]["index"] = 1;
         }),
         imported + QStringLiteral(" 1 session skipped."), 1, 1},
        {"two sessions of one id", QStringLiteral("a.txplayer"),
         with([](ordered_json &f) { f["sessions"][1]["id"] = f["sessions"][0]["id"]; }),
         imported + QStringLiteral(" 1 session skipped."), 1, 1},
        {"a profile version beyond an int", QStringLiteral("a.txplayer"),
         with([](ordered_json &f) { f["player"]["profileVersion"] = 2147483648LL; }),
         QStringLiteral("Error importing player data: \"profileVersion\" is not a whole number in range (qlonglong)"), 0, 0},
        {"a training time below an int", QStringLiteral("a.txplayer"),
         with([](ordered_json &f) { f["player"]["totalTrainingTime"] = -2147483649LL; }),
         QStringLiteral("Error importing player data: \"totalTrainingTime\" is not a whole number in range (qlonglong)"), 0, 0},
        {"a PIN hash dearer than the application's", QStringLiteral("a.txplayer"),
         with([](ordered_json &f) {
             // Only the iteration count changes; the rest of the hash stays well formed. The
             // replacement depends on kFixedPinHash containing "$35000$": without it the text
             // would stay as it is and the player would be imported.
             f["player"]["pin"] = QString(kFixedPinHash).replace(QStringLiteral("$35000$"), QStringLiteral("$10000000$")).toStdString();
         }),
         QStringLiteral("Error importing player data: The PIN hash uses 10000000 iterations, more than the 35000 this "
                        "application writes"),
         0, 0},
        {"60,000 levels deep", QStringLiteral("x.txplayer"),
         "{\"a\":" + QByteArray(60000, '[') + "1" + QByteArray(60000, ']') + ",\"b\":1}",
         QStringLiteral("Error: The file is nested too deeply: more than 64 levels"), 0, 0},
        {"upper-case ending", QStringLiteral("TEAM.TXPLAYER"), with([](ordered_json &) {}), imported, 1, 2},
        {"another type", QStringLiteral("a.csv"), with([](ordered_json &) {}),
         QStringLiteral("Invalid file type. Only .txplayer and .json files are supported."), 0, 0},
    };
    // A real file named x lies in Downloads while the "../x" case runs. The check after the loop
    // that no photo folder exists shows that nothing was copied, from here or from the absolute
    // path.
    writeFile(homePath() + QStringLiteral("/Downloads/x"), "not to be copied");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Nearly every case uses player 5001, so a row left behind would turn the next result into
        // "already exists". Rows go from the inside out, shots before series and sessions before
        // players, so that no delete leaves a row pointing at a parent that is gone.
        exec(QStringLiteral("DELETE FROM shots"));
        exec(QStringLiteral("DELETE FROM series"));
        exec(QStringLiteral("DELETE FROM sessions"));
        exec(QStringLiteral("DELETE FROM player_events"));
        exec(QStringLiteral("DELETE FROM players"));
        const ExchangeResults results = importFiles({put(c.name, c.bytes)});
        // An ASSERT, since the next lines read results[0]. A wrong size ends the whole test, not
        // just this case.
        ASSERT_EQ(results.size(), 1);
        // The key is the bare file name with its case kept, as "TEAM.TXPLAYER" shows, not the path
        // that the picker gave.
        EXPECT_EQ(results[0].key, c.name);
        EXPECT_EQ(results[0].text, c.expected);
        EXPECT_EQ(rows("players"), c.playersAfter);
        EXPECT_EQ(rows("sessions"), c.sessionsAfter);
        // A refused photo does not stop the player from being stored, but his row must hold null
        // rather than the path from the file.
        if (c.playersAfter == 1) {
            EXPECT_TRUE(query(QStringLiteral("SELECT photoPath FROM players")).first().value(QStringLiteral("photoPath")).isNull());
        }
    }
    // Checked once after the loop: a copy made by any case would have left the folder behind,
    // since the loop empties only tables.
    EXPECT_FALSE(QDir(appDataPath() + QStringLiteral("/player_photos")).exists());
}

// A file nested far deeper than any player file, as the only backup: the restore refuses it.
TEST_F(PlayerImport, TheRestoreRefusesADeeplyNestedFile)
{
    // 60,000 levels are far beyond the limit of 64 that the batch import names in its message. The
    // restore answers with the same general text as for a file that is not JSON at all.
    const QString path = put(QStringLiteral("x.txplayer"), "{\"a\":" + QByteArray(60000, '[') + "1" + QByteArray(60000, ']') + ",\"b\":1}");
    EXPECT_EQ(awaitTask(service->importPlayerWithDuplicateHandling(path)),
              QStringLiteral("Error parsing file. The file format is invalid or corrupted."));
    EXPECT_EQ(rows("players"), 0);
}

// A named pipe never ends a read: it is refused before any read starts, in the batch and the
// restore alike, as a folder is.
TEST_F(PlayerImport, ANamedPipeOrAFolderIsRefusedWithoutWaiting)
{
    const QString pipe = homePath() + QStringLiteral("/Downloads/c61.txplayer");
    // Opening a pipe for reading waits until someone opens it for writing, and nobody does here,
    // so an import that tried would hang instead of failing. Mode 0600 lets the owner read it,
    // which rules out permissions as the cause of the refusal.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = homePath() + QStringLiteral("/Downloads/folder.txplayer");
    // The folder also ends in ".txplayer", so it is refused for what it is and not for its file
    // type.
    QDir().mkpath(folder);
    // Both results come back in the order picked: refusing the pipe does not keep the folder from
    // being looked at.
    EXPECT_EQ(importFiles({pipe, folder}),
              (ExchangeResults{{QStringLiteral("c61.txplayer"),
                                QStringLiteral("Error: c61.txplayer is a named pipe, not a file that can be imported")},
                               {QStringLiteral("folder.txplayer"),
                                QStringLiteral("Error: folder.txplayer is a folder, not a file that can be imported")}}));
    // The restore puts its own sentence in front of the reason that the batch gives.
    EXPECT_EQ(awaitTask(service->importPlayerWithDuplicateHandling(pipe)),
              QStringLiteral("Error reading file. The file may be corrupted or inaccessible. Error: c61.txplayer is a named "
                             "pipe, not a file that can be imported"));
    EXPECT_EQ(rows("players"), 0);
}

TEST_F(PlayerImport, TheSameFileTwiceImportsOnceAndNothingPickedSaysSo)
{
    const QString path = put(QStringLiteral("one.txplayer"), playerFile());
    const QString copy = put(QStringLiteral("two.txplayer"), playerFile());
    // Both files are in one batch, so the second must already see the player stored by the first.
    // The different file names do not matter; the player's id decides.
    const ExchangeResults results = importFiles({path, copy});
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0].text, QStringLiteral("Player Imported 5001 imported successfully."));
    EXPECT_EQ(results[1].text, QStringLiteral("Player with ID 5001 already exists. Use the \"Import with options\" "
                                              "function to handle duplicates."));
    // Two sessions, not four: the refused copy added none of its own.
    EXPECT_EQ(rows("sessions"), 2);
    EXPECT_EQ(picker.fileRequests.last().title, QStringLiteral("Select Player Data Files"));

    // Picking nothing gives one result under the key "error" rather than an empty list, so the
    // caller has a text to show.
    EXPECT_EQ(importFiles({}), (ExchangeResults{{QStringLiteral("error"), QStringLiteral("No files selected")}}));
}

TEST_F(PlayerImport, StoresALegacyPinHashedAndAStoredHashAsItIs)
{
    // One file brings a plain PIN and the other a finished hash, through the same import path.
    importFiles({put(QStringLiteral("a.txplayer"), playerFile("7001", "4321")),
                 put(QStringLiteral("b.txplayer"), playerFile("7002", kFixedPinHash.toStdString()))});
    const QString legacy = query(QStringLiteral("SELECT pin FROM players WHERE id = '7001'")).first().value(QStringLiteral("pin")).toString();
    EXPECT_TRUE(PinHasher::isHash(legacy));
    // Being a hash is not enough: the stored value must also accept the PIN from the file, or the
    // player would be locked out.
    EXPECT_TRUE(PinHasher::verify(legacy, QStringLiteral("4321")).matches);
    // Compared to the letter, because hashing the hash again would still look valid but no longer
    // match the player's PIN.
    EXPECT_EQ(query(QStringLiteral("SELECT pin FROM players WHERE id = '7002'")).first().value(QStringLiteral("pin")).toString(),
              kFixedPinHash);
}

TEST_F(PlayerImport, NeverMovesAnotherPlayersSessionsToTheImportedPlayer)
{
    importFiles({put(QStringLiteral("owner.txplayer"), playerFile("8001"))});
    // A file of another player that holds a session (and series) id of the first.
    ordered_json other = playerFile("8002");
    // The clashing session has three shots where the owner's has two, so the count at the end can
    // tell an untouched series (2) from an overwritten one (3) or a merged one (5).
    other["sessions"][0] = sessionJson("sess-a-8001", 3);
    const ExchangeResults results = importFiles({put(QStringLiteral("other.txplayer"), other)});
    EXPECT_EQ(results[0].text, QStringLiteral("Player Imported 8002 imported successfully. 1 session of another player's ids "
                                              "stored under new ids."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE playerId = '8001'")), 2);
    // Two sessions: the clashing one under its new id and the file's own "sess-b-8002".
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE playerId = '8002'")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shots WHERE seriesId = 'sess-a-8001-s0'")), 2);
}

TEST_F(PlayerImport, ReplacePolicyRewritesThePlayerAndKeepsItsOtherSessions)
{
    importFiles({put(QStringLiteral("first.txplayer"), playerFile("9001"))});
    ordered_json again = playerFile("9001");
    again["player"]["name"] = "Renamed";
    // The second file holds one of the two stored sessions, now with five shots, and leaves out
    // "sess-b-9001".
    again["sessions"] = ordered_json::array({sessionJson("sess-a-9001", 5)});
    const QString path = put(QStringLiteral("again.txplayer"), again);

    EXPECT_EQ(awaitTask(service->importPlayerWithDuplicateHandling(path)), QStringLiteral("Player Renamed imported successfully."));
    EXPECT_EQ(rows("players"), 1);
    // Still two: "sess-a-9001" was replaced and "sess-b-9001", which the file does not mention,
    // was kept.
    EXPECT_EQ(rows("sessions"), 2);
    // Five and not seven, so the two old shots were removed before the new ones went in.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shots WHERE seriesId = 'sess-a-9001-s0'")), 5);
    // The explicit QByteArray is needed because a bare literal converts equally well to JSON,
    // which would make the call to put ambiguous.
    EXPECT_EQ(awaitTask(service->importPlayerWithDuplicateHandling(put(QStringLiteral("bad.txplayer"), QByteArray("nonsense")))),
              QStringLiteral("Error parsing file. The file format is invalid or corrupted."));
}

// The player's totals after an import are those of its complete sessions as stored, whatever
// the file's player row said: a new player's by the list's import, a stored one's by the restore
// (which counts the sessions it kept as well, and keeps the file's training time).
TEST_F(PlayerImport, ThePlayersTotalsAreThoseOfItsCompleteSessionsAfterAnImport)
{
    ordered_json file = playerFile("9101");
    // The file's own totals are far from the real ones, so copying any of them shows at once.
    file["player"]["totalSessions"] = 7;
    file["player"]["bestScore"] = 999.0;
    file["player"]["averageScore"] = 999.0;
    file["player"]["totalTrainingTime"] = 77;
    file["sessions"][1]["totalDecimalScore"] = 30.2;
    // 659 seconds are 10 whole minutes and 59 seconds, so rounding up would give 16 minutes in
    // total instead of 15.
    file["sessions"][1]["duration"] = 659;
    ordered_json unfinished = sessionJson("sess-c-9101");
    unfinished["status"] = "in_progress";
    // The unfinished session has the highest score: if it counted, the best would be 50 and the
    // number of sessions 3.
    unfinished["totalDecimalScore"] = 50.0;
    file["sessions"].push_back(unfinished);
    const auto totals = [&] {
        const auto row = query(QStringLiteral("SELECT totalSessions, bestScore, averageScore, totalTrainingTime FROM players "
                                                "WHERE id = '9101'"))
                               .first();
        return QStringList{row.value(QStringLiteral("totalSessions")).toString(), row.value(QStringLiteral("bestScore")).toString(),
                           row.value(QStringLiteral("averageScore")).toString(), row.value(QStringLiteral("totalTrainingTime")).toString()};
    };
    const ExchangeResults imported = importFiles({put(QStringLiteral("new.txplayer"), file)});
    ASSERT_EQ(imported.size(), 1);
    EXPECT_TRUE(imported.first().text.startsWith(QStringLiteral("Player Imported 9101 imported successfully.")))
        << imported.first().text.toStdString();
    // The best is the higher of 20.4 and 30.2, and the average is 50.6 / 2 = 25.3.
    EXPECT_EQ(totals(), (QStringList{"2", "30.2", "25.3", "15"})) << "5 and 10 whole minutes of its two complete sessions";

    ordered_json again = file;
    again["sessions"] = ordered_json::array({sessionJson("sess-d-9101")});
    again["sessions"][0]["totalDecimalScore"] = 40.3;
    EXPECT_EQ(awaitTask(service->importPlayerWithDuplicateHandling(put(QStringLiteral("again.txplayer"), again))),
              QStringLiteral("Player Imported 9101 imported successfully."));
    // The restore counts the kept sessions too: (20.4 + 30.2 + 40.3) / 3 = 30.3. The time is the
    // file's 77, not the 20 minutes that the three sessions add up to.
    EXPECT_EQ(totals(), (QStringList{"3", "40.3", "30.3", "77"}));
}

// A practice whose shots all stand in one series, far longer than any match makes: every shot is
// stored in its place, as the same shots would be in series of ten.
TEST_F(PlayerImport, ASeriesOfTwentyThousandShotsIsStoredWhole)
{
    constexpr int kShots = 20000;
    ordered_json file = playerFile("9101");
    ordered_json session = sessionJson("sess-long", 0);
    // A reference into `session`, so the shots must all be added before the session is copied into
    // the file below.
    ordered_json &shots = session["series"][0]["shots"];
    for (int i = 0; i < kShots; ++i) {
        ordered_json one = shotJson(i);
        // Steps of 0.25 are exact in binary, so the check below can compare without a tolerance.
        // Values repeat every 40 shots: shots 1 and 41 both have x 0.25 and score 10, and only
        // their index tells them apart.
        one["x"] = 0.25 * (i % 40);
        one["decimalScore"] = i % 2 ? 10.4 : 9.5;
        one["score"] = i % 2 ? 10 : 9;
        shots.push_back(std::move(one));
    }
    file["sessions"] = ordered_json::array({session});

    const ExchangeResults results = importFiles({put(QStringLiteral("long.txplayer"), file)});
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].text, QStringLiteral("Player Imported 9101 imported successfully."));
    const QList<Session> stored = awaitTask(db->sessions().readPlayerSessions(QStringLiteral("9101")));
    ASSERT_EQ(stored.size(), 1);
    ASSERT_EQ(stored[0].series.size(), 1);
    const QList<Shot> &read = stored[0].series[0].shots;
    ASSERT_EQ(read.size(), kShots);
    // Counts the wrong shots instead of checking each with its own EXPECT, which could print
    // thousands of failures after a single shift.
    int misplaced = 0;
    for (int i = 0; i < kShots; ++i) {
        if (read[i].shotIndex != i || read[i].x != 0.25 * (i % 40) || read[i].score != (i % 2 ? 10 : 9))
            ++misplaced;
    }
    EXPECT_EQ(misplaced, 0);
}

TEST_F(PlayerImport, AFailedWriteStoresNothingOfThePlayer)
{
    // Set before the import starts, on the table that holds the innermost rows of a file.
    injectFaults(QStringLiteral("shots"), 1);
    const ExchangeResults results = importFiles({put(QStringLiteral("a.txplayer"), playerFile())});
    EXPECT_TRUE(results[0].text.startsWith(QStringLiteral("Error importing player data: "))) << qPrintable(results[0].text);
    // All three counts must be zero, so the writes for one player stand or fall together. A player
    // left without his sessions would make a second try answer "already exists".
    EXPECT_EQ(rows("players"), 0);
    EXPECT_EQ(rows("player_events"), 0);
    EXPECT_EQ(rows("sessions"), 0);
}

TEST_F(PlayerImport, TakesThePhotoSideFileOnlyFromItsOwnName)
{
    ordered_json file = playerFile("6001");
    file["player"]["photoPath"] = "player_6001_photo.jpg";
    // The photo lies in the work folder, not in Downloads beside the player file.
    writeFile(workFolder() + QStringLiteral("/player_6001_photo.jpg"), "photo bytes");
    EXPECT_EQ(importFiles({put(QStringLiteral("p.txplayer"), file)})[0].text,
              QStringLiteral("Player Imported 6001 imported successfully."));
    const QString stored = query(QStringLiteral("SELECT photoPath FROM players")).first().value(QStringLiteral("photoPath")).toString();
    // Only the start of the path is fixed, as the copy's name goes on with a part that differs
    // from copy to copy.
    EXPECT_TRUE(stored.startsWith(appDataPath() + QStringLiteral("/player_photos/player_6001_photo_"))) << qPrintable(stored);
    EXPECT_EQ(readFile(stored), QByteArray("photo bytes"));
}

// Every import copies the player's photo anew; the copy it replaces goes, unless another player's
// photo is that very file.
TEST_F(PlayerImport, AnImportRemovesThePhotoCopyItReplacesButNeverAnotherPlayersPhoto)
{
    ordered_json file = fileWithPhoto();
    const QString path = put(QStringLiteral("p.txplayer"), file);
    const QString photos = photoFolder();
    const auto copies = [this] { return photoCopies(); };

    for (int i = 0; i < 3; ++i) {
        clock->advance(1000); // a new copy's name each time; no work is running
        EXPECT_EQ(awaitTask(service->importPlayerWithDuplicateHandling(path)),
                  QStringLiteral("Player Imported 6001 imported successfully."));
    }
    // Three imports made three copies, and each of the last two removed the one before it.
    ASSERT_EQ(copies().size(), 1);
    EXPECT_EQ(photos + u'/' + copies().first(), storedPhoto("6001"));

    // Another player whose photo is the current copy keeps it.
    importFiles({put(QStringLiteral("other.txplayer"), playerFile("6002"))});
    const QString shared = storedPhoto("6001");
    // Set directly in the table, since an import would give player 6002 a copy of his own rather
    // than this very file.
    exec(QStringLiteral("UPDATE players SET photoPath = ? WHERE id = '6002'"), {shared});
    clock->advance(1000);
    awaitTask(service->importPlayerWithDuplicateHandling(path));
    // One copy is the file that 6002 still names, the other the new one of 6001.
    EXPECT_EQ(copies().size(), 2);
    EXPECT_TRUE(QFileInfo(shared).isFile());
    EXPECT_NE(storedPhoto("6001"), shared);

    // A file without a photo leaves the player without one, and his last copy goes.
    const QString last = storedPhoto("6001");
    file["player"]["photoPath"] = nullptr;
    clock->advance(1000);
    awaitTask(service->importPlayerWithDuplicateHandling(put(QStringLiteral("p.txplayer"), file)));
    EXPECT_FALSE(QFileInfo::exists(last));
    EXPECT_EQ(copies(), QStringList{QFileInfo(shared).fileName()});
}

// Imports of one player in flight together, as a second "Import" pressed before the first ended:
// each removes the copy its own write replaced, so the copy the player names is the only one left,
// even when both copies were made within one millisecond.
TEST_F(PlayerImport, ImportsOfOnePlayerInFlightTogetherLeaveOnlyThePlayersCopy)
{
    const QString path = put(QStringLiteral("p.txplayer"), fileWithPhoto());
    const QString imported = QStringLiteral("Player Imported 6001 imported successfully.");

    // From the second round on there is also an earlier copy to remove. The clock is not advanced
    // here, unlike in the test above, so copies cannot rely on it for different names.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        // Both imports are begun before either is awaited; awaiting the first at once would run
        // them one after the other and test nothing new.
        auto first = service->importPlayerWithDuplicateHandling(path);
        auto second = service->importPlayerWithDuplicateHandling(path);
        EXPECT_EQ(awaitTask(std::move(first)), imported);
        EXPECT_EQ(awaitTask(std::move(second)), imported);
        const QString stored = storedPhoto("6001");
        ASSERT_EQ(photoCopies().size(), 1) << photoCopies().join(u' ').toStdString();
        // One file left is not enough: it must be the one the row names, or the player would point
        // at a deleted photo.
        EXPECT_EQ(photoFolder() + u'/' + photoCopies().first(), stored);
        EXPECT_EQ(readFile(stored), QByteArray("photo bytes"));
    }
}

} // namespace

// The layout of a new file and the upgrade of older files to it.

#include "data/database_helper.h"
#include "database_test_access.h"
#include "data/database_migrations.h"
#include "data/database_schema.h"
#include "database_test_support.h"
#include "debug_capture.h"
#include "wait.h"

#include <QFile>

namespace {

// The version-36 layout, written out independently of the code that creates it: table name and
// its columns in order.
const QMap<QString, QString> &expectedTables()
{
    // The text of each entry serves two checks: the new-file test compares it whole with the
    // joined column list, so order and single spaces count, while expectFullLayout splits it into
    // a set of names. A literal continued on the next line must therefore keep its trailing space,
    // or the last name and the next one run together as one unknown column.
    static const QMap<QString, QString> tables{
        {"players", "id name age gender club discipline totalSessions averageScore bestScore totalTrainingTime "
                    "isAirPistol eventType photoPath lastActive createdAt updatedAt pin trainingPreferences "
                    "announcementPreferences hardwarePreferences undo_system_enabled undo_system_enabled_date "
                    "undo_system_reason dob mobile email state country profileVersion"},
        {"sessions", "id playerId matchType targetType eventType status totalScore decimalTotalScore "
                     "totalDecimalScore startTime duration remainingTime shotsRemaining currentPhase isPaused "
                     "lastUpdated createdAt updatedAt"},
        {"series", "id sessionId seriesIndex totalScore decimalTotalScore isComplete startTime endTime isSighting "
                   "undo_count last_undo_time stage_type series_within_stage position"},
        {"shots", "id seriesId x y score decimalScore isInnerTen timestamp shotIndex focus_level eye_blink_detected "
                  "was_undone undo_timestamp undo_reason original_score"},
        {"sighting_shots", "id seriesId x y score decimalScore isInnerTen timestamp shotIndex focus_level "
                           "eye_blink_detected was_undone undo_timestamp undo_reason original_score"},
        {"session_metadata", "id sessionId seriesCompleted shotsFired timeElapsed timeRemaining finals_state "
                             "timerState undo_system_active"},
        {"tx_trainer_progress", "id playerId eventType currentStage currentStreak totalSessions totalWins totalLosses "
                                "bestStreak stageWins stageUnlockDates lastPlayed createdAt updatedAt "
                                "bestStreakPerStage bestStreakDates"},
        {"tx_trainer_sessions", "id sessionId playerId eventType stage isSuccess totalShots successfulShots "
                                "failedShots shotScores shotResults startTime endTime duration isPracticeMode "
                                "failureReason metadata"},
        {"tx_trainer_certificates", "id playerId eventType certificateType stage currentStreak requiredStreak "
                                    "totalShots tarvex threshold sessionDurationSeconds achievementDate "
                                    "playerPhotoPath journeyDates"},
        {"catch_me_progress", "id playerId eventType currentStage currentStreak totalSessions totalWins totalLosses "
                              "stageWins stageUnlockDates lastPlayed createdAt updatedAt bestStreakPerStage "
                              "bestStreakDates"},
        {"catch_me_sessions", "id sessionId playerId eventType stage isSuccess totalShots shooterShots "
                              "virtualShotCount targetScore currentTotal shotScores virtualShotScores "
                              "virtualShotCoordinates isGameOver isTargetReached startTime endTime duration "
                              "failureReason metadata"},
        {"tx_spread_progress", "id playerId eventType currentStage currentStreak totalSessions totalWins totalLosses "
                               "stageWins stageUnlockDates lastPlayed createdAt updatedAt bestStreakPerStage "
                               "bestStreakDates"},
        {"tx_spread_sessions", "id sessionId playerId eventType stage isSuccess totalShots seriesPassed seriesFailed "
                               "seriesSpreads seriesResults shotScores spreadThreshold startTime endTime duration "
                               "failedSeriesIndex failedAtShot failureReason metadata"},
        {"shot_timeline_analysis", "id shot_id session_id player_id shot_timestamp shot_number shot_score "
                                   "pre_timeline post_timeline capture_status capture_start_time capture_end_time "
                                   "pre_shot_avg_focus at_shot_focus post_shot_avg_focus focus_development_rate "
                                   "follow_through_retention blink_count_pre blink_count_post "
                                   "last_blink_before_shot avg_signal_quality quality_issues created_at updated_at"},
        {"session_continuous_timeline", "id session_id player_id match_type start_time end_time duration_seconds "
                                        "compressed_timeline_data original_size compressed_size shot_markers "
                                        "blink_markers average_focus focus_trend total_blinks critical_blinks"},
        {"saved_devices", "id name ip_address port model last_network_mode last_connected created_at "
                          "connection_count is_favorite is_default firmware_version serial_number"},
        {"player_events", "id playerId eventType isPrimary bestScore avgScore totalSessions addedAt lastUsedAt"},
        {"focus_samples", "id session_id series_id timestamp focus distraction blink_detected"},
    };
    return tables;
}

const QSet<QString> &expectedIndexes()
{
    // Holds the indexes made by name, 16 of them. Together with the 18 tables above they give the
    // 34 creation statements counted further down, so a new index or table changes that number
    // too.
    static const QSet<QString> indexes{
        "idx_sessions_playerId",  "idx_series_sessionId",     "idx_shots_seriesId",
        "idx_sighting_shots_seriesId", "idx_timeline_session", "idx_timeline_player",
        "idx_timeline_shot_number", "idx_timeline_focus",     "idx_timeline_timestamp",
        "idx_continuous_session", "idx_continuous_player",    "idx_continuous_start_time",
        "idx_saved_devices_ip",   "idx_focus_session",        "idx_focus_series",
        "idx_focus_timestamp",
    };
    return indexes;
}

// The layout of a file as SQLite reports it, in the form of fixtures/schema_v36_layout.txt:
// every column with its type, NOT NULL, default and key, then each table's foreign keys and
// indexes. Declarations count here, not only names.
QStringList layoutDescription(const QString &path)
{
    // Uses a connection of its own that closes when the function returns, so the description comes
    // from the file and not from the state of a DatabaseHelper.
    SqliteDb db;
    db.open(path);
    QStringList lines;
    // A column without a default reports NULL here and prints as an empty default. A declared
    // default of an empty string prints as two quote marks, because SQLite returns the text of the
    // expression, so the two cases stay apart.
    const auto text = [](const QVariant &v) { return v.isNull() ? QString() : v.toString(); };
    // The name filter leaves out SQLite's internal tables, and the type filter leaves out views.
    // Ordering by rowid gives the tables of a newly created file in the order of their creation,
    // which the line-by-line comparison with the fixture depends on.
    for (const SqlRow &table : db.query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                                        "ORDER BY rowid")) {
        const QString name = table["name"].toString();
        // Columns go straight into the result in declared order. The pk value is the column's
        // 1-based place in the primary key, or 0 when it is not part of it.
        for (const SqlRow &c : db.tableInfo(name))
            lines << QString("column %1 %2 %3 notnull=%4 default=%5 pk=%6")
                         .arg(name, c["name"].toString(), c["type"].toString(), text(c["notnull"]), text(c["dflt_value"]),
                              text(c["pk"]));
        // Foreign keys and indexes are gathered apart from the columns because they are sorted
        // before they are added.
        QStringList extra;
        for (const SqlRow &fk : db.query(QString("PRAGMA foreign_key_list(%1)").arg(name)))
            extra << QString("foreign-key %1 %2 -> %3(%4) on-delete=%5")
                         .arg(name, fk["from"].toString(), fk["table"].toString(), fk["to"].toString(),
                              fk["on_delete"].toString());
        for (const SqlRow &index : db.query(QString("PRAGMA index_list(%1)").arg(name))) {
            // The columns of an index keep their order within the index, since (a, b) and (b, a)
            // are different indexes.
            QStringList columns;
            for (const SqlRow &c : db.query(QString("PRAGMA index_info(%1)").arg(index["name"].toString())))
                columns << c["name"].toString();
            // SQLite reports "c" for an index made by CREATE INDEX, "u" for one behind a UNIQUE
            // constraint and "pk" for one behind a primary key. The last two have generated names,
            // so they are written as <u> or <pk> and the line does not depend on SQLite's
            // numbering.
            const QString origin = index["origin"].toString();
            extra << QString("index %1 %2 unique=%3 (%4)")
                         .arg(name, origin == "c" ? index["name"].toString() : "<" + origin + ">",
                              text(index["unique"]), columns.join(", "));
        }
        extra.sort();
        lines += extra;
    }
    return lines;
}

// Splits a column list into a set, which drops the order. The list is held in a variable because
// both iterators passed to the set must come from the same list.
QSet<QString> words(const QString &text)
{
    const QStringList list = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return QSet<QString>(list.begin(), list.end());
}

// Every table and index of the layout is present with every column (in any order: upgraded
// tables append their later columns).
void expectFullLayout(const FileLayout &layout)
{
    // The version is part of the full layout, so each upgrade test that calls this also proves
    // that the file was stamped 36, even where some steps failed.
    EXPECT_EQ(layout.userVersion, 36);
    for (auto it = expectedTables().cbegin(); it != expectedTables().cend(); ++it) {
        // ASSERT leaves this function but not the calling test, so after a missing table the test
        // goes on with its own checks while the remaining tables and the indexes go unchecked
        // here.
        ASSERT_TRUE(layout.tables.contains(it.key())) << "missing table " << it.key().toStdString();
        // The subtraction runs one way, expected minus present. Columns that are left over from an
        // older layout are accepted, and only missing ones are reported, by name.
        const QSet<QString> missing = words(it.value()) - layout.columnSet(it.key());
        EXPECT_TRUE(missing.isEmpty()) << it.key().toStdString() << " lacks "
                                       << QStringList(missing.begin(), missing.end()).join(' ').toStdString();
    }
    // Extra indexes are accepted here in the same way; the new-file test is the one that demands
    // an equal set.
    const QSet<QString> missingIndexes = expectedIndexes() - layout.indexes;
    EXPECT_TRUE(missingIndexes.isEmpty())
        << "missing indexes " << QStringList(missingIndexes.begin(), missingIndexes.end()).join(' ').toStdString();
}

// Fixture for tests that prepare a file, let the helper open it once and then inspect the result
// through separate connections. open() drives the code under test, and rows() reads what it left
// behind.
class DatabaseSchemaTest : public DatabaseFileTest
{
protected:
    // Asking the worker for its database is what creates or upgrades the file, and runDb brings
    // out the outcome, including an SqliteError. The helper lives only for this call, so a second
    // open() in the same test goes through the whole opening again with a new helper.
    void open()
    {
        DatabaseHelper helper(dbPath());
        runDb(DatabaseTestAccess(helper).worker().database());
    }
    // Opens a fresh connection for each query and returns the rows by value, so no connection
    // stays on the file between a check and a later open().
    QList<SqlRow> rows(const QString &sql)
    {
        SqliteDb db;
        db.open(dbPath());
        return db.query(sql);
    }
};

// Checks a first start at three levels: names in order, full declarations against the fixture, and
// the messages that show which path was taken.
TEST_F(DatabaseSchemaTest, NewFileHasExactlyTheLayoutInColumnOrder)
{
    const QString folder = appDataPath();
    // Checked before open() because the case is a first start, where not even the data folder
    // exists yet.
    ASSERT_FALSE(QFileInfo::exists(folder));
    DebugCapture capture;
    open();

    const FileLayout layout = readFileLayout(dbPath());
    EXPECT_EQ(layout.userVersion, 36);
    // The loop below finds missing or changed tables but not additional ones; the count closes
    // that gap.
    EXPECT_EQ(layout.tables.size(), 18);
    // value() yields an empty list for an absent table, so a missing table shows up as a failed
    // comparison under its name.
    for (auto it = expectedTables().cbegin(); it != expectedTables().cend(); ++it)
        EXPECT_EQ(layout.tables.value(it.key()).join(' '), it.value()) << it.key().toStdString();
    // Set equality works in both directions, so an unexpected index fails as well as a missing
    // one.
    EXPECT_EQ(layout.indexes, expectedIndexes());
    // This table is made by upgrade step 16 and stays in files that passed through it, but a new
    // file never has it.
    EXPECT_FALSE(layout.tables.contains("undo_records"));

    // Declarations, keys and index columns, line by line against the written-out layout.
    QFile fixture(databaseFixture("schema_v36_layout.txt"));
    // Without the fixture the expected list would be empty and each actual line would be reported
    // as a difference, so the test ends here instead.
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    QStringList expected;
    // Lines that start with # are notes inside the fixture and are not part of the layout.
    for (const QString &line : QString::fromUtf8(fixture.readAll()).split('\n', Qt::SkipEmptyParts))
        if (!line.startsWith('#'))
            expected << line;
    const QStringList actual = layoutDescription(dbPath());
    // The two loops name the lines found on one side only, which a failed list comparison would
    // bury in its output. The equality after them adds what a lookup cannot see: order and
    // repeated lines.
    for (const QString &line : expected)
        EXPECT_TRUE(actual.contains(line)) << "missing or different: " << line.toStdString();
    for (const QString &line : actual)
        EXPECT_TRUE(expected.contains(line)) << "not in the layout: " << line.toStdString();
    EXPECT_EQ(actual, expected) << "same lines, different order";

    EXPECT_TRUE(capture.lines().contains("Creating new database v36"));
    EXPECT_TRUE(capture.lines().contains("Database tables created successfully (including Player 2.0 player_events)"));
    // Creation has to produce the complete layout by itself, leaving the completion that follows
    // an opening nothing to add.
    EXPECT_FALSE(capture.contains("Schema layout repair"));
}

TEST_F(DatabaseSchemaTest, NewFileCreatesInTheLayoutOrderWithoutIfNotExists)
{
    const QStringList statements = DatabaseSchema::creationStatements();
    // 18 tables and 16 indexes make 34 statements.
    ASSERT_EQ(statements.size(), 34);
    // A plain CREATE fails when the name is already taken. The failing-creation test at the end
    // relies on that to provoke its error.
    for (const QString &statement : statements)
        EXPECT_FALSE(statement.contains("IF NOT EXISTS")) << statement.toStdString();
    // The order matters because an index can only be made after its table, and because the fixture
    // comparison follows creation order. Positions count from zero, so at(5) is the sixth
    // statement.
    EXPECT_TRUE(statements.first().startsWith("CREATE TABLE players"));
    EXPECT_TRUE(statements.at(5).startsWith("CREATE INDEX idx_sessions_playerId"));
    EXPECT_TRUE(statements.last().startsWith("CREATE INDEX idx_focus_timestamp"));
}

// Tests what the declarations do when rows are written, in contrast to the layout tests, which
// compare their text. Each insert names few columns so that the defaults fill in the others.
TEST_F(DatabaseSchemaTest, DeclarationsAndConstraintsBehaveAsDeclared)
{
    open();
    SqliteDb db;
    db.open(dbPath());
    // A decimal best score survives the INTEGER column; a saved target without port reads 10901.
    db.execute("INSERT INTO players (id, name, createdAt, updatedAt, pin, bestScore) VALUES ('p', 'P', 't', 't', '1234', 95.4)");
    // INTEGER in SQLite is an affinity and not a strict type. A real number is turned into an
    // integer only when nothing is lost, so 95.4 stays as it is while 95.0 would be stored as 95.
    EXPECT_DOUBLE_EQ(db.scalar("SELECT bestScore FROM players").toDouble(), 95.4);
    db.execute("INSERT INTO saved_devices (id, name, ip_address, created_at) VALUES ('d', 'Lane 1', '10.0.0.2', 't')");
    EXPECT_EQ(db.scalar("SELECT port FROM saved_devices").toInt(), 10901);
    db.execute("INSERT INTO catch_me_progress (id, playerId, eventType, lastPlayed, createdAt, updatedAt) "
               "VALUES ('c', 'p', 'airPistol10m', 't', 't', 't')");
    EXPECT_EQ(db.scalar("SELECT currentStage FROM catch_me_progress").toString(), "beginner");

    // UNIQUE(playerId, eventType): plain insert fails, IGNORE adds nothing, REPLACE takes the place.
    const QString insert = "INSERT %1 INTO player_events (playerId, eventType, addedAt) VALUES ('p', 'airPistol10m', ?)";
    // The same statement is used four times, with the conflict clause put in for %1 and a
    // different addedAt, so the stored text tells which insert won: "first" is stored, "second" is
    // refused, "ignored" is skipped and "replaced" takes over.
    db.execute(insert.arg(""), {"first"});
    EXPECT_THROW(db.execute(insert.arg(""), {"second"}), SqliteError);
    db.execute(insert.arg("OR IGNORE"), {"ignored"});
    EXPECT_EQ(db.scalar("SELECT addedAt FROM player_events").toString(), "first");
    // REPLACE deletes the conflicting row and inserts a new one, so the count stays 1, and columns
    // not named in the statement go back to their defaults instead of keeping their old values.
    db.execute(insert.arg("OR REPLACE"), {"replaced"});
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM player_events").toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT addedAt FROM player_events").toString(), "replaced");

    // Gives the player a session as well, so that the deletion below has dependent rows in two
    // tables.
    db.execute("INSERT INTO sessions (id, playerId, matchType, status, startTime, currentPhase, lastUpdated, createdAt, updatedAt) "
               "VALUES ('s', 'p', 'MatchMode.practice', 'in_progress', 't', 'MatchPhase.match', 't', 't', 't')");
    // Closed before the helper opens the same file, so that the two connections do not overlap.
    db.close();

    // Foreign keys are declared but the owner's connection never enforces them: deleting a
    // player leaves its rows.
    DatabaseHelper helper(dbPath());
    // The deletion runs on the helper's own connection because SQLite switches foreign key
    // enforcement per connection. The result on the test's own connection would say nothing about
    // the helper's.
    const QList<int> counts = runDb(DatabaseTestAccess(helper).run([](SqliteDb &c) {
        c.execute("DELETE FROM players WHERE id = 'p'");
        return QList<int>{c.scalar("SELECT COUNT(*) FROM sessions").toInt(),
                          c.scalar("SELECT COUNT(*) FROM player_events").toInt()};
    }));
    // One session and one event row remain. The parentheses keep the macro from splitting its
    // arguments at the comma inside the braces.
    EXPECT_EQ(counts, (QList<int>{1, 1}));
}

// ---------------------------------------------------------------------------------------------
// Upgrades

TEST_F(DatabaseSchemaTest, VersionOneRunsTheWholeLadderAndFillsTheNewColumns)
{
    buildDatabaseFile(dbPath(), {"database_v1.sql"});
    DebugCapture capture;
    open();

    expectFullLayout(readFileLayout(dbPath()));
    EXPECT_TRUE(capture.lines().contains("🚀 Upgrading database v1 -> v36 with data protection"));
    // Counts from 2 because a version 1 file needs 35 steps, the first of which leads to version
    // 2. Each must report its own completion, so a skipped or failed step is named.
    for (int version = 2; version <= 36; ++version) {
        const QString line = QString("✅ Version %1 migration complete").arg(version);
        EXPECT_TRUE(capture.lines().contains(line)) << line.toStdString();
    }
    EXPECT_TRUE(capture.lines().contains("Database upgrade successful"));
    EXPECT_TRUE(capture.lines().contains("✅ Database upgrade completed successfully with data protection"));

    // Step 8 and step 29: event types from the legacy flag, one primary event per player.
    const QList<SqlRow> events = rows("SELECT playerId, eventType, isPrimary, totalSessions, bestScore, avgScore, addedAt "
                                      "FROM player_events ORDER BY playerId");
    // Guards the indexing below; the query's ORDER BY makes it certain which player is events[0].
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0]["eventType"].toString(), "airPistol10m");
    EXPECT_EQ(events[0]["isPrimary"].toInt(), 1);
    // Three completed sessions (580.4, 575.0, 590.25) and one in progress.
    EXPECT_EQ(events[0]["totalSessions"].toInt(), 3);
    // The best is the highest of the three completed scores. The average is 1745.65 / 3 =
    // 581.883..., which is stored rounded to one decimal as 581.9.
    EXPECT_DOUBLE_EQ(events[0]["bestScore"].toDouble(), 590.25);
    EXPECT_DOUBLE_EQ(events[0]["avgScore"].toDouble(), 581.9);
    EXPECT_EQ(events[0]["addedAt"].toString(), "2024-01-10T09:00:00.000");
    EXPECT_EQ(events[1]["eventType"].toString(), "airRifle10m");
    // A player without completed sessions still gets an event row, with a count of zero.
    EXPECT_EQ(events[1]["totalSessions"].toInt(), 0);

    // Step 6: a match60 session is an air pistol session; step 8 then files it as airPistol10m.
    const QList<SqlRow> session = rows("SELECT targetType, eventType FROM sessions WHERE id = 's1'");
    EXPECT_EQ(session[0]["targetType"].toString(), "TargetType.airPistol");
    EXPECT_EQ(session[0]["eventType"].toString(), "airPistol10m");

    // Step 7 and 10: default training block; the early announcement block is replaced by the
    // open's fill only where it is missing, so it stays.
    const QList<SqlRow> players = rows("SELECT trainingPreferences, announcementPreferences, pin FROM players WHERE id = 'p1'");
    EXPECT_EQ(players[0]["trainingPreferences"].toString(), DatabaseMigrations::defaultTrainingPreferencesJson());
    EXPECT_EQ(players[0]["announcementPreferences"].toString(), DatabaseMigrations::earlyAnnouncementPreferencesJson());
    // Rows without a PIN get the marker, never a PIN built from the player id.
    EXPECT_EQ(players[0]["pin"].toString(), DatabaseMigrations::kPinNotSetMarker);
    EXPECT_FALSE(players[0]["pin"].toString().contains("p1"));
    // The marker must not have the form of a real PIN, four digits, or it could be matched by
    // something a user types.
    EXPECT_FALSE(QRegularExpression("^\\d{4}$").match(players[0]["pin"].toString()).hasMatch());

    // The existing shot kept its values.
    const QList<SqlRow> shots = rows("SELECT decimalScore, timestamp, shotIndex FROM shots");
    ASSERT_EQ(shots.size(), 1);
    EXPECT_DOUBLE_EQ(shots[0]["decimalScore"].toDouble(), 10.4);
    // The value does not fit in 32 bits, so it has to be read as a 64-bit number.
    EXPECT_EQ(shots[0]["timestamp"].toLongLong(), 1706781600000);
    EXPECT_EQ(shots[0]["shotIndex"].toInt(), 0);
}

TEST_F(DatabaseSchemaTest, VersionElevenLosesItsTxTrainerRowsAndGetsTheNewTables)
{
    buildDatabaseFile(dbPath(), {"database_v11.sql"});
    DebugCapture capture;
    open();

    const FileLayout layout = readFileLayout(dbPath());
    expectFullLayout(layout);
    // Step 13 drops both tables whatever they hold; they come back empty in their new layout.
    EXPECT_EQ(rows("SELECT COUNT(*) AS n FROM tx_trainer_progress")[0]["n"].toInt(), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) AS n FROM tx_trainer_sessions")[0]["n"].toInt(), 0);
    // The list is searched for a whole column name, so the new shotScores column does not count as
    // a match.
    EXPECT_FALSE(layout.tables.value("tx_trainer_sessions").contains("scores"));
    // Step 13 has already made the table with this column, so the later step that would add it
    // must notice that and report it instead of failing on a duplicate.
    EXPECT_TRUE(capture.lines().contains("ℹ️ shotScores column already exists in tx_trainer_sessions table"));
    // A file that passes step 16 keeps this additional table, which expectFullLayout accepts.
    EXPECT_TRUE(layout.tables.contains("undo_records"));
    // The player with a PIN keeps it; only empty PINs get the marker.
    EXPECT_EQ(rows("SELECT pin FROM players")[0]["pin"].toString(), "1234");
}

TEST_F(DatabaseSchemaTest, VersionFifteenWithWasUndoneStopsTheLadderYetEndsWithTheFullLayout)
{
    // The scripts build on each other, so their order counts: the second one turns the version 11
    // file into a version 15 file that already has was_undone.
    buildDatabaseFile(dbPath(), {"database_v11.sql", "database_v15_was_undone.sql"});
    DebugCapture capture;
    open();

    // The ladder stops at step 16 as it always did ...
    EXPECT_TRUE(capture.contains("❌ Error in v16 upgrade (Shot Correction System): "));
    EXPECT_TRUE(capture.contains("Error during database upgrade: "));
    EXPECT_TRUE(capture.contains("❌ Database upgrade error: "));
    // The absent message for version 17 shows that the ladder really ended at step 16 and did not
    // merely log an error and continue.
    EXPECT_FALSE(capture.lines().contains("✅ Version 17 migration complete"));
    // ... and the layout completion adds everything the skipped steps would have.
    EXPECT_TRUE(capture.contains("🔧 Schema layout repair: added column shots.undo_timestamp"));
    const FileLayout layout = readFileLayout(dbPath());
    // This also proves that the file is at version 36 although steps 17 to 36 did not run. They
    // will not be tried again later, so the completion has to supply their tables, columns and
    // indexes.
    expectFullLayout(layout);
    EXPECT_FALSE(layout.tables.contains("undo_records")); // a step-16 table, not part of the layout

    // The table made by the completion is filled as step 29 would have filled it.
    const QList<SqlRow> events = rows("SELECT playerId, eventType, isPrimary FROM player_events");
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0]["eventType"].toString(), "airPistol10m");
    // The earlier progress row survives (step 13 ran before this file's version).
    EXPECT_EQ(rows("SELECT currentStage FROM tx_trainer_progress")[0]["currentStage"].toString(), "silver");

    // A second open finds nothing left to repair.
    DebugCapture second;
    // The first capture already holds the repair messages, so a second one is needed to judge this
    // opening alone.
    open();
    EXPECT_FALSE(second.contains("Schema layout repair"));
    EXPECT_FALSE(second.contains("Upgrading"));
}

TEST_F(DatabaseSchemaTest, VersionThirtyFiveRunsOnlyTheLastStep)
{
    // Derives the older file from the current statements, which keeps it equal to the present
    // layout except for what step 36 adds.
    QStringList statements = DatabaseSchema::creationStatements();
    // remove_if moves the kept statements forward and erase cuts off the rest. Matching on the
    // table name also removes statements that index the table, which could not run without it.
    statements.erase(std::remove_if(statements.begin(), statements.end(),
                                    [](const QString &s) { return s.contains("focus_samples"); }),
                     statements.end());
    // Stamps the file as version 35, which is what makes the next opening start at step 36.
    statements << "PRAGMA user_version = 35";
    buildDatabaseFile(dbPath(), {}, statements);
    DebugCapture capture;
    open();

    expectFullLayout(readFileLayout(dbPath()));
    EXPECT_TRUE(capture.lines().contains("🚀 Upgrading database v35 -> v36 with data protection"));
    EXPECT_TRUE(capture.lines().contains("✅ Version 36 migration complete"));
    EXPECT_FALSE(capture.lines().contains("✅ Version 35 migration complete"));
    // Step 36 must make its table and indexes completely by itself; a repair message would mean
    // that it had left something out.
    EXPECT_FALSE(capture.contains("Schema layout repair"));
}

TEST_F(DatabaseSchemaTest, FileWithoutSightingShotsGoesOnPastItsFailuresAndGetsTheTable)
{
    // The statements run after the script, so the table exists when it is dropped.
    buildDatabaseFile(dbPath(), {"database_v1.sql"}, {"DROP TABLE sighting_shots"});
    DebugCapture capture;
    open();

    // Steps 18, 34 and 36 log their errors and let the ladder continue, unlike step 16 in the test
    // above, which ends it. That is why the upgrade can still report success.
    EXPECT_TRUE(capture.contains("❌ Error in v18 upgrade (Eye blink tracking): "));
    EXPECT_TRUE(capture.contains("❌ Error in v34 upgrade: "));
    EXPECT_TRUE(capture.contains("❌ Error in v36 upgrade (focus_samples): "));
    EXPECT_TRUE(capture.lines().contains("Database upgrade successful"));
    const FileLayout layout = readFileLayout(dbPath());
    expectFullLayout(layout);
    // Step 34 made the first three indexes before failing on the fourth; step 36 made focus_samples.
    EXPECT_TRUE(layout.indexes.contains("idx_shots_seriesId"));
    EXPECT_TRUE(layout.tables.contains("focus_samples"));
}

TEST_F(DatabaseSchemaTest, FileAboveThirtySixIsStampedWithoutRunningAStep)
{
    // The layout is already complete, so nothing but the version number differs from a current
    // file.
    QStringList statements = DatabaseSchema::creationStatements();
    statements << "PRAGMA user_version = 40";
    buildDatabaseFile(dbPath(), {}, statements);
    DebugCapture capture;
    open();
    // The number is set back from 40 to 36, while the two checks below show that neither an
    // upgrade nor a creation ran.
    EXPECT_EQ(readFileLayout(dbPath()).userVersion, 36);
    EXPECT_FALSE(capture.contains("Upgrading"));
    EXPECT_FALSE(capture.contains("Creating new database"));
}

TEST_F(DatabaseSchemaTest, FailingCreationLeavesAnEmptyVersionZeroFile)
{
    // A table the create hook is about to make already exists under a view's name: the
    // creation fails, the transaction rolls back, and the next open tries again.
    buildDatabaseFile(dbPath(), {}, {"CREATE VIEW focus_samples AS SELECT 1 AS one"});
    {
        // The inner block destroys the helper before the file is read again.
        DatabaseHelper helper(dbPath());
        // Tables and views share one set of names in SQLite, so CREATE TABLE focus_samples fails
        // on the view. The players table, first in the list, has been made by then, so there is
        // something to roll back.
        EXPECT_THROW(runDb(DatabaseTestAccess(helper).worker().database()), SqliteError);
        // After a failed creation the worker must not hold on to a half-prepared connection.
        EXPECT_FALSE(DatabaseTestAccess(helper).worker().isOpen());
    }
    const FileLayout layout = readFileLayout(dbPath());
    // Version 0 is what marks the file as not yet created, so the next opening takes the creation
    // path again.
    EXPECT_EQ(layout.userVersion, 0);
    EXPECT_TRUE(layout.tables.isEmpty());
}

} // namespace

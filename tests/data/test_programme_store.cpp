// Programme progress, attempts and certificates, and the focus samples, on a real database file.

#include "stores_test_support.h"

#include "data/record_format_error.h"
#include "data/tx_trainer_records.h"
#include "database_test_access.h"
#include "programmes/rediz_id/catch_me_records.h"
#include "programmes/tx_spread/tx_spread_records.h"

#include <QSemaphore>

#include <memory>
#include <vector>

namespace {

// Base moment for the tests that need real times, given in local time. It is the same 09:00 that
// progressRow spells out as text, and later moments are derived from it with addDays or addSecs.
const QDateTime kFeb1(QDate(2026, 2, 1), QTime(9, 0));

// Player and event are fixed, so two rows built here always stand for the same ladder even when
// their ids differ; the update and create tests rely on that. The result is a plain
// column-to-value map, which lets a test add foreign keys before handing it to the row store. The
// streak, session and loss counters are left out.
QVariantMap progressRow(const QString &id, int wins, const QString &stage = QStringLiteral("beginner"))
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("playerId"), QStringLiteral("p1")},
            {QStringLiteral("eventType"), QStringLiteral("airRifle10m")},
            {QStringLiteral("currentStage"), stage},
            {QStringLiteral("totalWins"), wins},
            {QStringLiteral("lastPlayed"), QStringLiteral("2026-02-01T09:00:00.000")},
            {QStringLiteral("createdAt"), QStringLiteral("2026-02-01T09:00:00.000")},
            {QStringLiteral("updatedAt"), QStringLiteral("2026-02-01T09:00:00.000")}};
}

// A progress record of player p1 in 10 m air rifle with the given id, wins and stage.
template<typename Progress>
Progress progress(const QString &id, int wins, const QString &stage = QStringLiteral("beginner"))
{
    // The row is completed with the three counters progressRow leaves out, so the record is built
    // from a map that holds a number for each of them.
    QVariantMap row = progressRow(id, wins, stage);
    for (const char *counter : {"currentStreak", "totalSessions", "totalLosses"})
        row.insert(QLatin1String(counter), 0);
    return Progress::fromMap(row);
}

// Varies just what the search for an unfinished attempt depends on: success, shot count and start
// time. Player, event and stage stay the same, so several attempts compete for one answer. The end
// time equals the start time, and fields not set here keep the defaults of the record.
TXTrainerSession trainerAttempt(const QString &id, bool success, int shots, const QDateTime &start)
{
    TXTrainerSession attempt;
    attempt.id = id;
    attempt.sessionId = QStringLiteral("s");
    attempt.playerId = QStringLiteral("p1");
    attempt.eventType = EventType::airRifle10m;
    attempt.stage = TXTrainerStage::amateur;
    attempt.isSuccess = success;
    attempt.totalShots = shots;
    attempt.startTime = attempt.endTime = start;
    return attempt;
}

// Adds nothing to StoreTest; the derived type gives these tests a suite name of their own.
class ProgrammeStoreTest : public StoreTest
{
};

TEST_F(ProgrammeStoreTest, ProgressUpdateInsertsAMissingRowThenUpdatesIt)
{
    // The table is still empty, so the UPDATE matches nothing and the store has to fall back to an
    // insert. The two log lines checked next show that this path was taken, which the stored row
    // alone could not.
    awaitTask(db->programmes().updateProgress(progress<CatchMeProgress>(QStringLiteral("c1"), 1)));
    EXPECT_TRUE(sawLine(QStringLiteral("Rediz Id progress UPDATE returned 0 rows - inserting instead")));
    EXPECT_TRUE(sawLine(QStringLiteral("Created new Rediz Id progress row")));
    // Same player and event again, now with a row in place. Both the wins and the stage differ
    // from the first write, so a second write that was dropped would show in the checks below.
    awaitTask(db->programmes().updateProgress(progress<CatchMeProgress>(QStringLiteral("c1"), 2, QStringLiteral("amateur"))));
    const auto stored = awaitTask(db->programmes().getProgress<CatchMeProgress>(QStringLiteral("p1"), EventType::airRifle10m));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->totalWins, 2);
    EXPECT_EQ(stored->currentStage, CatchMeStage::amateur);
    // One row means the second call changed the first row instead of inserting beside it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM catch_me_progress")), 1);
}

TEST_F(ProgrammeStoreTest, ProgressUpdateFindsTheRowByPlayerAndEventAndTakesTheNewId)
{
    awaitTask(db->programmes().insert(progress<TXTrainerProgress>(QStringLiteral("old-id"), 1)));
    // The id differs from the stored one, so a match by id would find nothing and leave two rows.
    // The match has to come from player p1 and airRifle10m, and the id is then overwritten like
    // any other column.
    awaitTask(db->programmes().updateProgress(progress<TXTrainerProgress>(QStringLiteral("new-id"), 4)));
    EXPECT_TRUE(sawLine(QStringLiteral("✅ Updated 1 row(s) in tx_trainer_progress")));
    const auto rows = query(QStringLiteral("SELECT id, totalWins FROM tx_trainer_progress"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value(QStringLiteral("id")).toString(), QStringLiteral("new-id"));
    EXPECT_EQ(rows[0].value(QStringLiteral("totalWins")).toInt(), 4);
    // The same player in another event has no row, and the answer is an empty result, not an error
    // and not the rifle row.
    EXPECT_FALSE(awaitTask(db->programmes().getProgress<TXTrainerProgress>(QStringLiteral("p1"), EventType::airPistol10m)));
}

TEST_F(ProgrammeStoreTest, KeysThatAreNoColumnsNeverReachTheStatement)
{
    QVariantMap row = progressRow(QStringLiteral("s1"), 1);
    // Pasted between double quotes into an UPDATE, this key would close the column name early and
    // read as "totalWins" = 99, "id" = followed by the bound value. Keys must therefore be checked
    // against the table's columns before they become SQL text, since binding protects values but
    // not names.
    row.insert(QStringLiteral("totalWins\" = 99, \"id"), QStringLiteral("x"));
    row.insert(QStringLiteral("notAColumn"), 5);
    ProgrammeRowStore &rows = db->programmes().rows();
    // Called twice on purpose: the first call finds no row and inserts, the second finds one and
    // updates, so the filter on keys is exercised for both kinds of statement.
    awaitTask(rows.updateProgress(TXSpreadProgress::table(), row));
    awaitTask(rows.updateProgress(TXSpreadProgress::table(), row));
    const auto stored = awaitTask(rows.getProgress(TXSpreadProgress::table(), QStringLiteral("p1"), QStringLiteral("airRifle10m")));
    ASSERT_TRUE(stored);
    // Still the 1 given by progressRow, not the 99 carried inside the crafted key.
    EXPECT_EQ(stored->value(QStringLiteral("totalWins")).toInt(), 1);
    EXPECT_FALSE(stored->contains(QStringLiteral("notAColumn")));
    // A dropped key is named in the log, so a misspelt column does not vanish without a trace.
    EXPECT_TRUE(sawLine(QStringLiteral("notAColumn")));
}

// Programme and focus writes wait no longer than any other write: held up past the bound behind
// a long job, each is reported as a time-out and none of them runs afterwards.
TEST_F(ProgrammeStoreTest, ProgrammeAndFocusWritesGiveUpAtTheWriteBound)
{
    // The write bound is measured on a clock the test moves by hand, so the time-out is reached by
    // a single advance instead of by really waiting.
    VirtualClock bound;
    DatabaseTestAccess(*db).worker().setWriteTimeoutClock(&bound);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tx_trainer_progress")), 0); // open first
    // Two signals in opposite directions: started tells the test that the job is running, gate
    // keeps the job there until the test lets it go. The job uses both by reference, so it has to
    // be finished before they go out of scope.
    QSemaphore started, gate;
    auto blocker = DatabaseTestAccess(*db).run([&](SqliteDb &) {
        started.release();
        gate.acquire();
    });
    // Without this wait the writes below could be queued before the job holds the worker, and they
    // would then simply succeed.
    ASSERT_TRUE(started.tryAcquire(1, kPatienceMs));

    // Pairs a pending write with the name shown when a check on it fails. The name has to live
    // beside the task because the task itself is moved away before the checks run.
    struct Write
    {
        const char *what;
        QCoro::Task<> task;
    };
    std::vector<Write> writes;
    // QCoro tasks start running when they are called, so each write is already under way here
    // while the blocking job still holds the worker. Nothing has to be awaited to set them going.
    writes.push_back({"progress insert", db->programmes().insert(progress<TXTrainerProgress>(QStringLiteral("t1"), 1))});
    writes.push_back({"progress update", db->programmes().updateProgress(progress<CatchMeProgress>(QStringLiteral("c1"), 1))});
    TXSpreadSession attempt = TXSpreadSession::create(EventType::airRifle10m, QStringLiteral("p1"), QStringLiteral("a"),
                                                      TXSpreadStage::beginner);
    attempt.totalShots = 60;
    writes.push_back({"attempt update", db->programmes().updateAttempt(attempt)});
    // One slot per write, shared between its driver and the test. An empty optional means the
    // write is still pending; a filled one holds either "done" or the message of the exception.
    std::vector<std::shared_ptr<std::optional<QString>>> outcomes;
    // Keeps the driver tasks alive until the end of the test.
    std::vector<QCoro::Task<>> drivers;
    for (Write &write : writes) {
        auto outcome = std::make_shared<std::optional<QString>>();
        outcomes.push_back(outcome);
        // The task and the slot are passed as parameters, not captured. The lambda object is a
        // temporary that is gone after this statement, while parameters are kept in the
        // coroutine's own frame and survive its suspensions.
        drivers.push_back([](QCoro::Task<> task, std::shared_ptr<std::optional<QString>> out) -> QCoro::Task<> {
            try {
                co_await std::move(task);
                // Recording success as text as well lets the check below tell a write that got
                // through from one that never ended: the first gives a wrong message, the second
                // makes waitUntil give up.
                out->emplace(QStringLiteral("done"));
            } catch (const DatabaseException &e) {
                out->emplace(e.message());
            }
        }(std::move(write.task), outcome));
    }
    // Started before the clock moves, so the focus batch is caught by the same bound as the three
    // programme writes.
    auto focus = db->focus().insertFocusSamplesBatch({{{QStringLiteral("session_id"), QStringLiteral("s")},
                                               {QStringLiteral("timestamp"), 1},
                                               {QStringLiteral("focus"), 0.5},
                                               {QStringLiteral("distraction"), 0.1}}});
    // One step of exactly the bound is enough to time out everything that is waiting.
    bound.advance(DatabaseWorker::kWriteTimeoutMs);
    for (size_t i = 0; i < writes.size(); ++i) {
        // The outcome is filled in when the driver coroutine resumes, which need not have happened
        // when advance returns, so the slot is polled.
        ASSERT_TRUE(waitUntil([&] { return outcomes[i]->has_value(); })) << writes[i].what;
        EXPECT_EQ(**outcomes[i], QStringLiteral("Database write timed out")) << writes[i].what;
    }
    // Unlike the programme writes, a focus batch does not raise its failure to the caller.
    // Awaiting it ends normally, and the log line is the evidence that it failed.
    awaitTask(std::move(focus));
    EXPECT_TRUE(sawLine(QStringLiteral("❌ Cortiva: Error inserting focus samples batch: ")));

    // The worker is released only after the time-outs have been seen. From here on a write that
    // had merely been reported as timed out, but was still queued, could run and leave a row for
    // the counts below to find.
    gate.release();
    awaitTask(std::move(blocker));
    for (const char *table : {"tx_trainer_progress", "catch_me_progress", "focus_samples"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), 0) << table;
}

TEST_F(ProgrammeStoreTest, UnfinishedAttemptIsTheLatestOneNeitherWonNorFull)
{
    struct Attempt
    {
        const char *id;
        bool success;
        int shots;
        int day;
    };
    // Traced by date: "won" (5 February) is the newest but succeeded, and "full" (4 February) has
    // all 60 shots, so both are passed over. Of the remaining two, "latest" (3 February) beats
    // "older" (1 February). The array order is not the date order, so the answer cannot come from
    // insertion order.
    const Attempt attempts[] = {{"won", true, 20, 5}, {"full", false, 60, 4}, {"older", false, 12, 1}, {"latest", false, 30, 3}};
    // Day 1 is kFeb1 itself, hence the minus one.
    for (const Attempt &a : attempts)
        awaitTask(db->programmes().insert(trainerAttempt(QString::fromLatin1(a.id), a.success, a.shots, kFeb1.addDays(a.day - 1))));
    auto unfinished = awaitTask(db->programmes().getUnfinishedAttempt<TXTrainerSession>(QStringLiteral("p1"), EventType::airRifle10m));
    ASSERT_TRUE(unfinished);
    EXPECT_EQ(unfinished->id, QStringLiteral("latest"));

    // Only the shot count is set in the change set; copyWith keeps the rest, including the id by
    // which the stored attempt is recognised.
    TXTrainerSessionChanges full;
    full.totalShots = 60;
    // With 60 shots "latest" no longer counts as unfinished although it was not won, so the next
    // search has to step back to "older" with its 12 shots.
    awaitTask(db->programmes().updateAttempt(unfinished->copyWith(full)));
    unfinished = awaitTask(db->programmes().getUnfinishedAttempt<TXTrainerSession>(QStringLiteral("p1"), EventType::airRifle10m));
    ASSERT_TRUE(unfinished);
    EXPECT_EQ(unfinished->id, QStringLiteral("older"));
}

// A player's first progress is created only where none is stored: a second create, with other
// figures, leaves the stored ladder as it was.
TEST_F(ProgrammeStoreTest, CreatingProgressNeverReplacesAStoredRow)
{
    // The result says whether a row was created. Stage and wins are set well away from a
    // beginner's, so an overwrite by the second create would be visible.
    EXPECT_TRUE(awaitTask(db->programmes().createProgress(progress<TXTrainerProgress>(QStringLiteral("t1"), 4, QStringLiteral("pro")))));
    // The id is new, so the refusal cannot come from a clash of ids; it has to come from the
    // ladder already stored for this player and event.
    EXPECT_FALSE(awaitTask(db->programmes().createProgress(progress<TXTrainerProgress>(QStringLiteral("t2"), 0))));
    const auto stored = awaitTask(db->programmes().getProgress<TXTrainerProgress>(QStringLiteral("p1"), EventType::airRifle10m));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->id, QStringLiteral("t1"));
    EXPECT_EQ(stored->currentStage, TXTrainerStage::pro);
    EXPECT_EQ(stored->totalWins, 4);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tx_trainer_progress")), 1);
}

// An attempt is found by its own id, whatever other attempts of the player are stored.
TEST_F(ProgrammeStoreTest, AttemptIsReadByItsId)
{
    // The attempt asked for is the older of the two, so a read that returned the player's latest
    // one would give 12 shots instead of 31.
    awaitTask(db->programmes().insert(trainerAttempt(QStringLiteral("s1_tx_trainer"), false, 31, kFeb1)));
    awaitTask(db->programmes().insert(trainerAttempt(QStringLiteral("s2_tx_trainer"), false, 12, kFeb1.addDays(1))));
    const auto attempt = awaitTask(db->programmes().getAttempt<TXTrainerSession>(QStringLiteral("s1_tx_trainer")));
    ASSERT_TRUE(attempt);
    EXPECT_EQ(attempt->totalShots, 31);
    // An unknown id gives an empty result, while the read after the table is dropped has to raise.
    // The caller can thus tell "not there" from "could not look".
    EXPECT_FALSE(awaitTask(db->programmes().getAttempt<TXTrainerSession>(QStringLiteral("s3_tx_trainer"))));
    exec(QStringLiteral("DROP TABLE tx_trainer_sessions"));
    EXPECT_ANY_THROW(awaitTask(db->programmes().getAttempt<TXTrainerSession>(QStringLiteral("s1_tx_trainer"))));
}

// The deletes take the programme tables from the records' own list: a row of each programme goes
// with its session (attempts) or its player (everything), and the other player's rows stay.
TEST_F(ProgrammeStoreTest, SessionAndPlayerDeletesReachEveryProgrammeTable)
{
    ProgrammeStore &store = db->programmes();
    // Both players get the same set of rows: a session, one progress record and one attempt per
    // programme, and a certificate. The ids derive from the player's name, for example "kept-s"
    // for the session of "kept".
    for (const QString &player : {QStringLiteral("gone"), QStringLiteral("kept")}) {
        const QString session = player + QStringLiteral("-s");
        addPlayerRow(player);
        exec(QStringLiteral("INSERT INTO sessions (id, playerId, matchType, status, startTime, currentPhase, lastUpdated, "
                            "createdAt, updatedAt) VALUES (?, ?, 'MatchMode.txAcademy', 'complete', 't', 'p', 'x', 'x', 'x')"),
             {session, player});
        awaitTask(store.insert(TXTrainerProgress::newPlayer(EventType::airPistol10m, player)));
        awaitTask(store.insert(TXSpreadProgress::newPlayer(EventType::airPistol10m, player)));
        awaitTask(store.insert(CatchMeProgress::newPlayer(EventType::airPistol10m, player)));
        awaitTask(store.insert(TXTrainerSession::create(EventType::airPistol10m, player, session, TXTrainerStage::pro)));
        awaitTask(store.insert(TXSpreadSession::create(EventType::airPistol10m, player, session, TXSpreadStage::pro)));
        awaitTask(store.insert(CatchMeSession::create(EventType::airPistol10m, player, session, CatchMeStage::pro, 560.0,
                                                      {9.1}, {QPointF(1.0, 2.0)})));
        awaitTask(store.insertCertificate(TXTrainerCertificate::ofStage({player, EventType::airPistol10m, {}},
                                                                        CertificateType{QStringLiteral("stageCompletion")},
                                                                        QString(), TXTrainerStage::beginner, {})));
    }
    // A table name cannot be bound as an SQL parameter, so it is put into the text from the
    // record's own table description; the player is bound.
    const auto rowsOf = [this](const ProgrammeTable *table, const char *player) {
        return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE playerId = ?").arg(table->name()), {QLatin1String(player)});
    };
    // Guards the later checks against passing on empty tables. It also fails as soon as a table
    // joins the list without a row being stored for it in the loop above.
    for (const ProgrammeTable *table : programmeTables()) {
        ASSERT_EQ(rowsOf(table, "gone"), 1) << table->name().toStdString();
        ASSERT_EQ(rowsOf(table, "kept"), 1) << table->name().toStdString();
    }

    // Deleting one session takes its attempts with it, but progress and certificates belong to the
    // player and keep their single row.
    awaitTask(db->sessions().deleteSession(QStringLiteral("kept-s")));
    for (const ProgrammeTable *table : programmeTables())
        EXPECT_EQ(rowsOf(table, "kept"), table->rows == ProgrammeRows::attempts ? 0 : 1) << table->name().toStdString();

    // Every table has to be empty for the deleted player. For "kept" the expected counts are the
    // same as before, with attempts still at 0 from the session delete and not from this one.
    awaitTask(db->players().deletePlayer(QStringLiteral("gone")));
    for (const ProgrammeTable *table : programmeTables()) {
        EXPECT_EQ(rowsOf(table, "gone"), 0) << table->name().toStdString();
        EXPECT_EQ(rowsOf(table, "kept"), table->rows == ProgrammeRows::attempts ? 0 : 1) << table->name().toStdString();
    }
}

TEST_F(ProgrammeStoreTest, CertificatesComeNewestFirstForThePlayerAndEvent)
{
    // Stored in the order January, March, February under the ids c0, c1, c2. Newest first is
    // therefore c1, c2, c0, which is neither the order of insertion nor that of the ids in either
    // direction.
    const int months[] = {1, 3, 2};
    const char *const kinds[] = {"stageCompletion", "championUnlock", "olympicCompletion"};
    for (int i = 0; i < 3; ++i) {
        TXTrainerCertificate certificate;
        certificate.id = QStringLiteral("c%1").arg(i);
        certificate.playerId = QStringLiteral("p1");
        certificate.eventType = EventType::airPistol10m;
        certificate.certificateType = CertificateType{QLatin1String(kinds[i])};
        certificate.stage = TXTrainerStage::amateur;
        certificate.currentStreak = certificate.requiredStreak = 3;
        certificate.totalShots = 60;
        certificate.tarvex = 50;
        certificate.threshold = 9.5;
        certificate.sessionDuration = std::chrono::seconds(900);
        certificate.achievementDate = QDateTime(QDate(2026, months[i], 10), QTime(9, 0));
        awaitTask(db->programmes().insertCertificate(certificate));
    }
    const auto certificates = awaitTask(db->programmes().getCertificates(QStringLiteral("p1"), EventType::airPistol10m));
    ASSERT_EQ(certificates.size(), 3);
    EXPECT_EQ(certificates[0].id, QStringLiteral("c1"));
    EXPECT_EQ(certificates[2].id, QStringLiteral("c0"));
    // Another player's query for the same event gives an empty list, which shows that the player
    // takes part in the filter.
    EXPECT_TRUE(awaitTask(db->programmes().getCertificates(QStringLiteral("p2"), EventType::airPistol10m)).isEmpty());
}

// Every record comes back from the database as it was written.
TEST_F(ProgrammeStoreTest, RecordsComeBackAsTheyWereWritten)
{
    // Holds the time still while the records are built, so time stamps taken from this clock are
    // the same on every run.
    ScopedVirtualClock clock(kFeb1);
    auto trainer = TXTrainerProgress::newPlayer(EventType::airRifle10m, QStringLiteral("p1"));
    // The per-stage counts and dates are given real entries because empty ones would compare equal
    // even if their columns were lost on the way. The unlock dates differ by an hour, so swapped
    // stages would show too.
    TXTrainerProgressChanges advanced;
    advanced.currentStage = TXTrainerStage::amateur;
    advanced.totalWins = 1;
    advanced.totalSessions = 1;
    advanced.stageWins = StageCounts<TXTrainerStage>{{TXTrainerStage::beginner, 1}};
    advanced.stageUnlockedAt = StageDates<TXTrainerStage>{{TXTrainerStage::beginner, kFeb1},
                                                         {TXTrainerStage::amateur, kFeb1.addSecs(3600)}};
    advanced.bestStreakPerStage = StageCounts<TXTrainerStage>{{TXTrainerStage::beginner, 1}};
    advanced.bestStreakAchievedAt = StageDates<TXTrainerStage>{{TXTrainerStage::beginner, kFeb1.addSecs(3600)}};
    trainer = trainer.copyWith(advanced);
    awaitTask(db->programmes().insert(trainer));
    const auto storedTrainer = awaitTask(db->programmes().getProgress<TXTrainerProgress>(QStringLiteral("p1"), EventType::airRifle10m));
    ASSERT_TRUE(storedTrainer);
    // Comparing the maps checks all the mapped fields at once, so a field added to the map is
    // covered without a new line here.
    EXPECT_EQ(storedTrainer->toMap(), trainer.toMap());

    const auto spread = TXSpreadProgress::newPlayer(EventType::airPistol10m, QStringLiteral("p1"));
    awaitTask(db->programmes().insert(spread));
    const auto storedSpread = awaitTask(db->programmes().getProgress<TXSpreadProgress>(QStringLiteral("p1"), EventType::airPistol10m));
    ASSERT_TRUE(storedSpread);
    EXPECT_EQ(storedSpread->toMap(), spread.toMap());
    EXPECT_FALSE(awaitTask(db->programmes().getProgress<TXSpreadProgress>(QStringLiteral("p1"), EventType::airRifle10m)));

    const auto catchMe = CatchMeProgress::newPlayer(EventType::airPistol10m, QStringLiteral("p1")).copyWith(2, kFeb1, 2, kFeb1);
    // No row is stored for this ladder yet, so this record gets into the table through the insert
    // that updateProgress falls back on, whereas the two before it were inserted directly.
    awaitTask(db->programmes().updateProgress(catchMe));
    const auto storedCatchMe = awaitTask(db->programmes().getProgress<CatchMeProgress>(QStringLiteral("p1"), EventType::airPistol10m));
    ASSERT_TRUE(storedCatchMe);
    EXPECT_EQ(storedCatchMe->toMap(), catchMe.toMap());

    auto attempt = TXTrainerSession::create(EventType::airRifle10m, QStringLiteral("p1"), QStringLiteral("s9"),
                                            TXTrainerStage::amateur);
    // The figures agree with each other: two shots, one passed at 9.5 and one failed at 8.7. The
    // two lists keep shot order, so position 1 in both is the shot named in the failure reason.
    TXTrainerSessionChanges shots;
    shots.totalShots = 2;
    shots.successfulShots = 1;
    shots.failedShots = 1;
    shots.shotScores = QList<double>{9.5, 8.7};
    shots.shotResults = QList<bool>{true, false};
    shots.failureReason = QStringLiteral("Shot 2: 8.7 < 9.0");
    attempt = attempt.copyWith(shots);
    attempt.metadata = QVariantMap{{QStringLiteral("lane"), qint64(3)}};
    awaitTask(db->programmes().insert(attempt));
    // The attempt is neither won nor full after 2 shots, so the search for an unfinished attempt
    // can serve as the read.
    const auto storedAttempt = awaitTask(db->programmes().getUnfinishedAttempt<TXTrainerSession>(QStringLiteral("p1"), EventType::airRifle10m));
    ASSERT_TRUE(storedAttempt);
    EXPECT_EQ(*storedAttempt, attempt);

    // Fetches whole raw rows, which the checks below turn back into records with fromMap, so
    // writing is tested here without the store's own reads.
    const auto rows = [this](const char *table) {
        return query(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
    };
    auto spreadAttempt = TXSpreadSession::create(EventType::airRifle10m, QStringLiteral("p1"), QStringLiteral("s9"),
                                                 TXSpreadStage::pro);
    awaitTask(db->programmes().insert(spreadAttempt));
    // The changes are made after the insert, so the final comparison holds only if updateAttempt
    // wrote them; the inserted row alone would lack the failure details.
    TXSpreadSessionChanges breached;
    breached.totalShots = 3;
    // Zero is a real index, the first series, and must come back as 0 and not as an unset value.
    breached.failedSeriesIndex = 0;
    breached.failedAtShot = 3;
    breached.failureReason = QStringLiteral("Group too wide");
    spreadAttempt = spreadAttempt.copyWith(breached);
    awaitTask(db->programmes().updateAttempt(spreadAttempt));
    ASSERT_EQ(rows("tx_spread_sessions").size(), 1);
    EXPECT_EQ(TXSpreadSession::fromMap(rows("tx_spread_sessions")[0]), spreadAttempt);

    const auto catchMeAttempt = CatchMeSession::create(EventType::airPistol10m, QStringLiteral("p1"), QStringLiteral("s9"),
                                                       CatchMeStage::pro, 563, {8.0, 9.5}, {QPointF(1, 2), QPointF(-3, 4.5)});
    awaitTask(db->programmes().insert(catchMeAttempt));
    // An update with unchanged values must be harmless: still one row, with the same scores and
    // hit points, including the negative coordinate.
    awaitTask(db->programmes().updateAttempt(catchMeAttempt));
    ASSERT_EQ(rows("catch_me_sessions").size(), 1);
    EXPECT_EQ(CatchMeSession::fromMap(rows("catch_me_sessions")[0]), catchMeAttempt);

    // The journey dates come from the spread record read back above, so the certificate is built
    // from stored data, as well as being stored itself.
    const auto certificate = TXTrainerCertificate::ofUnlock(
        {QStringLiteral("p1"), EventType::airRifle10m, QStringLiteral("/photos/p1.png")},
        CertificateType{QStringLiteral("txSpreadChampionUnlock")}, QStringLiteral("spread_champion_unlock"),
        journeyDatesOf(storedSpread->stageUnlockedAt), {6, 60, 2.2, std::chrono::seconds(4000)});
    awaitTask(db->programmes().insertCertificate(certificate));
    const auto certificates = awaitTask(db->programmes().getCertificates(QStringLiteral("p1"), EventType::airRifle10m));
    ASSERT_EQ(certificates.size(), 1);
    EXPECT_EQ(certificates[0], certificate);
}

// A row that cannot be read is never taken for a missing one: the single reads raise, the
// certificate list leaves it out, and neither changes what is stored.
TEST_F(ProgrammeStoreTest, RowsThatCannotBeReadAreReportedNotTakenForMissingOnes)
{
    // Written as plain SQL because the record could not express it: createdAt holds "yesterday",
    // which is no date, while the other columns can be read.
    exec(QStringLiteral("INSERT INTO tx_spread_progress (id, playerId, eventType, currentStage, currentStreak, "
                        "lastPlayed, createdAt, updatedAt, stageWins) VALUES ('p1_airRifle10m_spread', 'p1', "
                        "'airRifle10m', 'champion', 4, '2026-02-01T09:00:00.000', 'yesterday', "
                        "'2026-02-01T09:00:00.000', '{\"pro\":3}')"));
    EXPECT_THROW(awaitTask(db->programmes().getProgress<TXSpreadProgress>(QStringLiteral("p1"), EventType::airRifle10m)), RecordFormatError);
    EXPECT_TRUE(sawLine(QStringLiteral("Cannot read TX Spread progress row p1_airRifle10m_spread")));
    // The streak of 4 is still there, so the failed read neither removed the row nor replaced it
    // with a fresh one.
    EXPECT_EQ(count(QStringLiteral("SELECT currentStreak FROM tx_spread_progress")), 4);

    // Damaged per-stage columns read with their defaults and a warning.
    exec(QStringLiteral("UPDATE tx_spread_progress SET createdAt = '2026-01-01T09:00:00.000', stageWins = 'oops', "
                        "stageUnlockDates = '{\"champion\":42}'"));
    const auto damaged = awaitTask(db->programmes().getProgress<TXSpreadProgress>(QStringLiteral("p1"), EventType::airRifle10m));
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged->currentStage, TXSpreadStage::champion);
    // The 3 wins stored earlier for this stage were overwritten by the damaged text, so the
    // default of 0 is what remains.
    EXPECT_EQ(damaged->getWinsForStage(TXSpreadStage::pro), 0);
    // The stage reached stays open, with every stage below it.
    for (TXSpreadStage stage : allStages<TXSpreadStage>())
        EXPECT_TRUE(damaged->isStageUnlocked(stage)) << valueName(stage).toStdString();
    EXPECT_TRUE(sawLine(QStringLiteral("unreadable stageWins, stageUnlockDates")));

    // With 5 shots and no success this attempt would be the unfinished one, but its start time
    // cannot be parsed. The read has to raise, since an empty answer would say the player has
    // nothing to continue.
    exec(QStringLiteral("INSERT INTO tx_trainer_sessions (id, sessionId, playerId, eventType, stage, totalShots, "
                        "startTime) VALUES ('bad', 's', 'p1', 'airRifle10m', 'pro', 5, 'not a time')"));
    EXPECT_THROW(awaitTask(db->programmes().getUnfinishedAttempt<TXTrainerSession>(QStringLiteral("p1"), EventType::airRifle10m)),
                 RecordFormatError);

    // The date also goes into the id, so the checks can name the rows. The unreadable row is
    // stored between the two good ones, which shows that the list carries on past it and still
    // sorts newest first.
    for (const char *date : {"2026-01-10T09:00:00.000", "garbage", "2026-02-10T09:00:00.000"}) {
        exec(QStringLiteral("INSERT INTO tx_trainer_certificates (id, playerId, eventType, certificateType, stage, "
                            "currentStreak, requiredStreak, totalShots, tarvex, threshold, sessionDurationSeconds, "
                            "achievementDate) VALUES (?, 'p1', 'airRifle10m', 'stageCompletion', 'pro', 5, 5, 60, 60, "
                            "10.0, 900, ?)"),
             {QStringLiteral("cert-") + QLatin1String(date), QLatin1String(date)});
    }
    const auto certificates = awaitTask(db->programmes().getCertificates(QStringLiteral("p1"), EventType::airRifle10m));
    ASSERT_EQ(certificates.size(), 2);
    EXPECT_EQ(certificates[0].id, QStringLiteral("cert-2026-02-10T09:00:00.000"));
    EXPECT_EQ(certificates[1].id, QStringLiteral("cert-2026-01-10T09:00:00.000"));
    EXPECT_TRUE(sawLine(QStringLiteral("Cannot read certificate row cert-garbage")));
}

// A progress read that fails in the database is passed on, never answered as "no progress".
TEST_F(ProgrammeStoreTest, AFailedProgressReadIsPassedOn)
{
    // With the table gone, the read fails in the database itself. It has to be logged and raised,
    // because an empty result would look like a player who has not started yet.
    exec(QStringLiteral("DROP TABLE catch_me_progress"));
    EXPECT_ANY_THROW(awaitTask(db->programmes().getProgress<CatchMeProgress>(QStringLiteral("p1"), EventType::airPistol10m)));
    EXPECT_TRUE(sawLine(QStringLiteral("Error getting Rediz Id progress: ")));
}

TEST_F(ProgrammeStoreTest, FocusSamplesAreWrittenInOneBatchAndSummedPerSession)
{
    // An empty batch is a no-op that does not even log, which the next line checks before any
    // other batch has been written.
    awaitTask(db->focus().insertFocusSamplesBatch({}));
    EXPECT_FALSE(sawLine(QStringLiteral("Cortiva")));

    QList<QVariantMap> samples;
    for (int i = 0; i < 25; ++i)
        samples << QVariantMap{{QStringLiteral("session_id"), QStringLiteral("bulk")},
                               {QStringLiteral("timestamp"), qint64(1000 + i)},
                               {QStringLiteral("focus"), 0.5},
                               {QStringLiteral("distraction"), 0.2}};
    // The log line names the size of the whole batch, 25, and the count confirms that each sample
    // became a row of its own.
    awaitTask(db->focus().insertFocusSamplesBatch(samples));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM focus_samples")), 25);
    EXPECT_TRUE(sawLine(QStringLiteral("💾 Cortiva: Flushed 25 focus samples to DB")));

    // Samples carry a session id but no player, so the history depends on these rows to tell whose
    // samples they are. "bulk" has no such row, so its 25 samples must not turn up in the history.
    for (const char *sql : {"INSERT INTO sessions (id, playerId, matchType, status, totalScore, totalDecimalScore, startTime, currentPhase, "
                            "lastUpdated, createdAt, updatedAt, eventType) VALUES ('mine', 'p1', 'MatchMode.match60', 'complete', 580, "
                            "590.4, '2026-02-01T09:00:00.000', 'MatchPhase.complete', 'x', 'x', 'x', 'airRifle10m')",
                            "INSERT INTO sessions (id, playerId, matchType, status, startTime, currentPhase, lastUpdated, createdAt, "
                            "updatedAt) VALUES ('theirs', 'p2', 'MatchMode.match60', 'complete', '2026-01-01T09:00:00.000', "
                            "'MatchPhase.complete', 'x', 'x', 'x')"})
        exec(QString::fromLatin1(sql));
    QList<QVariantMap> mine;
    const double focus[] = {0.2, 0.4, 0.6, 0.8};
    // Timestamps run backwards, 5000 down to 4997, so a read that returned insertion order would
    // start with 5000. Blinks alternate 0, 1, 0, 1, which gives a total of 2.
    for (int i = 0; i < 4; ++i)
        mine << QVariantMap{{QStringLiteral("session_id"), QStringLiteral("mine")}, {QStringLiteral("timestamp"), qint64(5000 - i)},
                            {QStringLiteral("focus"), focus[i]}, {QStringLiteral("distraction"), 0.1},
                            {QStringLiteral("blink_detected"), i % 2}};
    // The other player's sample goes in the same batch and has no blink_detected key, so the rows
    // of one batch need not all have the same keys.
    mine << QVariantMap{{QStringLiteral("session_id"), QStringLiteral("theirs")}, {QStringLiteral("timestamp"), qint64(1)},
                        {QStringLiteral("focus"), 0.9}, {QStringLiteral("distraction"), 0.1}};
    awaitTask(db->focus().insertFocusSamplesBatch(mine));

    const auto history = awaitTask(db->focus().getFocusHistoryForPlayer(QStringLiteral("p1")));
    // One entry per session, not per sample: the four samples of "mine" are summed up, and neither
    // "theirs" nor "bulk" appears.
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0].value(QStringLiteral("session_id")).toString(), QStringLiteral("mine"));
    EXPECT_EQ(history[0].value(QStringLiteral("sample_count")).toInt(), 4);
    EXPECT_EQ(history[0].value(QStringLiteral("total_blinks")).toInt(), 2);
    // (0.2 + 0.4 + 0.6 + 0.8) / 4 = 0.5. These fractions are not exact in binary, so the mean is
    // compared with a tolerance.
    EXPECT_NEAR(history[0].value(QStringLiteral("avg_focus")).toDouble(), 0.5, 1e-9);
    // The session's totalDecimalScore column comes back under the key decimalTotalScore.
    EXPECT_DOUBLE_EQ(history[0].value(QStringLiteral("decimalTotalScore")).toDouble(), 590.4);
    EXPECT_EQ(history[0].value(QStringLiteral("eventType")).toString(), QStringLiteral("airRifle10m"));

    const auto samplesOfMine = awaitTask(db->focus().getFocusSamplesForSession(QStringLiteral("mine")));
    ASSERT_EQ(samplesOfMine.size(), 4);
    // The smallest timestamp comes first although it was written last of the four.
    EXPECT_EQ(samplesOfMine[0].value(QStringLiteral("timestamp")).toLongLong(), 4997);
    EXPECT_EQ(awaitTask(db->focus().getSessionsWithFocusData(QStringLiteral("p1"))).size(), 1);
}

TEST_F(ProgrammeStoreTest, FailedFocusBatchIsReportedAndKeepsNothing)
{
    // The first sample is complete and the second is not. The order matters: the good one is dealt
    // with before the failure, so it would stay behind if the batch were not undone as a whole.
    QList<QVariantMap> samples{{{QStringLiteral("session_id"), QStringLiteral("s")}, {QStringLiteral("timestamp"), 1},
                                {QStringLiteral("focus"), 0.5}, {QStringLiteral("distraction"), 0.1}},
                               {{QStringLiteral("session_id"), QStringLiteral("s")}}}; // misses NOT NULL columns
    // The await ends without an exception even though the batch fails; the log line is how the
    // failure is reported.
    awaitTask(db->focus().insertFocusSamplesBatch(samples));
    EXPECT_TRUE(sawLine(QStringLiteral("❌ Cortiva: Error inserting focus samples batch: ")));
    // Zero, not one: the valid first sample is taken back together with the faulty one.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM focus_samples")), 0);
}

} // namespace
